// The home screen and its panels played headless (scripts/home_*.zqs): the entry fade, the
// banner, the buttons, the daily reward, free-coin videos, a prop paid for by a video, the music
// switch and settings that survive a kill.
#include "test_play_harness.h"

namespace zqplay {
namespace {

// Each test prepares stored preferences where it needs them, plays a script through Play, and
// checks the exit code and sometimes what the game stored. Runs within one test share a data
// folder, so a later run sees what an earlier one left, even after a kill, unless the test empties
// the folder.
class HomeTest : public PlayTest {};

TEST_F(HomeTest, ArrivalFromStartUpIsAtFullAlphaAndLaterOnesFadeIn) {
  const GameRun run = Play("home_fade.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, PlayLabelShowsTheLevelAndTheBannerComesFromIndexSeven) {
  struct Case {
    int level;
    const char* label;
    const char* banner;
  };
  // The label is the stored index plus one: index 6 reads LEVEL 7 and still has no banner, index 7
  // reads LEVEL 8 and has it.
  const Case cases[] = {{0, "LEVEL 1", "inactive"}, {6, "LEVEL 7", "inactive"}, {7, "LEVEL 8", "active"}};
  for (const auto& c : cases) {
    SetInt("CurrentLevel", c.level);
    const GameRun run = Play("home_level_banner.zqs", {{"LABEL", c.label}, {"BANNER", c.banner}});
    EXPECT_EQ(run.exitCode, 0) << c.level << "\n" << run.output;
  }
}

TEST_F(HomeTest, EachHomeButtonOpensItsPanelOrScene) {
  const GameRun run = Play("home_buttons.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, DailyRewardIsCollectedOnceAndLostIfTheAppClosesWhileItIsOpen) {
  const GameRun killed = Play("home_daily_killed.zqs");
  // A non-zero exit is the expected outcome here, as the script ends in a kill; the date must be
  // stored by then, or the next start would offer the reward again.
  ASSERT_NE(killed.exitCode, 0);
  EXPECT_FALSE(Pref("DailyRewardDate").value_or("").empty());
  const GameRun again = Play("home_daily_gone.zqs");
  EXPECT_EQ(again.exitCode, 0) << again.output;

  // On a fresh install the same path ends with the reward collected.
  fs::remove_all(DataDir());
  fs::create_directories(DataDir());
  const GameRun collect = Play("home_daily_collect.zqs");
  EXPECT_EQ(collect.exitCode, 0) << collect.output;
  // The reward may be coins or props, so either one counts; a prop key that was never stored adds
  // 0.
  const int props = std::atoi(Pref("PropShuffleNum").value_or("0").c_str()) +
                    std::atoi(Pref("PropHintLetterNum").value_or("0").c_str()) +
                    std::atoi(Pref("PropHintZadaNum").value_or("0").c_str());
  EXPECT_TRUE(Coins() > 200 || props > 0) << "coins " << Coins() << ", props " << props;
}

TEST_F(HomeTest, TwoFreeCoinVideosPayOneHundred) {
  const GameRun run = Play("home_two_videos.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // A fresh folder starts with 200 coins, so two videos at 50 each make 300.
  EXPECT_EQ(Coins(), 300);
}

TEST_F(HomeTest, PropWithoutCoinsOpensFreeCoinsAndAVideoPaysForIt) {
  UseKnownBoard(/*coins=*/0);
  const GameRun run = Play("home_prop_video.zqs");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HomeTest, MusicSwitchedOffAndOnIsHeardAgain) {
  struct Case {
    const char* stored;  // the music preference at launch
    const char* script;
  };
  const Case cases[] = {{"1", "home_music_toggle.zqs"}, {"0", "home_music_unmute.zqs"}};
  for (const auto& c : cases) {
    // Both cases use the same folder, so the preference is written before each launch instead of
    // relying on what the previous script left.
    SetString("AudioMusicState", c.stored);
    const GameRun run = Play(c.script);
    EXPECT_EQ(run.exitCode, 0) << c.script << "\n" << run.output;
  }
}

TEST_F(HomeTest, SwitchedSettingSurvivesAKillAtOnce) {
  struct Case {
    const char* word;
    const char* key;
  };
  const Case cases[] = {{"music", "AudioMusicState"}, {"sound", "AudioEffectState"}};
  for (const auto& c : cases) {
    const GameRun run = Play("home_switch_kill.zqs", {{"SWITCH", c.word}});
    ASSERT_NE(run.exitCode, 0) << c.word;
    // A missing key reads as an empty string and fails, so this proves the switch reached the
    // store before the kill.
    EXPECT_EQ(Pref(c.key).value_or(""), "0") << c.word;
    const GameRun again = Play("home_pref.zqs", {{"SWITCH", c.word}, {"STATE", "off"}});
    EXPECT_EQ(again.exitCode, 0) << c.word << "\n" << again.output;
  }
}

}  // namespace
}  // namespace zqplay
