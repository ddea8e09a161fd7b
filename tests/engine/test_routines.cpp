/*
 * Runs coroutines on a component inside a stepped engine and checks the frame at which their
 * awaits resume, how nested routines hand over, and how stopping, deactivating or destroying the
 * host ends them. Host's routines append text stamped with the frame count to a log owned by the
 * fixture; a test starts them, advances frames with Step and compares the whole log, so both order
 * and timing are checked. Shared pointers passed into routines act as probes: their use counts
 * show whether coroutine frames and lambda captures were released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time::frameCount;

namespace {

using Log = std::vector<std::string>;

// The frame number is read when the entry is made, so a routine resuming in frame 30 logs
// "game@30", and entries made before the first Step end in "@0".
std::string At(const std::string& what) { return what + "@" + std::to_string(frameCount()); }

// Hosts the routines under test and logs its own Update and LateUpdate.
class Host : public engine::Component {
 public:
  explicit Host(Log* log) : log(log) {}
  Log* log;
  // Off by default so that exact log comparisons see just the routines' entries.
  bool logFrames = false;
  // Filled in by the test from StartCoroutine's result, for StopsItself to read once it resumes.
  RoutineHandle self;

  void Update() override {
    if (logFrames) log->push_back(At("update"));
  }
  void LateUpdate() override {
    if (logFrames) log->push_back(At("late"));
  }

  Routine WaitGame(double seconds) {
    co_await engine::Wait(seconds);
    log->push_back(At("game"));
  }
  Routine WaitReal(double seconds) {
    co_await engine::WaitRealtime(seconds);
    log->push_back(At("real"));
  }
  Routine AtEndOfFrame() {
    co_await engine::EndOfFrame();
    log->push_back(At("end"));
  }
  Routine AtNextFrame() {
    co_await engine::NextFrame();
    log->push_back(At("next"));
  }
  Routine UntilFlag(std::shared_ptr<bool> flag) {
    log->push_back(At("before"));
    co_await engine::Until([flag] { return *flag; });
    log->push_back(At("after"));
  }
  // With frames at 0 the loop never suspends, so both entries carry the same frame number.
  Routine Inner(std::string name, int frames) {
    log->push_back(At(name + ">"));
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    log->push_back(At(name + "<"));
  }
  Routine Middle() {
    co_await Inner("a", 2);
    co_await Inner("b", 0);
    log->push_back(At("middle"));
  }
  Routine Outer() {
    co_await Middle();
    co_await Inner("c", 1);
    log->push_back(At("outer"));
  }
  Routine StopsItself() {
    // StartCoroutine runs the body up to its first suspension before returning, so this wait gives
    // the caller time to store the handle in self.
    co_await engine::NextFrame();
    log->push_back("running");
    StopCoroutine(self);
    co_await engine::NextFrame();
    log->push_back("after stop");
  }
  Routine StopsAll() {
    co_await engine::NextFrame();
    StopAllCoroutines();
    co_await engine::NextFrame();
    log->push_back("after stop all");
  }
  // The parameter and the local each hold a reference inside the coroutine frame, so the token's
  // use count tells whether that frame still exists.
  Routine HoldsToken(std::shared_ptr<int> token) {
    auto local = token;
    co_await engine::Wait(10);
    log->push_back("held");
  }
  // Temporaries with captures inside the co_await expression itself.
  Routine CapturesInAwait(std::shared_ptr<int> counter) {
    // Each call of the predicate adds one to the counter. From 0, the third call ends this wait
    // and two more calls end the next one.
    co_await engine::Until([counter, copy = std::make_shared<std::string>("guard")] {
      return ++*counter >= 3 && *copy == "guard";
    });
    auto again = std::make_shared<std::vector<int>>(64, 7);
    co_await engine::Until([again, counter] { return (*again)[63] == 7 && ++*counter >= 5; });
    log->push_back("captures ok");
  }
};

// The host belongs to its game object, so a test that destroys the object must not use the pointer
// after that.
class RoutineTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    host = Make("Host")->AddComponent<Host>(&log);
  }
  Log log;
  Host* host = nullptr;
};

TEST_F(RoutineTest, GameWaitFollowsTheVirtualClockAndTimeScale) {
  host->StartCoroutine(host->WaitGame(0.5));
  StepSeconds(0.5);  // 30 frames of 1/60 s
  EXPECT_EQ(log, (Log{"game@30"}));

  log.clear();
  engine::Time::SetTimeScale(0.5f);
  host->StartCoroutine(host->WaitGame(0.5));
  host->StartCoroutine(host->WaitReal(0.5));
  Step(60);
  // Both waits start at frame 30. The real one takes 30 frames and ends at 60; at half speed 0.5 s
  // of game time takes 60 frames and ends at 90.
  EXPECT_EQ(log, (Log{"real@60", "game@90"}));
}

TEST_F(RoutineTest, ZeroTimeScaleHoldsGameWaits) {
  engine::Time::SetTimeScale(0);
  host->StartCoroutine(host->WaitGame(0.1));
  Step(30);
  EXPECT_TRUE(log.empty());
  engine::Time::SetTimeScale(1);
  Step(6);
  // The 30 frames at scale zero add nothing to the wait; 0.1 s then needs 6 frames, hence 36.
  EXPECT_EQ(log, (Log{"game@36"}));
}

TEST_F(RoutineTest, EndOfFrameComesBeforeTheNextFrame) {
  Step();
  host->logFrames = true;
  // Started outside the frame (as from a callback at the end of frame 1).
  host->StartCoroutine(host->AtNextFrame());
  host->StartCoroutine(host->AtEndOfFrame());
  Step();
  // Next-frame routines resume after the components' Update, end-of-frame ones after LateUpdate.
  EXPECT_EQ(log, (Log{"update@2", "next@2", "late@2", "end@2"}));
}

// Next-frame routines resume after Update, so one started during Update could wrongly be picked up
// later in that same frame. It has to wait for frame 2, while the end-of-frame one still finishes
// in frame 1.
TEST_F(RoutineTest, NextFrameStartedDuringAFrameWaitsAWholeFrame) {
  class Starter : public engine::Component {
   public:
    Host* host = nullptr;
    void Update() override {
      if (engine::Time::frameCount() == 1) {
        host->StartCoroutine(host->AtNextFrame());
        host->StartCoroutine(host->AtEndOfFrame());
      }
    }
  };
  Make("Starter")->AddComponent<Starter>()->host = host;
  Step(3);
  EXPECT_EQ(log, (Log{"end@1", "next@2"}));
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameThePredicateHolds) {
  auto flag = std::make_shared<bool>(false);
  host->StartCoroutine(host->UntilFlag(flag));
  Step(3);
  EXPECT_EQ(log, (Log{"before@0"}));
  *flag = true;
  Step();
  EXPECT_EQ(log, (Log{"before@0", "after@4"}));

  // Already true: it goes straight on without suspending.
  log.clear();
  host->StartCoroutine(host->UntilFlag(flag));
  EXPECT_EQ(log, (Log{"before@4", "after@4"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndsInOrder) {
  RoutineHandle h = host->StartCoroutine(host->Outer());
  Step(5);
  // "a" spans two frames (0 to 2), "b" none and "c" one (2 to 3). A finished inner routine hands
  // back to its caller within the same frame, so "b" and "c" both begin at frame 2.
  EXPECT_EQ(log, (Log{"a>@0", "a<@2", "b>@2", "b<@2", "middle@2", "c>@2", "c<@3", "outer@3"}));
  EXPECT_FALSE(h.IsRunning());
}

// The handle names the outer routine, while the one actually waiting is "a", two levels down. If
// the stop did not reach it, "a<@2" would appear in the log.
TEST_F(RoutineTest, StoppingTheOuterRoutineEndsTheNestedOne) {
  RoutineHandle h = host->StartCoroutine(host->Outer());
  Step();
  host->StopCoroutine(h);
  EXPECT_FALSE(h.IsRunning());
  Step(5);
  EXPECT_EQ(log, (Log{"a>@0"}));
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextSuspension) {
  host->self = host->StartCoroutine(host->StopsItself());
  Step(3);
  EXPECT_EQ(log, (Log{"running"}));

  log.clear();
  host->StartCoroutine(host->StopsAll());
  // This wait needs 6 frames, and StopsAll resumes after one, so "game" must never be logged.
  RoutineHandle other = host->StartCoroutine(host->WaitGame(0.1));
  Step(10);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(other.IsRunning());
}

TEST_F(RoutineTest, DestroyedOrDeactivatedHostEndsItsRoutines) {
  auto token = std::make_shared<int>(1);
  RoutineHandle h = host->StartCoroutine(host->HoldsToken(token));
  EXPECT_EQ(token.use_count(), 3);  // parameter and local
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  host->gameObject()->SetActive(true);
  // 700 frames are more than 11 s, past the 10 s wait, so a routine that came back with the
  // reactivated object would have logged "held".
  Step(700);
  EXPECT_TRUE(log.empty());

  // An inactive host refuses to start routines.
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(host->WaitGame(0)).IsRunning());
  host->gameObject()->SetActive(true);

  RoutineHandle h2 = host->StartCoroutine(host->HoldsToken(token));
  GameObject::Destroy(host->gameObject());
  // Destruction is checked after a further frame, not straight after Destroy.
  Step();
  EXPECT_FALSE(h2.IsRunning());
  EXPECT_EQ(token.use_count(), 1);  // every frame that held it is gone
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(RoutineTest, CapturesInsideAwaitExpressionsSurvive) {
  auto counter = std::make_shared<int>(0);
  RoutineHandle h = host->StartCoroutine(host->CapturesInAwait(counter));
  Step(10);
  EXPECT_EQ(log, (Log{"captures ok"}));
  EXPECT_FALSE(h.IsRunning());
  GameObject::Destroy(host->gameObject());
  Step();
  EXPECT_EQ(counter.use_count(), 1);
}

TEST_F(RoutineTest, CapturesAreReleasedWhenTheHostDiesMidWait) {
  // Starting this low, the first predicate would need 1003 calls to hold, so the host is sure to
  // be destroyed during the wait.
  auto counter = std::make_shared<int>(-1000);
  host->StartCoroutine(host->CapturesInAwait(counter));
  Step(2);
  EXPECT_GT(counter.use_count(), 1);
  GameObject::Destroy(host->gameObject());
  Step();
  // Just the test's own reference is left: the parameter and the lambda's capture went with the
  // coroutine frame.
  EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
