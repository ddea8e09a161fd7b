#include "core/LimitedConcurrencyScheduler.h"

#include <chrono>
#include <stdexcept>

#include "engine/Log.h"

namespace {

thread_local const LimitedConcurrencyScheduler::State* t_workerOf = nullptr;

// How long an idle worker watches for new work before it sleeps.
constexpr std::chrono::microseconds kIdleSpin{100};

// Waits, unlocked, for up to kIdleSpin for work queued after `seen`; true when some came.
bool SpinForWork(LimitedConcurrencyScheduler::State& s, uint64_t seen, std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + kIdleSpin;
  bool arrived = false;
  while (!(arrived = s.queued.load(std::memory_order_acquire) != seen) && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  lock.lock();
  return arrived;
}

void WorkerLoop(std::shared_ptr<LimitedConcurrencyScheduler::State> s) {
  t_workerOf = s.get();
  std::unique_lock lock(s->mutex);
  for (;;) {
    while (s->work.empty()) {
      if (s->stopping) return;
      ++s->idle;  // a watching worker counts as idle: new work needs no new thread
      const bool arrived = SpinForWork(*s, s->queued.load(std::memory_order_relaxed), lock);
      --s->idle;
      if (arrived || !s->work.empty() || s->stopping) continue;
      ++s->idle;
      s->wake.wait(lock);
      --s->idle;
    }
    auto work = std::move(s->work.front());
    s->work.pop_front();
    lock.unlock();
    try {
      work();
    } catch (const std::exception& e) {
      engine::Log::Error("task queue: unhandled failure: {}", e.what());
    } catch (...) {
      engine::Log::Error("task queue: unhandled failure");
    }
    work = nullptr;  // release captures outside the lock
    lock.lock();
  }
}

}  // namespace

LimitedConcurrencyScheduler::LimitedConcurrencyScheduler(int limit) {
  if (limit < 1) throw std::out_of_range("maxDegreeOfParallelism");
  m_state = std::make_shared<State>(limit);
}

LimitedConcurrencyScheduler::~LimitedConcurrencyScheduler() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
    threads.swap(m_state->threads);
  }
  m_state->wake.notify_all();
  // Workers drain what is already queued, then leave.
  for (auto& t : threads) {
    if (t.get_id() == std::this_thread::get_id()) {
      t.detach();  // dropped from inside one of our own tasks: that thread finishes on its own
    } else {
      t.join();
    }
  }
}

bool LimitedConcurrencyScheduler::IsCurrentThreadWorker() const { return t_workerOf == m_state.get(); }

bool LimitedConcurrencyScheduler::Enqueue(const std::shared_ptr<State>& s, std::function<void()> work) {
  if (!work) return false;
  {
    std::lock_guard lock(s->mutex);
    if (s->stopping) return false;
    s->work.push_back(std::move(work));
    s->queued.fetch_add(1, std::memory_order_release);
    // Idle workers have not yet claimed the queued items; start another only when they can't keep up.
    if (s->work.size() > static_cast<size_t>(s->idle) && s->threads.size() < static_cast<size_t>(s->limit)) {
      s->threads.emplace_back(WorkerLoop, s);
      return true;
    }
  }
  s->wake.notify_one();
  return true;
}
