#pragma once
// Routines: C++20 coroutines hosted by a component and resumed by the frame loop.
//
//   Routine Blink() {
//     co_await Wait(0.5f);        // game time
//     co_await EndOfFrame();      // after this frame is drawn
//     co_await NextFrame();
//     co_await Until([&] { return ready; });
//     co_await OtherRoutine();    // runs a nested routine to its end
//   }
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;           // shared by a routine and the routines it awaits
    std::coroutine_handle<> continuation;   // the routine awaiting this one
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
    return Nest(awaiting.promise().state, awaiting);
  }
  void await_resume() const noexcept {}

  std::coroutine_handle<> Nest(RoutineState* state, std::coroutine_handle<> awaiting) noexcept;

  Handle Release() {
    Handle h = m_handle;
    m_handle = {};
    return h;
  }

 private:
  Handle m_handle;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };

struct RoutineState {
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;
  long waitFrame = 0;  // frame in which the wait began
  std::function<bool()> predicate;
  bool running = false;
  bool finished = false;
  bool stopRequested = false;
  ~RoutineState();
};

// A weak handle to a running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_state(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineState> Lock() const { return m_state.lock(); }
  void Reset() { m_state.reset(); }

 private:
  std::weak_ptr<RoutineState> m_state;
};

// Awaitables.
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept;
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    Suspend(h.promise().state, h);
  }
  void await_resume() const noexcept {}
  void Suspend(RoutineState* state, std::coroutine_handle<> h) noexcept;
};

inline WaitAwaiter Wait(double seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
inline WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }

// The scheduler that the frame loop drives.
namespace Routines {
enum class Phase { Update, EndOfFrame };
// Starts a routine: it runs at once up to its first wait.
std::shared_ptr<RoutineState> Start(Routine routine);
// Ends a routine; safe to call from inside it (it ends when it next suspends).
void Stop(const std::shared_ptr<RoutineState>& state);
// Resumes every routine whose wait is over in this phase.
void Tick(Phase phase);
// Number of live routines (tests, benchmarks).
size_t Count();
}  // namespace Routines

}  // namespace engine
