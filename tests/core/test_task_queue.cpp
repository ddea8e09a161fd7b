/*
 * Exercises how TaskQueue schedules work: a serial queue runs one action at a time in arrival
 * order, a concurrent one runs up to its limit, and queues created under a name are shared by
 * later callers. RunSync returns after its action has run, while RunAsync returns a handle to wait
 * on. An exception thrown by a RunSync action is kept in that handle. The last tests hand actions
 * to the main thread, where work from a worker or with a delay runs when engine::MainThreadQueue
 * is pumped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/TaskQueue.h"
#include "engine/MainThreadQueue.h"

namespace {

using namespace std::chrono_literals;

// Tracks how many actions run at once.
struct OverlapProbe {
  std::atomic<int> inside{0};
  std::atomic<int> maxInside{0};
  void Run() {
    int now = ++inside;
    int seen = maxInside.load();
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
    // this thread has stored its value or another has stored one at least as high.
    while (now > seen && !maxInside.compare_exchange_weak(seen, now)) {
    }
    // Staying inside for a moment gives a second action the chance to overlap and be counted.
    std::this_thread::sleep_for(50us);
    --inside;
  }
};

TEST(TaskQueueTest, SerialRunSyncFromManyThreadsNeverOverlaps) {
  auto queue = TaskQueue::CreateSerialQueue();
  OverlapProbe probe;
  int plainCounter = 0;  // unsynchronised on purpose: the queue is the only guard
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        // Capturing by reference works because the call does not return before the action has run.
        // Four threads with 100 calls each must give exactly 400; a lost update would show as
        // less.
        queue->RunSync([&] {
          probe.Run();
          ++plainCounter;
        });
      }
    });
  }
  for (auto& c : callers) c.join();
  EXPECT_EQ(plainCounter, 400);
  EXPECT_EQ(probe.maxInside.load(), 1);
}

TEST(TaskQueueTest, SerialRunAsyncKeepsArrivalOrder) {
  auto queue = TaskQueue::CreateSerialQueue();
  std::vector<int> order;
  TaskHandle last;
  for (int i = 0; i < 200; ++i) last = queue->RunAsync([&order, i] { order.push_back(i); });
  // Waiting for the last handle is enough, since a serial queue has finished all earlier actions
  // by then. It also makes reading order from this thread free of a race.
  last.Wait();
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(TaskQueueTest, NegativeCountIsSerialAndZeroIsRejected) {
  TaskQueue queue(-5);
  EXPECT_EQ(queue.ConcurrentCount(), 1);
  OverlapProbe probe;
  std::vector<TaskHandle> handles;
  for (int i = 0; i < 50; ++i) handles.push_back(queue.RunAsync([&] { probe.Run(); }));
  for (auto& h : handles) h.Wait();
  EXPECT_EQ(probe.maxInside.load(), 1);
  EXPECT_THROW(TaskQueue(0), std::out_of_range);
}

TEST(TaskQueueTest, ConcurrentQueueRunsUpToItsLimitAtOnce) {
  TaskQueue queue(3);
  // Each action blocks until all three have arrived, so a queue running fewer than three at once
  // would never finish them. The timed wait below turns that into a failed check.
  std::latch allStarted(3);
  std::vector<TaskHandle> handles;
  // Finishes only if three actions are running at the same time.
  for (int i = 0; i < 3; ++i) handles.push_back(queue.RunAsync([&] { allStarted.arrive_and_wait(); }));
  for (auto& h : handles) EXPECT_TRUE(h.WaitFor(10s));

  TaskQueue two(2);
  OverlapProbe probe;
  handles.clear();
  for (int i = 0; i < 60; ++i) handles.push_back(two.RunAsync([&] { probe.Run(); }));
  for (auto& h : handles) h.Wait();
  // An upper bound only, because thread scheduling does not guarantee that two actions ever
  // overlap.
  EXPECT_LE(probe.maxInside.load(), 2);
}

TEST(TaskQueueTest, NamedQueuesAreSharedAndKeepTheirFirstLimit) {
  auto a = TaskQueue::CreateGlobalSerialQueue("data.db");
  auto b = TaskQueue::CreateGlobalSerialQueue("data.db");
  // The name already exists, so the requested 32 is ignored and the serial limit of 1 stays.
  auto c = TaskQueue::CreateGlobalQueue("data.db", 32);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), c.get());
  EXPECT_EQ(c->ConcurrentCount(), 1);

  EXPECT_NE(TaskQueue::CreateGlobalSerialQueue("other.db").get(), a.get());
  // The default queue is an ordinary named one, so asking for its name returns the same object
  // whatever limit is passed.
  EXPECT_EQ(TaskQueue::DefaultSerailQueue().get(), TaskQueue::CreateGlobalQueue("Default_Serial_Queue", 5).get());
  EXPECT_EQ(TaskQueue::DefaultConcurrentQueue()->ConcurrentCount(), 32);
  EXPECT_NE(TaskQueue::CreateSerialQueue().get(), TaskQueue::CreateSerialQueue().get());
}

// Named queues are looked up by the hash of the name alone. The two names here collide, so the
// caller asking for a serial "liquid" queue receives the one made for "costarring", with its limit
// of 4.
TEST(TaskQueueTest, NamesWithEqualHashesShareOneQueue) {
  ASSERT_EQ(TaskQueue::TagHash("costarring"), TaskQueue::TagHash("liquid"));
  auto first = TaskQueue::CreateGlobalQueue("costarring", 4);
  auto second = TaskQueue::CreateGlobalSerialQueue("liquid");
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(second->ConcurrentCount(), 4);
}

TEST(TaskQueueTest, EmptyTagIsAnArgumentErrorNamingTag) {
  try {
    TaskQueue::CreateGlobalQueue("", 1);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "tag");
  }
  EXPECT_THROW(TaskQueue::CreateGlobalSerialQueue(""), std::invalid_argument);
}

TEST(TaskQueueTest, GlobalCreationRacesYieldOneQueue) {
  std::vector<std::thread> threads;
  // Sized up front so that each thread writes its own slot and no lock is needed; the slots are
  // read after the joins.
  std::vector<TaskQueue*> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] { seen[static_cast<size_t>(i)] = TaskQueue::CreateGlobalSerialQueue("race.db").get(); });
  for (auto& t : threads) t.join();
  for (auto* q : seen) EXPECT_EQ(q, seen[0]);
}

TEST(TaskQueueTest, NegativeDelayQueuesAtOnce) {
  auto queue = TaskQueue::CreateSerialQueue();
  std::atomic<bool> ran{false};
  // With a delay argument the handle stands for putting the action on the queue, not for running
  // it. It can therefore be complete while ran is still false, and the empty RunSync below serves
  // as the barrier.
  TaskHandle queued = queue->RunAsync([&] { ran = true; }, -1);
  EXPECT_TRUE(queued.IsCompleted());
  queue->RunSync([] {}).Wait();  // everything queued before has run
  EXPECT_TRUE(ran.load());
}

TEST(TaskQueueTest, DelayedActionIsQueuedAfterTheDelay) {
  auto queue = TaskQueue::CreateSerialQueue();
  std::atomic<bool> ran{false};
  // Taken before the call, so the measured time cannot come out shorter than the delay itself.
  const auto start = std::chrono::steady_clock::now();
  TaskHandle queued = queue->RunAsync([&] { ran = true; }, 0.05);
  ASSERT_TRUE(queued.WaitFor(10s));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
  queue->RunSync([] {}).Wait();
  EXPECT_TRUE(ran.load());
}

TEST(TaskQueueTest, RunSyncStoresFailureInsteadOfThrowing) {
  auto queue = TaskQueue::CreateSerialQueue();
  TaskHandle h;
  EXPECT_NO_THROW(h = queue->RunSync([] { throw std::runtime_error("boom"); }));
  EXPECT_TRUE(h.IsCompleted());
  EXPECT_TRUE(h.IsFaulted());
  // Get rethrows the stored exception, so a caller that never asks the handle does not learn of
  // the failure.
  EXPECT_THROW(h.Get(), std::runtime_error);
  EXPECT_FALSE(queue->RunSync([] {}).IsFaulted());  // the queue still works
}

// The outer action holds the queue's only slot. If the inner call were queued and waited for,
// neither could finish, so it runs at once, between the two outer entries.
TEST(TaskQueueTest, RunSyncFromInsideTheSameSerialQueueRunsInline) {
  auto queue = TaskQueue::CreateSerialQueue();
  std::vector<std::string> order;
  TaskHandle outer = queue->RunSync([&] {
    order.push_back("outer-begin");
    queue->RunSync([&] { order.push_back("inner"); });
    order.push_back("outer-end");
  });
  ASSERT_TRUE(outer.WaitFor(10s));
  EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(TaskQueueTest, DestroyingAPrivateQueueFinishesQueuedWork) {
  // Declared outside the block so that it outlives the queue, whose destructor is still running
  // actions that increment it.
  std::atomic<int> done{0};
  {
    TaskQueue queue(1);
    for (int i = 0; i < 20; ++i) queue.RunAsync([&] {
        std::this_thread::sleep_for(100us);
        ++done;
      });
  }
  EXPECT_EQ(done.load(), 20);
}

// The main-thread queue is static and shared by the tests, so it is emptied before and after each
// one. The thread running the test is marked as the main thread, which decides whether a call runs
// directly or has to wait for a pump.
class MainThreadDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThreadQueue::MarkMainThread();
    engine::MainThreadQueue::Clear();
  }
  void TearDown() override { engine::MainThreadQueue::Clear(); }
};

TEST_F(MainThreadDispatchTest, RunSyncOnMainThreadFromMainRunsDirectly) {
  bool ran = false;
  TaskQueue::RunSyncOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  int pumped = 0;
  engine::MainThreadQueue::Post([&] { ++pumped; });
  engine::MainThreadQueue::Pump(0);
  EXPECT_EQ(pumped, 1);  // nothing else had been queued
}

TEST_F(MainThreadDispatchTest, RunSyncOnMainThreadFromWorkerWaitsForTheFrame) {
  auto queue = TaskQueue::CreateSerialQueue();
  std::atomic<bool> mainRan{false};
  std::atomic<bool> workerSawFailure{false};
  // Needs no atomic: it is written by an action that runs inside Pump on this thread and is read
  // here afterwards.
  std::thread::id ranOn;
  TaskHandle h = queue->RunAsync([&] {
    TaskQueue::RunSyncOnMainThread([&] {
      ranOn = std::this_thread::get_id();
      mainRan = true;
    });
    // An exception from the main-thread action is passed back to the waiting worker, where it can
    // be caught like one from a direct call.
    try {
      TaskQueue::RunSyncOnMainThread([] { throw std::runtime_error("main failed"); });
    } catch (const std::runtime_error&) {
      workerSawFailure = true;
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // The worker is blocked until this thread pumps, so simply waiting on the handle here would hang
  // both. The deadline ends the loop if the action never completes.
  while (!h.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
    engine::MainThreadQueue::Pump(0);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(h.IsCompleted());
  EXPECT_TRUE(mainRan.load());
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(workerSawFailure.load());
}

TEST_F(MainThreadDispatchTest, RunAsyncOnMainThreadWaitsForGameTime) {
  // Sets the queue's clock to 100, so the 1-second delay falls due at 101. The pump at 100.5 runs
  // only "next", although "later" was posted first.
  engine::MainThreadQueue::Pump(100.0);
  std::vector<std::string> ran;
  TaskQueue::RunAsyncOnMainThread([&] { ran.push_back("later"); }, 1.0);
  TaskQueue::RunAsyncOnMainThread([&] { ran.push_back("next"); });
  EXPECT_TRUE(ran.empty());
  engine::MainThreadQueue::Pump(100.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"next"}));
  engine::MainThreadQueue::Pump(101.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"next", "later"}));
}

}  // namespace
