#pragma once
// A parameterless callback with an identity, so that a timer can be found again and cleared
// with a freshly built callback for the same object and purpose.
#include <functional>
#include <string>

struct TimerAction {
  const void* target = nullptr;
  std::string key;
  std::function<void()> fn;

  TimerAction() = default;
  TimerAction(const void* owner, std::string name, std::function<void()> f)
      : target(owner), key(std::move(name)), fn(std::move(f)) {}
  // An anonymous action: equal only to itself.
  TimerAction(std::function<void()> f) : fn(std::move(f)) {}

  explicit operator bool() const { return static_cast<bool>(fn); }
  void operator()() const { fn(); }
  bool SameAs(const TimerAction& o) const {
    return target && target == o.target && key == o.key;
  }
};
