/*
 * Runs the game manager inside a simulated engine and watches what it does at launch and on the
 * back key. A launch adds the component, which reads or writes the first-open record in the
 * preferences and, on a first launch only, starts a frame-rate probe reporting through the
 * analytics sink. The back key travels down the input stack; if nobody takes it, the current scene
 * decides between quitting and raising an event. The clock, preferences and singletons are
 * process-wide, so the fixture sets them up before launch and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/EventManager.h"
#include "core/EventName.h"
#include "core/GameShell.h"
#include "core/GameManager.h"
#include "core/GameSceneManager.h"
#include "engine/App.h"
#include "engine/InputStack.h"
#include "engine/Preferences.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::GameObject;
namespace prefs = engine::Preferences;

namespace {

constexpr int64_t kLaunchTicks = 638'400'000'000'000'000;  // 2023-12-23, UTC

// Records what the manager asks of the game above it.
class RecordingShell : public IAnalyticsSink {
 public:
  // Both lists grow together, so reports[i] holds the parameters of events[i].
  void Send(const std::string& event, const std::map<std::string, std::string>& p) override {
    events.push_back(event);
    reports.push_back(p);
  }
  std::vector<std::string> events;
  std::vector<std::map<std::string, std::string>> reports;
};

class GameManagerTest : public zqtest::EngineFixture {
 protected:
  // The store, the clock and both singletons must be ready before Launch, because the manager uses
  // them as it comes to life.
  void SetUp() override {
    EngineFixture::SetUp();
    std::string pattern = (fs::temp_directory_path() / "zq_gamemanager_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string holds the real directory name
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_TRUE(prefs::Open(dir / "prefs.sqlite"));
    DateTime::SetClock([] { return kLaunchTicks; });
    eventManager = MakeSingleton<EventManager>();
    sceneManager = MakeSingleton<GameSceneManager>();
    // Empty builders are enough: the tests need scenes that can be loaded by name, not their
    // content.
    engine::SceneManager::Register("Home", [](engine::Scene&) {});
    engine::SceneManager::Register("GameScene", [](engine::Scene&) {});
  }
  // Engine objects go first, while the singletons they may use still exist. The store is closed
  // before its directory is deleted.
  void TearDown() override {
    EngineFixture::TearDown();
    sceneManager.reset();
    eventManager.reset();
    DateTime::SetClock(nullptr);
    prefs::Close();
    fs::remove_all(dir);
  }

  // The start-up scene's manager coming to life.
  GameManager* Launch() {
    // Adding the component already runs the launch logic; the sink is attached afterwards, in time
    // for the probe, which reports only seconds later.
    auto* manager = Make("GameManager")->AddComponent<GameManager>();
    manager->Analytics = &shell;
    return manager;
  }
  // Ends the run's objects as a quit would, keeping the preference store.
  void EndLaunch() {
    // The store stays open on purpose, so that another Launch finds the record written by the one
    // before.
    zqtest::ResetEngine();
    engine::World::SetActiveScene(std::make_unique<engine::Scene>("Test"));
    if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().Destroy();
  }

  fs::path dir;
  RecordingShell shell;
  std::vector<std::string>& events = shell.events;
  std::vector<std::map<std::string, std::string>>& reports = shell.reports;
  std::unique_ptr<EventManager> eventManager;
  std::unique_ptr<GameSceneManager> sceneManager;
};

TEST_F(GameManagerTest, FirstLaunchWritesTheRecordAndSecondLaunchKeepsIt) {
  GameManager* gm = Launch();
  EXPECT_EQ(GameManager::Instance, gm);
  EXPECT_TRUE(gm->IsFirstOpen());
  EXPECT_EQ(engine::App::TargetFrameRate(), 60);
  // The 64-bit binary date: ticks with bit 62 marking UTC.
  int64_t binary = kLaunchTicks | (int64_t{1} << 62);
  EXPECT_EQ(prefs::GetString("AppFirstOpen"), std::to_string(binary));
  EXPECT_EQ(DateTime::FromBinary(std::stoll(prefs::GetString("AppFirstOpen"))).Ticks(), kLaunchTicks);
  EXPECT_EQ(prefs::GetString("AppFirstInstallVersion"), ZQ_APP_VERSION);
  // It survives scene changes.
  EXPECT_EQ(gm->gameObject()->parent(), engine::World::PersistentRoot());
  Step();
  EXPECT_EQ(engine::Routines::Count(), 1u);  // the frame-rate probe

  EndLaunch();
  EXPECT_EQ(GameManager::Instance, nullptr);
  // One hour later, as 36,000,000,000 ticks of 100 ns are 3600 seconds. A rewritten record would
  // therefore differ from the first.
  DateTime::SetClock([] { return kLaunchTicks + 36'000'000'000; });
  GameManager* second = Launch();
  EXPECT_FALSE(second->IsFirstOpen());
  EXPECT_EQ(prefs::GetString("AppFirstOpen"), std::to_string(binary));
  Step();
  EXPECT_EQ(engine::Routines::Count(), 0u);
  // Fifteen seconds outlast the three of waiting and ten of counting that a probe would need.
  StepSeconds(15);
  EXPECT_TRUE(events.empty());  // no probe on later launches
}

TEST_F(GameManagerTest, EmptyRecordCountsAsFirstLaunch) {
  // A key that exists but holds an empty string counts as missing and gets filled in.
  prefs::SetString("AppFirstOpen", "");
  EXPECT_TRUE(Launch()->IsFirstOpen());
  EXPECT_FALSE(prefs::GetString("AppFirstOpen").empty());
}

TEST(GameManagerProbe, DividesTheCountByTenAndTruncates) {
  struct Case {
    int frames, result;
  };
  // Integer division drops the remainder, so 598 gives 59 and 609 gives 60.
  for (Case c : {Case{598, 59}, Case{600, 60}, Case{609, 60}, Case{9, 0}, Case{0, 0}})
    EXPECT_EQ(GameManager::ProbeResult(c.frames), c.result) << c.frames;
}

TEST_F(GameManagerTest, ProbeCountsTenSecondsOfFramesAfterThree) {
  // A clock running so that ten game seconds take 598 frames.
  engine::Time::SetTimeScale(600.0f / 597.5f);
  Launch();
  // These 180 frames cover the three seconds of waiting, and the next 600 include the whole count.
  Step(180);
  EXPECT_TRUE(events.empty());
  Step(600);
  ASSERT_EQ(events, (std::vector<std::string>{"Game_Run_Frame"}));
  ASSERT_EQ(reports[0].size(), 1u);
  EXPECT_EQ(reports[0].begin()->second, "59");
  EXPECT_FALSE(reports[0].begin()->first.empty());  // the device model
  // Enough frames for another full count, which shows that the probe reports just once.
  Step(700);
  EXPECT_EQ(events.size(), 1u);
}

// ---- back key ----

// Whatever stands above the scene on the input stack (a panel, an ad): it takes the back key or
// lets it pass.
class StandInAbove : public engine::InputHandler {
 public:
  explicit StandInAbove(bool takes) : takes(takes) {}
  // Counts the key even when letting it pass, so tests can tell "asked and passed on" from "not
  // asked".
  bool OnBack() override {
    ++backs;
    return takes;
  }
  bool takes;
  int backs = 0;
};

class BackKeyTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    gm = Launch();
    // The listener stands in for the puzzle. It also checks that the event carries no payload.
    EventManager::Instance().RegisterEvent(
        EventName::UI_EVENT_BACK_ESCAPE,
        EventDelegateCallback::Bind(this, "OnBack", [this](EventInfo& info) {
          ++backEvents;
          EXPECT_FALSE(info.Value.has_value());
        }));
  }
  void GoTo(const std::string& scene) {
    GameSceneManager::Instance().LoadScene(scene);
    // Loading takes several frames; the checks below confirm that the scene is active and the
    // loading flag is down before a key is pressed.
    StepSeconds(1);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), scene);
    ASSERT_FALSE(GameSceneManager::Instance().IsLoadScene);
  }
  GameManager* gm = nullptr;
  int backEvents = 0;
};

struct BackCase {
  const char* scene;
  bool quits;
};

class BackKeySceneTest : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeySceneTest, WithNothingAboveQuitsOrAsksThePuzzle) {
  const BackCase& c = GetParam();
  // Loading is the scene reported right after launch, so it needs no scene change.
  if (std::string(c.scene) != "Loading") GoTo(c.scene);
  EXPECT_EQ(GameSceneManager::Instance().GetCurrentSceneName(), c.scene);
  Step(3);
  EXPECT_FALSE(engine::App::QuitRequested());

  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(engine::App::QuitRequested(), c.quits);
  EXPECT_EQ(engine::App::ExitCode(), 0);
  // Quitting and raising the event exclude each other: exactly one of them happens per key press.
  EXPECT_EQ(backEvents, c.quits ? 0 : 1);
}

// The last argument names each instance after its scene, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Scenes, BackKeySceneTest,
                         ::testing::Values(BackCase{"Loading", true}, BackCase{"Home", true},
                                           BackCase{"GameScene", false}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(BackKeyTest, WhatStandsAboveTheSceneGetsTheKeyFirst) {
  GoTo("GameScene");
  // One handler passes the key on and one takes it, to show both outcomes on the same stack.
  StandInAbove passes(false), takes(true);
  engine::InputStack::Push(&passes, engine::InputLayer::Panel);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(passes.backs, 1);
  // The panel let the key through, so it reached the scene and raised the event.
  EXPECT_EQ(backEvents, 1);

  // The full-screen layer lies above the panel and is asked first.
  engine::InputStack::Push(&takes, engine::InputLayer::FullScreen);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(takes.backs, 1);
  EXPECT_EQ(passes.backs, 1);  // nothing under the one that took it sees it
  EXPECT_EQ(backEvents, 1);
  EXPECT_FALSE(engine::App::QuitRequested());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameScene");
}

// Home alone would quit on this key, so a panel that takes it must keep the request from being
// made.
TEST_F(BackKeyTest, APanelOnHomeKeepsTheGameRunning) {
  GoTo("Home");
  StandInAbove panel(true);
  engine::InputStack::Push(&panel, engine::InputLayer::Panel);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(panel.backs, 1);
  EXPECT_FALSE(engine::App::QuitRequested());
}

}  // namespace
