/*
 * Drives the audio module, its manager component and the click sound on buttons, and reads the
 * results from the counters and the current music name kept by engine::Audio. Requests go in
 * through AudioModule, which acts on the current AudioManager, so the manager's life on its game
 * object decides whether a call has any effect. A newly chosen track starts only after later
 * frames, so the tests step the world before they look at the music; effects are counted at once.
 * The expected values are absolute counts, so a start or an effect too many fails a test just as a
 * missing one does.
 */
#include <gtest/gtest.h>

#include "core/AdEventNames.h"
#include "core/EventManager.h"
#include "engine/Audio.h"
#include "engine/UiBuild.h"
#include "services/audio/ClickAudio.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/GameFixture.h"

namespace {

class AudioTest : public zqtest::GameFixture {
 protected:
  // The manager is made only after the base fixture is set up; the pointer is kept so that tests
  // can read its source index or destroy its game object.
  void SetUp() override {
    GameFixture::SetUp();
    manager = MakeAudioManager();
  }
  static AudioModule& Module() { return AudioModule::Instance(); }
  static long MusicStarts() { return engine::Audio::Stats().musicStarted; }
  // Belongs to its game object, not to the fixture: tests that destroy the object don't touch this
  // pointer again.
  AudioManager* manager = nullptr;
};

TEST_F(AudioTest, SelectingTheSameTrackTwiceDoesNotRestartIt) {
  Module().PlayBackgroundMusic("game_background_music_1");
  Step(2);  // the fade-in starts after the frame ends
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_EQ(engine::Audio::CurrentMusic(), "Sounds/game_background_music_1");

  // Both requests name the track already playing. The two further frames give a deferred restart
  // time to show up in the count.
  Module().PlayBackgroundMusic("game_background_music_1");
  Module().PlayGameBackgroundMusic();  // the level scene picks the same single track
  Step(2);
  EXPECT_EQ(MusicStarts(), 1);
  EXPECT_EQ(Module().CurGameBackgroundIndex, 0);

  Module().PlayBackgroundMusic("click");  // any clip will do as another track
  EXPECT_EQ(engine::Audio::CurrentMusic(), "");  // the old track stopped at once
  Step(2);
  EXPECT_EQ(MusicStarts(), 2);
  EXPECT_EQ(engine::Audio::CurrentMusic(), "Sounds/click");
}

TEST_F(AudioTest, EffectsOffSilencesEffectsButNotMusic) {
  PlayerPrefsUtil::SetBool(GameDefine::AudioEffectState, false);
  Module().PlayAudioEffect("click");
  EXPECT_EQ(Effects(), 0);
  Module().PlayBackgroundMusic("game_background_music_1");
  Step(2);
  EXPECT_EQ(MusicStarts(), 1);
}

TEST_F(AudioTest, TrackChosenWhileMusicIsOffStartsAtOnceWhenSwitchedOn) {
  PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, false);
  Module().PlayBackgroundMusic("game_background_music_1");
  Step(2);
  EXPECT_EQ(MusicStarts(), 0);
  // The choice is remembered although nothing plays; the call without a name below depends on it.
  EXPECT_EQ(Module().m_CurSelectBackgroundName, "game_background_music_1");

  PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, true);
  Module().PlayBackgroundMusic();
  EXPECT_EQ(MusicStarts(), 1);  // no wait for the end of the frame: no fade
}

TEST_F(AudioTest, EffectSourcesAreUsedRoundRobinStartingAtOne) {
  // The index begins at 0 and moves on by one per effect, wrapping after 3, so the fifth play is
  // back at source 1.
  const int expected[] = {1, 2, 3, 0, 1};
  for (int source : expected) {
    Module().PlayAudioEffect("click");
    EXPECT_EQ(manager->CurrentIndex(), source);
  }
  EXPECT_EQ(Effects(), 5);
}

TEST_F(AudioTest, UnknownOrEmptyNamesAndAMissingManagerAreIgnored) {
  Module().PlayAudioEffect("");
  Module().PlayAudioEffect("no_such_sound");
  // A name that can't be played must not use up a turn of the round robin either.
  EXPECT_EQ(manager->CurrentIndex(), 0);
  EXPECT_EQ(Effects(), 0);

  engine::GameObject::Destroy(manager->gameObject());
  // The step lets the destruction take effect; only then is the static instance expected to be
  // null.
  Step();
  EXPECT_EQ(AudioManager::Instance, nullptr);
  Module().PlayAudioEffect("click");
  Module().PlayBackgroundMusic("game_background_music_1");
  Module().StopBackgroundMusic();
  Step(2);
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(MusicStarts(), 0);
}

TEST_F(AudioTest, CallsBeforeTheSourcesExistAreIgnored) {
  // The fixture's manager has to go first, so that the calls below can only reach the new one.
  engine::GameObject::Destroy(manager->gameObject());
  Step();
  auto* object = engine::GameObject::Create("AudioManager", engine::World::PersistentRoot());
  auto* fresh = object->AddComponent<AudioManager>();
  EXPECT_FALSE(fresh->IsInit);
  // This call is dropped, not queued: after the step the next effect brings the count to 1, not 2.
  Module().PlayAudioEffect("click");
  EXPECT_EQ(Effects(), 0);
  Step();
  EXPECT_TRUE(fresh->IsInit);
  Module().PlayAudioEffect("click");
  EXPECT_EQ(Effects(), 1);
  EXPECT_EQ(fresh->CurrentIndex(), 1);
}

TEST_F(AudioTest, AdResumeNeverStartsMusicThePlayerSwitchedOff) {
  Module().PlayBackgroundMusic("game_background_music_1");
  Step(2);
  EventManager::Instance().TriggerEvent(AdsWrapperEvents::ADS_INTERSTITAL_OPEN);
  // Switched off between the two ad events, so the close event finds a paused track that it must
  // leave alone.
  PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, false);
  EventManager::Instance().TriggerEvent(AdsWrapperEvents::ADS_INTERSTITAL_CLOSE);
  EXPECT_EQ(MusicStarts(), 1);
  // With music on again, the paused track resumes instead of starting over.
  PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, true);
  Module().PlayBackgroundMusic();
  EXPECT_EQ(MusicStarts(), 1);
}

}  // namespace

namespace {

class ClickAudioTest : public zqtest::GameFixture {};

TEST_F(ClickAudioTest, TapPlaysItsSoundUnlessSwitchedOff) {
  MakeAudioManager();
  struct Case {
    const char* name;
    bool play;
    long effects;
  };
  // The last case repeats the first sound with the flag off, so its zero can only come from the
  // flag.
  const Case cases[] = {{"click", true, 1}, {"coin_collect", true, 1}, {"click", false, 0}};
  for (const auto& c : cases) {
    engine::GameObject* button = Make("Button");
    button->rect().sizeDelta = {200, 200};
    engine::UiBuild::AddImage(button, engine::Color::White());
    auto* audio = button->AddComponent<ClickAudio>();
    audio->ClickName = c.name;
    audio->playAudio = c.play;
    Step();
    // Cleared after the step and just before the tap, so each case counts its own tap only.
    engine::Audio::Stats() = {};
    Tap(button->WorldPosition());
    EXPECT_EQ(Effects(), c.effects) << c.name << " " << c.play;
    if (c.effects) EXPECT_EQ(engine::Audio::Stats().lastEffect, std::string("Sounds/") + c.name);
    // Removed before the next pass, so that the next button is the only one under its tap.
    engine::GameObject::Destroy(button);
    Step();
  }
}

}  // namespace
