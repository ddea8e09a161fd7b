#pragma once
// Runs queued work first-in first-out on at most `limit` threads of its own. Threads start on
// demand and idle between bursts. Destroying the scheduler refuses new work, lets the workers
// drain what is already queued, and joins them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LimitedConcurrencyScheduler {
 public:
  // Shared with the workers (and with delayed work) so they never outlive what they touch.
  struct State {
    explicit State(int l) : limit(l) {}
    const int limit;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    std::vector<std::thread> threads;
    int idle = 0;
    bool stopping = false;
    // Items queued so far, readable without the mutex: an idle worker watches it for a moment
    // before it sleeps, so work handed over in quick succession needs no wake-up.
    std::atomic<uint64_t> queued{0};
  };

  // Throws std::out_of_range("maxDegreeOfParallelism") when `limit` < 1.
  explicit LimitedConcurrencyScheduler(int limit);
  ~LimitedConcurrencyScheduler();
  LimitedConcurrencyScheduler(const LimitedConcurrencyScheduler&) = delete;
  LimitedConcurrencyScheduler& operator=(const LimitedConcurrencyScheduler&) = delete;

  int MaximumConcurrencyLevel() const { return m_state->limit; }

  // Queues at the end of the list. Returns false once the scheduler is shutting down.
  bool Enqueue(std::function<void()> work) { return Enqueue(m_state, std::move(work)); }
  static bool Enqueue(const std::shared_ptr<State>& state, std::function<void()> work);
  std::shared_ptr<State> SharedState() const { return m_state; }
  // Whether the calling thread is one of this scheduler's workers.
  bool IsCurrentThreadWorker() const;

 private:
  std::shared_ptr<State> m_state;
};
