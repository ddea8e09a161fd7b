#include "core/TaskQueue.h"

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// One thread that holds every delayed RunAsync until it is due, instead of a sleeping thread per
// call. Joined at exit; delays still pending then are dropped.
class DelayTimer {
 public:
  static DelayTimer& Instance() {
    static DelayTimer timer;
    return timer;
  }

  void Schedule(Clock::time_point due, std::function<void()> fire) {
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    m_pending.emplace(due, std::move(fire));
    m_wake.notify_one();
  }

  ~DelayTimer() {
    {
      std::lock_guard lock(m_mutex);
      m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void Loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
      if (m_pending.empty()) {
        m_wake.wait(lock);
        continue;
      }
      auto first = m_pending.begin();
      if (Clock::now() < first->first) {
        m_wake.wait_until(lock, first->first);
        continue;
      }
      auto fire = std::move(first->second);
      m_pending.erase(first);
      lock.unlock();
      fire();
      fire = nullptr;
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::multimap<Clock::time_point, std::function<void()>> m_pending;  // equal times keep call order
  std::thread m_thread;
  bool m_stopping = false;
};

struct GlobalQueues {
  // Readers take the shared lock: an unlocked lookup would race with an insertion.
  std::shared_mutex _lock;
  std::unordered_map<uint32_t, std::shared_ptr<TaskQueue>> _globalQueues;
};

GlobalQueues& Globals() {
  static GlobalQueues globals;
  return globals;
}

std::function<void()> Completing(std::function<void()> action, std::shared_ptr<std::promise<void>> done) {
  return [action = std::move(action), done = std::move(done)] {
    try {
      action();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  };
}

// How long RunSync spins before it sleeps on its flag.
constexpr std::chrono::microseconds kSyncSpin{200};

std::exception_ptr ShuttingDown() {
  return std::make_exception_ptr(std::runtime_error("task queue is shutting down"));
}

}  // namespace

TaskQueue::TaskQueue(int concurrentCount) : _scheduler(concurrentCount < 0 ? 1 : concurrentCount) {
  // engine::MainThreadQueue is process-wide and always there; nothing to create.
}

std::shared_ptr<TaskQueue> TaskQueue::CreateGlobalQueue(std::string_view tag, int concurrentCount) {
  if (tag.empty()) throw std::invalid_argument("tag");
  const uint32_t key = TagHash(tag);
  auto& g = Globals();
  {
    std::shared_lock read(g._lock);
    if (auto it = g._globalQueues.find(key); it != g._globalQueues.end()) return it->second;
  }
  std::unique_lock write(g._lock);
  auto& slot = g._globalQueues[key];
  if (!slot) {
    try {
      slot = std::make_shared<TaskQueue>(concurrentCount);
    } catch (...) {
      g._globalQueues.erase(key);
      throw;
    }
  }
  return slot;
}

std::shared_ptr<TaskQueue> TaskQueue::CreateGlobalSerialQueue(std::string_view tag) {
  return CreateGlobalQueue(tag, 1);
}

std::shared_ptr<TaskQueue> TaskQueue::CreateGlobalConcurrentQueue(std::string_view tag) {
  return CreateGlobalQueue(tag, DefaultConcurrentCount);
}

std::shared_ptr<TaskQueue> TaskQueue::DefaultSerailQueue() { return CreateGlobalQueue(DefaultSerialQueueTag, 1); }

std::shared_ptr<TaskQueue> TaskQueue::DefaultConcurrentQueue() {
  return CreateGlobalQueue(DefaultConcurrentQueueTag, DefaultConcurrentCount);
}

std::shared_ptr<TaskQueue> TaskQueue::CreateSerialQueue() { return std::make_shared<TaskQueue>(1); }

std::shared_ptr<TaskQueue> TaskQueue::CreateConcurrentQueue() {
  return std::make_shared<TaskQueue>(DefaultConcurrentCount);
}

uint32_t TaskQueue::TagHash(std::string_view tag) {
  uint32_t h = 2166136261u;
  for (unsigned char c : tag) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

TaskHandle TaskQueue::RunAsync(std::function<void()> action) {
  if (!action) return TaskHandle::Completed();
  auto done = std::make_shared<std::promise<void>>();
  TaskHandle handle(done->get_future().share());
  if (!_scheduler.Enqueue(Completing(std::move(action), done))) return TaskHandle::Failed(ShuttingDown());
  return handle;
}

TaskHandle TaskQueue::RunAsync(std::function<void()> action, double delay) {
  const auto ms = static_cast<long long>(delay > 0 ? delay * 1000.0 : 0.0);
  if (ms <= 0) {
    RunAsync(std::move(action));
    return TaskHandle::Completed();
  }
  auto queued = std::make_shared<std::promise<void>>();
  TaskHandle handle(queued->get_future().share());
  // Hold the scheduler's state, not this queue: a private queue may be gone when the delay ends.
  auto state = _scheduler.SharedState();
  DelayTimer::Instance().Schedule(
      Clock::now() + std::chrono::milliseconds(ms), [state, queued, action = std::move(action)]() mutable {
        if (!action) {
          queued->set_value();
          return;
        }
        auto ran = std::make_shared<std::promise<void>>();
        if (LimitedConcurrencyScheduler::Enqueue(state, Completing(std::move(action), ran))) {
          queued->set_value();
        } else {
          queued->set_exception(ShuttingDown());
        }
      });
  return handle;
}

TaskHandle TaskQueue::RunSync(std::function<void()> action) {
  if (!action) return TaskHandle::Completed();
  if (_scheduler.IsCurrentThreadWorker()) {
    // Already draining this queue: waiting for ourselves would deadlock a serial queue.
    try {
      action();
      return TaskHandle::Completed();
    } catch (...) {
      return TaskHandle::Failed(std::current_exception());
    }
  }
  // The caller waits on a flag of its own rather than a future, spinning first: synchronous work
  // here is mostly a prepared query that ends within microseconds, sooner than a sleeping thread
  // could be woken. Shared, because the worker still touches it after it sets it.
  struct Done {
    std::atomic<bool> flag{false};
    std::exception_ptr error;
  };
  auto done = std::make_shared<Done>();
  const bool queued = _scheduler.Enqueue([done, action = std::move(action)] {
    try {
      action();
    } catch (...) {
      done->error = std::current_exception();
    }
    done->flag.store(true, std::memory_order_release);
    done->flag.notify_one();
  });
  if (!queued) return TaskHandle::Failed(ShuttingDown());
  const auto spinUntil = Clock::now() + kSyncSpin;
  while (!done->flag.load(std::memory_order_acquire) && Clock::now() < spinUntil) std::this_thread::yield();
  done->flag.wait(false, std::memory_order_acquire);
  return done->error ? TaskHandle::Failed(done->error) : TaskHandle::Completed();
}

void TaskQueue::RunSyncOnMainThread(std::function<void()> action) {
  if (!action) return;
  if (engine::MainThreadQueue::IsMainThread()) {
    action();
    return;
  }
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  // If the main thread drops the action unrun, the promise dies with it and the wait ends.
  engine::MainThreadQueue::Post([action = std::move(action), done] {
    try {
      action();
      done->set_value();
    } catch (const std::exception& e) {
      engine::Log::Error("main-thread action failed: {}", e.what());
      done->set_exception(std::current_exception());
    } catch (...) {
      engine::Log::Error("main-thread action failed");
      done->set_exception(std::current_exception());
    }
  });
  finished.get();
}

void TaskQueue::RunAsyncOnMainThread(std::function<void()> action) {
  engine::MainThreadQueue::Post(std::move(action));
}

void TaskQueue::RunAsyncOnMainThread(std::function<void()> action, double delay) {
  engine::MainThreadQueue::PostDelayed(std::move(action), delay);
}
