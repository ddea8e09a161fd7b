/*
 * Drives scene changes frame by frame and checks what happens in which order. The fixture
 * registers scene builders and two listeners that append to one shared log, and the callbacks
 * passed to LoadScene append to it too, so a single comparison of the log proves the whole
 * sequence. LoadScene switches the current name and raises IsLoadScene at once, but the scene is
 * built in the next frame. The flag then stays up for half a second, during which further requests
 * are dropped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/GameShell.h"
#include "core/GameManager.h"
#include "core/GameSceneManager.h"
#include "engine/EventSystem.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "support/EngineFixture.h"

using engine::Time::frameCount;
namespace SceneManager = engine::SceneManager;

namespace {

// Logs each scene change it hears of; the first one also logs whether the tweens were cleared.
class LoggingListener : public ISceneChangeListener {
 public:
  LoggingListener(std::vector<std::string>& log, std::string name, bool checkTweens)
      : m_Log(log), m_Name(std::move(name)), m_CheckTweens(checkTweens) {}
  void SceneChanged() override {
    // The count is read inside the notification, so "tweens" in the log means they were cleared
    // before the first listener was told.
    if (m_CheckTweens) m_Log.push_back(engine::Tweens().ActiveCount() == 0 ? "tweens" : "tweens alive");
    m_Log.push_back(m_Name);
  }

 private:
  std::vector<std::string>& m_Log;
  std::string m_Name;
  bool m_CheckTweens;
};

class SceneFlowTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Preferences::Open(":memory:");
    engine::Preferences::SetString("AppFirstOpen", "1");  // no frame-rate probe in these tests
    events = MakeSingleton<EventManager>();
    scenes = MakeSingleton<GameSceneManager>();
    // The listeners are told in the order they are added, which is why "ui" precedes "effects" in
    // the expected logs.
    scenes->AddSceneChangeListener(&ui);
    scenes->AddSceneChangeListener(&effects);
    // A tween still running when the scene changes must not outlive it.
    engine::Tweens().To([this] { return tweened; }, [this](float v) { tweened = v; }, 1.0f, 100.0f);
    for (const char* name : {"Loading", "Home", "GameScene"})
      SceneManager::Register(name, [this, name](engine::Scene&) { log.push_back(std::string("built ") + name); });
    Make("GameManager")->AddComponent<GameManager>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // The tween's lambdas capture this fixture and write to tweened, so they must be gone before
    // the fixture is destroyed.
    engine::Tweens().Clear();
    scenes.reset();
    events.reset();
    engine::Preferences::Close();
  }
  GameSceneManager& Scenes() { return GameSceneManager::Instance(); }
  std::function<void()> Callback(const std::string& name) {
    // The frame number is read when the callback runs, not when it is created, so the log shows
    // the frame that ran it.
    return [this, name] { log.push_back(name + "@" + std::to_string(frameCount())); };
  }
  // Declared before the listeners, which keep a reference to it, so that it outlives them.
  std::vector<std::string> log;
  LoggingListener ui{log, "ui", true};
  LoggingListener effects{log, "effects", false};
  float tweened = 0;
  std::unique_ptr<EventManager> events;
  std::unique_ptr<GameSceneManager> scenes;
};

TEST_F(SceneFlowTest, ChangeRunsItsStepsInOrderAndHoldsForHalfASecond) {
  EXPECT_EQ(Scenes().GetCurrentSceneName(), "Loading");
  // Starting from 5 shows that the threshold has been rewritten by the time the scene is loaded.
  // The check below uses integer division, so it expects 38.
  engine::EventSystem::SetPixelDragThreshold(5);
  Scenes().LoadScene("Home", Callback("callback"));
  EXPECT_EQ(Scenes().GetCurrentSceneName(), "Home");  // at once
  EXPECT_TRUE(Scenes().IsLoadScene);
  EXPECT_TRUE(log.empty());

  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
  // Loaded at the start of frame 1; the hooks run then, the callback at that frame's end.
  EXPECT_EQ(log, (std::vector<std::string>{"built Home", "tweens", "ui", "effects", "callback@1"}));
  EXPECT_EQ(engine::EventSystem::pixelDragThreshold(), 1920 / 50);

  // The half second is 30 frames of 1/60 s counted from the callback in frame 1. These 29 steps
  // end at frame 30, still held, and the next one, frame 31, releases the flag.
  Step(29);
  EXPECT_TRUE(Scenes().IsLoadScene);
  Step();
  EXPECT_FALSE(Scenes().IsLoadScene);
}

TEST_F(SceneFlowTest, ChangeDuringAnotherIsDroppedWithItsCallback) {
  Scenes().LoadScene("GameScene", Callback("game"));
  Scenes().LoadScene("Home", Callback("home now"));
  Step(5);
  // In the half-second tail after the callback ran.
  Scenes().LoadScene("Home", Callback("home in tail"));
  // Long enough for a queued request to have run, so the unchanged log proves that both were
  // dropped rather than postponed.
  Step(60);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GameScene");
  EXPECT_EQ(Scenes().GetCurrentSceneName(), "GameScene");
  EXPECT_EQ(log, (std::vector<std::string>{"built GameScene", "tweens", "ui", "effects", "game@1"}));

  // Once idle again, the next change goes through.
  log.clear();
  GameManager::Instance->DirecToHome(Callback("home"));
  Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
  // 5 + 60 + 1 steps have passed since the test began, hence frame 66.
  EXPECT_EQ(log.back(), "home@66");
}

TEST_F(SceneFlowTest, ChangeToTheCurrentNameIsIgnored) {
  // "Loading" counts as current from start-up even though it was never loaded here.
  Scenes().LoadScene("Loading", Callback("loading"));
  EXPECT_FALSE(Scenes().IsLoadScene);
  Step(40);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Test");

  GameManager::Instance->DirectToGame();
  // Outlasts the 31 frames a change takes, so the second call below is refused because of its name
  // and not because a change is still running.
  Step(40);
  log.clear();
  GameManager::Instance->DirectToGame();
  Step(40);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Scenes().IsLoadScene);
}

TEST_F(SceneFlowTest, HostSurvivesTheSceneItReplaces) {
  GameManager* gm = GameManager::Instance;
  // The reference tells whether the object itself is still alive, which comparing the raw pointer
  // with Instance could not show.
  engine::Ref<GameManager> ref(gm);
  Scenes().LoadScene("Home");
  Step(40);
  Scenes().LoadScene("GameScene");
  Step(40);
  EXPECT_TRUE(ref.Alive());
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "GameScene");
}

}  // namespace
