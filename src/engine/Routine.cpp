/*
 * Runs coroutines in steps from the frame loop. Start moves a coroutine's handle into a
 * RoutineState and resumes it; each wait then records in that state which coroutine is suspended
 * and what it waits for, and Tick resumes it once that is due. The scheduler holds weak pointers,
 * so whoever keeps the shared state keeps the routine alive, and dropping the last reference
 * destroys its frames.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

std::vector<std::weak_ptr<RoutineState>>& Live() {
  static std::vector<std::weak_ptr<RoutineState>> live;
  return live;
}

// The old wait is cleared before resuming because the coroutine may record a new one before
// control returns here. The leaf is copied since nesting or finishing a routine rewrites
// state->leaf during the call.
void Resume(const std::shared_ptr<RoutineState>& state) {
  state->wait = WaitKind::None;
  state->predicate = nullptr;
  state->running = true;
  auto leaf = state->leaf;
  leaf.resume();
  state->running = false;
  if (state->root.done()) state->finished = true;
}

// Clocks are sums of frame steps: 30 steps of 1/60 s land a hair under 0.5 s, and a half-second
// wait must not slip a frame because of that.
constexpr double kClockSlack = 1e-6;

// The frame test is strict: a NextFrame wait begun in frame 10 is due from frame 11, even if
// another Update tick came in frame 10.
bool Due(const RoutineState& s, Routines::Phase phase) {
  switch (s.wait) {
    case WaitKind::None:
      return false;
    case WaitKind::NextFrame:
      return phase == Routines::Phase::Update && Time::frameCount() > s.waitFrame;
    case WaitKind::EndOfFrame:
      return phase == Routines::Phase::EndOfFrame;
    case WaitKind::GameSeconds:
      return phase == Routines::Phase::Update && Time::time() + kClockSlack >= s.resumeAt;
    case WaitKind::RealSeconds:
      return phase == Routines::Phase::Update && Time::realtimeSinceStartup() + kClockSlack >= s.resumeAt;
    case WaitKind::Until:
      return phase == Routines::Phase::Update && s.predicate && s.predicate();
  }
  return false;
}

}  // namespace

// Hands control straight to the awaiting routine, which becomes the leaf again. A root has no
// continuation, so control returns to Resume; its frame stays suspended at the end, which is what
// lets root.done() be read there.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto next = h.promise().continuation) {
    h.promise().state->leaf = next;
    return next;
  }
  return std::noop_coroutine();
}

// The exception stops here. The failed routine then reaches its final suspend as if it had
// returned, so a routine awaiting it carries on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("routine failed: {}", e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (m_handle) m_handle.destroy();
    m_handle = o.m_handle;
    o.m_handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

// The nested coroutine was created suspended; returning its handle starts it at once, within the
// same Resume. Sharing the state lets its waits reach the scheduler.
std::coroutine_handle<> Routine::Nest(RoutineState* state, std::coroutine_handle<> awaiting) noexcept {
  m_handle.promise().state = state;
  m_handle.promise().continuation = awaiting;
  state->leaf = m_handle;
  return m_handle;
}

// Destroying the root frame also destroys the Routine objects living in it, and through them the
// frames of nested routines.
RoutineState::~RoutineState() {
  if (root) root.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto s = m_state.lock();
  return s && !s->finished && !s->stopRequested;
}

// An Until whose condition already holds does not suspend. Other waits do, even for zero seconds.
bool WaitAwaiter::await_ready() const noexcept {
  return kind == WaitKind::Until && predicate && predicate();
}

void WaitAwaiter::Suspend(RoutineState* state, std::coroutine_handle<> h) noexcept {
  state->leaf = h;
  state->wait = kind;
  state->waitFrame = Time::frameCount();
  state->predicate = predicate;
  if (kind == WaitKind::GameSeconds) state->resumeAt = Time::time() + seconds;
  if (kind == WaitKind::RealSeconds) state->resumeAt = Time::realtimeSinceStartup() + seconds;
}

namespace Routines {

// A routine without a coroutine gives a state already finished, never listed.
std::shared_ptr<RoutineState> Start(Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->root = routine.Release();
  if (!state->root) {
    state->finished = true;
    return state;
  }
  state->root.promise().state = state.get();
  state->leaf = state->root;
  Live().push_back(state);
  Resume(state);
  return state;
}

// Destroys nothing, since the caller may be running inside the routine. The flag keeps Tick from
// resuming it, and the next Tick drops its entry.
void Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state) return;
  state->stopRequested = true;
  state->wait = WaitKind::None;
}

void Tick(Phase phase) {
  auto& live = Live();
  // Routines started during this tick wait for the next one.
  size_t count = live.size();
  // Indexing is needed because a resumed routine may call Start, which can reallocate the vector.
  // The locked pointer keeps the state alive while its coroutine runs.
  for (size_t i = 0; i < count && i < live.size(); ++i) {
    auto state = live[i].lock();
    if (!state || state->finished || state->stopRequested) continue;
    if (Due(*state, phase)) Resume(state);
  }
  std::erase_if(live, [](const std::weak_ptr<RoutineState>& w) {
    auto s = w.lock();
    return !s || s->finished || s->stopRequested;
  });
}

size_t Count() { return Live().size(); }

}  // namespace Routines
}  // namespace engine
