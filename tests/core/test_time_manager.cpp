#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Time::frameCount;

namespace {

class TimeManagerTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TimeManager::Make();
  }
  TimeManager& Timers() { return TimeManager::Instance(); }
  // A timer callback with an identity, as game code builds them for (object, method).
  TimerAction Action(const std::string& key, std::vector<long>* fired) {
    return TimerAction(this, key, [fired] { fired->push_back(frameCount()); });
  }
};

// The timers count real time, which the virtual clock steps by 1/60 s: one second is 60 frames.
TEST_F(TimeManagerTest, CountLimitedTimerFiresThatManyTimesThenGoes) {
  std::vector<long> fired;
  Timers().StartTimer(1, Action("f", &fired), 3);
  StepSeconds(5);
  EXPECT_EQ(fired, (std::vector<long>{60, 120, 180}));
  EXPECT_EQ(Timers().TimerCount(), 0u);
}

TEST_F(TimeManagerTest, UnlimitedTimerRunsUntilClearedOrClearedAll) {
  std::vector<long> f, g;
  Timers().StartTimer(1, Action("f", &f), 0);
  Timers().StartTimer(0.5f, Action("g", &g), -1);
  StepSeconds(3);
  EXPECT_EQ(f.size(), 3u);
  EXPECT_EQ(g.size(), 6u);

  Timers().Clear(Action("f", &f));  // a freshly built callback finds the timer
  StepSeconds(3);
  EXPECT_EQ(f.size(), 3u);
  EXPECT_EQ(g.size(), 12u);

  Timers().ClearAll();
  EXPECT_EQ(Timers().TimerCount(), 0u);
  StepSeconds(2);
  EXPECT_EQ(g.size(), 12u);
}

TEST_F(TimeManagerTest, DuplicateAndInvalidTimersAreRefused) {
  std::vector<long> fired, other;
  Timers().StartTimer(1, Action("f", &fired), 0);
  Timers().StartTimer(0.25f, Action("f", &other), 0);  // same identity: the first one stays
  Timers().StartTimer(0, Action("zero", &other), 0);
  Timers().StartTimer(-1, Action("negative", &other), 0);
  Timers().StartTimer(1, TimerAction(), 0);
  EXPECT_EQ(Timers().TimerCount(), 1u);
  StepSeconds(2);
  EXPECT_EQ(fired, (std::vector<long>{60, 120}));
  EXPECT_TRUE(other.empty());
  Timers().Clear(TimerAction());  // absent: ignored
  EXPECT_EQ(Timers().TimerCount(), 1u);
}

TEST_F(TimeManagerTest, ClearWhileDueFiresOnceMoreInThatUpdate) {
  std::vector<long> f;
  int clears = 0;
  // Registered first, so it runs before f in the same walk and clears f while f is due.
  Timers().StartTimer(1, TimerAction(this, "g", [&] {
                        ++clears;
                        Timers().Clear(Action("f", &f));
                      }),
                      0);
  Timers().StartTimer(1, Action("f", &f), 0);
  StepSeconds(3);
  EXPECT_EQ(f, (std::vector<long>{60}));
  EXPECT_EQ(clears, 3);
  EXPECT_EQ(Timers().TimerCount(), 1u);

  // Cleared between updates while not due: gone at the next update without firing.
  std::vector<long> h;
  Timers().StartTimer(1, Action("h", &h), 0);
  Step(30);
  Timers().Clear(Action("h", &h));
  Step();
  EXPECT_EQ(Timers().TimerCount(), 1u);
  StepSeconds(2);
  EXPECT_TRUE(h.empty());
}

TEST_F(TimeManagerTest, CallbacksMayStartAndClearTimers) {
  std::vector<long> later;
  Timers().StartTimer(1, TimerAction(this, "starter", [&] {
                        Timers().StartTimer(1, Action("later", &later), 1);
                        Timers().ClearAll();  // also drops the timer it just added
                        Timers().StartTimer(1, Action("later", &later), 1);
                      }),
                      1);
  StepSeconds(3);
  EXPECT_EQ(later, (std::vector<long>{120}));
  EXPECT_EQ(Timers().TimerCount(), 0u);
}

TEST_F(TimeManagerTest, FrameActions) {
  std::vector<std::string> log;
  Timers().WaitForFrameAction(0, [&] { log.push_back("zero"); });
  EXPECT_EQ(log, (std::vector<std::string>{"zero"}));  // inside the call

  class LateLogger : public engine::Component {
   public:
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late@" + std::to_string(frameCount())); }
  };
  Step();  // frame 1
  Timers().WaitForFrameAction(2, [&] { log.push_back("two@" + std::to_string(frameCount())); });
  Make("Late")->AddComponent<LateLogger>()->log = &log;
  Step(3);
  // At the end of the second frame after the call: after that frame's late update.
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "late@2", "late@3", "two@3", "late@4"}));

  engine::RoutineHandle handle = Timers().WaitForFrameAction(1, [&] { log.push_back("stopped"); });
  Timers().StopCoroutine(handle);
  EXPECT_FALSE(handle.Lock());
  Step(3);
  EXPECT_EQ(log.back(), "late@7");
}

TEST_F(TimeManagerTest, DelayedActionSurvivesASceneChange) {
  engine::SceneManager::Register("Puzzle", [](engine::Scene&) {});
  engine::SceneManager::Register("Other", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneAsync("Puzzle");
  Step();
  std::vector<long> fired;
  Timers().WaitForAction(0.5f, [&] { fired.push_back(frameCount()); });
  engine::RoutineHandle stopped = Timers().WaitForAction(0.5f, [&] { fired.push_back(-1); });
  Timers().StopCoroutine(stopped);
  Step();
  engine::SceneManager::LoadSceneAsync("Other");
  Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Other");
  StepSeconds(1);
  EXPECT_EQ(fired, (std::vector<long>{31}));
}

TEST_F(TimeManagerTest, DelayedActionFollowsGameTime) {
  std::vector<long> fired;
  engine::Time::SetTimeScale(0.5f);
  Timers().WaitForAction(0.5f, [&] { fired.push_back(frameCount()); });
  Timers().WaitForAction(0.1f, nullptr);  // no callback: nothing happens
  StepSeconds(2);
  EXPECT_EQ(fired, (std::vector<long>{60}));
}

}  // namespace
