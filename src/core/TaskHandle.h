#pragma once
// The outcome of work given to a TaskQueue: wait for it, and see whether it failed.
#include <chrono>
#include <exception>
#include <future>

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_future<void> future) : m_future(std::move(future)) {}

  static TaskHandle Completed() {
    std::promise<void> p;
    p.set_value();
    return TaskHandle(p.get_future().share());
  }
  static TaskHandle Failed(std::exception_ptr error) {
    std::promise<void> p;
    p.set_exception(std::move(error));
    return TaskHandle(p.get_future().share());
  }

  bool Valid() const { return m_future.valid(); }
  void Wait() const {
    if (m_future.valid()) m_future.wait();
  }
  template <typename Rep, typename Period>
  bool WaitFor(std::chrono::duration<Rep, Period> timeout) const {
    return !m_future.valid() || m_future.wait_for(timeout) == std::future_status::ready;
  }
  bool IsCompleted() const { return WaitFor(std::chrono::seconds(0)); }

  // The stored failure (null when it succeeded); waits for completion first.
  std::exception_ptr Exception() const {
    if (!m_future.valid()) return nullptr;
    try {
      m_future.get();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
  bool IsFaulted() const { return Exception() != nullptr; }
  // Waits, then rethrows the stored failure if any.
  void Get() const {
    if (m_future.valid()) m_future.get();
  }

 private:
  std::shared_future<void> m_future;
};
