/*
 * Runs a tween's clock and lifecycle. Advance (by a frame's delta) and MoveTo (to an absolute
 * time) both reduce time to a loop index and a position, then go through MoveToLoop, which renders
 * and fires callbacks. RenderAt applies looping and easing before handing the result to Apply. A
 * busy count on the root tween makes Advance and most control calls do nothing while a step or
 * callback is under way. After each callback the step checks whether this tween or an ancestor was
 * killed, and stops if so.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {
// A frame that jumps over more loops than this renders and reports only the last ones.
constexpr int kMaxLoopCrossingsPerStep = 64;
}  // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

void Tween::SetEase(Ease ease, float param, float period) {
  m_ease = ease;
  m_easeParam = param;
  m_easePeriod = period;
}

void Tween::SetLoops(int loops, LoopType type) {
  if (m_started || m_parent) return;
  if (loops == 0) loops = 1;
  if (loops < 0) loops = -1;
  // Two copies are kept because Complete cuts an endless m_loops short; Restart and Rewind bring
  // back the one set here.
  m_loops = m_loopsAsSet = loops;
  m_loopType = type;
}

void Tween::SetDelay(float seconds) {
  if (m_started || m_parent) return;
  m_delay = std::max(0.0f, seconds);
}

void Tween::SetId(std::string_view id) {
  m_idKind = IdKind::Text;
  m_textId.assign(id);
}

void Tween::SetId(int id) {
  m_idKind = IdKind::Number;
  m_numberId = id;
}

void Tween::SetTarget(const void* key) { m_targetKey = key; }

void Tween::SetTarget(const void* key, std::weak_ptr<const void> token) {
  m_targetKey = key;
  m_token = std::move(token);
  m_hasToken = true;
}

void Tween::SetTarget(const void* key, std::function<bool()> alive) {
  m_targetKey = key;
  m_alive = std::move(alive);
}

float Tween::FullDuration() const {
  if (m_loops < 0) return std::numeric_limits<float>::infinity();
  return m_duration * static_cast<float>(m_loops);
}

float Tween::Elapsed() const {
  if (m_complete) return FullDuration();
  return static_cast<float>(m_loop) * m_duration + m_position;
}

int Tween::CompletedLoops() const { return m_complete ? m_loops : m_loop; }

// A target with neither a token nor a check counts as alive.
bool Tween::OwnTargetAlive() const {
  if (m_hasToken && m_token.expired()) return false;
  if (m_alive && !m_alive()) return false;
  return true;
}

// A killed ancestor stops its nested tweens too, so the whole parent chain is searched.
bool Tween::Aborted() const {
  for (const Tween* t = this; t; t = t->m_parent)
    if (t->m_killed) return true;
  return false;
}

// The result says whether the tween may carry on, not whether a callback was set; an empty slot
// still returns true for a living tween.
bool Tween::Fire(Callback& slot) {
  if (slot) {
    // Moved out while it runs, so a callback that replaces its own slot cannot destroy itself.
    Callback running = std::move(slot);
    running();
    // Put back only if the slot is still empty, so a replacement installed by the callback
    // survives.
    if (!slot) slot = std::move(running);
  }
  return !Aborted();
}

bool Tween::IsBusy() const {
  const Tween* t = this;
  while (t->m_parent) t = t->m_parent;
  return t->m_busy > 0;
}

Tween* Tween::Root() {
  Tween* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

// ---- control ----

void Tween::Pause() {
  if (!m_parent) m_playing = false;
}

void Tween::Play() {
  if (!m_parent && !m_killed) m_playing = true;
}

void Tween::Restart(bool includeDelay) {
  if (m_killed || m_parent || m_busy) return;
  m_loops = m_loopsAsSet;
  m_delayDone = false;
  // Skipping the delay means treating it as already waited out: the next Advance passes the
  // threshold and keeps its whole delta.
  m_delayElapsed = includeDelay ? 0 : m_delay;
  RewindNested();
  m_playing = true;
}

void Tween::Rewind() {
  if (m_killed || m_parent || m_busy) return;
  m_loops = m_loopsAsSet;
  m_delayDone = false;
  m_delayElapsed = 0;
  RewindNested();
  m_playing = false;
}

void Tween::Complete() {
  if (m_killed || m_parent || m_busy) return;
  if (!m_complete) {
    m_delayDone = true;
    if (m_loops < 0) m_loops = m_loop + 1;  // endless: finish the loop under way
    MoveToLoop(m_loops - 1, m_duration, true);
  }
  if (!m_killed && m_complete && m_autoKill) KillNow(true);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (m_killed || m_parent || m_busy) return;
  // Jumping discards any delay left, and the move is made without firing callbacks.
  m_delayDone = true;
  MoveTo(seconds, false);
  if (andPlay && !m_killed) m_playing = true;
}

void Tween::Kill(bool complete) {
  if (m_killed || m_parent) return;
  if (complete) Complete();
  // Complete may already have killed an auto-kill tween; the check prevents a second OnKill.
  if (!m_killed) KillNow(true);
}

void Tween::KillQuietly() {
  if (!m_killed) KillNow(false);
}

void Tween::KillNow(bool fireOnKill) {
  Tween* root = Root();
  struct Busy {
    Tween* t;
    ~Busy() { --t->m_busy; }
  } busy{root};
  ++root->m_busy;
  // Set before any callback runs, so Aborted already reports true inside them. The busy count
  // drops again in the destructor, whichever way the function ends.
  m_killed = true;
  m_playing = false;
  OnKilled(fireOnKill);
  if (fireOnKill) Fire(m_onKill);
}

// Drops the stored functions and with them whatever their captures keep alive.
void Tween::Release() {
  m_onStart = nullptr;
  m_onUpdate = nullptr;
  m_onStepComplete = nullptr;
  m_onComplete = nullptr;
  m_onKill = nullptr;
  m_alive = nullptr;
}

// ---- timeline ----

void Tween::Advance(float delta) {
  if (m_killed || !m_playing || m_complete || m_parent || m_busy) return;
  float dt = delta * m_timeScale;
  if (!m_delayDone) {
    m_delayElapsed += dt;
    if (m_delayElapsed < m_delay) return;
    // Time beyond the delay goes into the tween: with a delay of 0.5, 0.45 waited and a step of
    // 0.1, the first 0.05 is played at once.
    dt = m_delayElapsed - m_delay;
    m_delayDone = true;
  }
  if (m_duration <= 0) {
    MoveToLoop(0, 0, true);
    return;
  }
  int loop = m_loop;
  float position = m_position + dt;
  if (position >= m_duration) {
    // With duration 1 and five loops, a position of 2.5 in loop 0 passes two loops and lands at
    // 0.5 in loop 2.
    float passed = std::floor(position / m_duration);
    bool finite = m_loops >= 0;
    if (finite && static_cast<float>(loop) + passed >= static_cast<float>(m_loops)) {
      // A finished tween rests at the end of its last loop, not at the start of one past it.
      loop = m_loops - 1;
      position = m_duration;
    } else {
      loop += static_cast<int>(passed);
      position = std::clamp(position - passed * m_duration, 0.0f, m_duration);
      if (finite && loop == m_loops - 1 && position >= m_duration) position = m_duration;
    }
  }
  MoveToLoop(loop, position, true);
}

void Tween::MoveTo(float target, bool fire) {
  if (m_duration <= 0) {
    MoveToLoop(0, 0, fire);
    return;
  }
  target = std::max(0.0f, target);
  if (m_loops >= 0 && target >= FullDuration()) {
    MoveToLoop(m_loops - 1, m_duration, fire);
    return;
  }
  float passed = std::floor(target / m_duration);
  float position = std::clamp(target - passed * m_duration, 0.0f, m_duration);
  MoveToLoop(static_cast<int>(passed), position, fire);
}

void Tween::MoveToLoop(int loop, float position, bool fire) {
  Tween* root = Root();
  struct Busy {
    Tween* t;
    ~Busy() { --t->m_busy; }
  } busy{root};
  ++root->m_busy;

  // Startup waits for the first move, even a silent one. The OnStart callback waits separately for
  // the first move that fires.
  if (!m_started) {
    m_started = true;
    Startup();
  }
  if (fire && !m_startNotified) {
    m_startNotified = true;
    if (!Fire(m_onStart)) return;
  }

  if (m_duration <= 0) {
    // Every loop passes at once.
    m_loop = m_loops > 0 ? m_loops - 1 : 0;
    m_position = 0;
    RenderAt(m_loop, 0, fire);
    if (Aborted()) return;
    if (m_complete) return;
    m_complete = true;
    if (fire && Fire(m_onUpdate) && Fire(m_onStepComplete)) Fire(m_onComplete);
    return;
  }

  const bool atEnd = m_loops >= 0 && loop >= m_loops - 1 && position >= m_duration;
  const bool forward = loop > m_loop || (loop == m_loop && position >= m_position);
  if (forward && fire) {
    int crossings = loop - m_loop;
    // For 100 crossings the counter jumps ahead by 36, and the remaining 64 are rendered and
    // reported one by one.
    if (crossings > kMaxLoopCrossingsPerStep) {
      m_loop += crossings - kMaxLoopCrossingsPerStep;
      crossings = kMaxLoopCrossingsPerStep;
    }
    for (int i = 0; i < crossings; ++i) {
      // Each crossed loop is shown at its end before its callback, so no loop is left half-drawn.
      RenderAt(m_loop, m_duration, true);
      if (Aborted() || !Fire(m_onStepComplete)) return;
      ++m_loop;
      m_position = 0;
      // A yoyo loop begins where the previous one ended, so nothing needs resetting.
      if (m_loopType != LoopType::Yoyo) {
        OnLoopRestart();
        if (Aborted()) return;
      }
    }
  } else if (!forward) {
    // Moving backwards reopens a completed tween, letting it complete again later.
    m_complete = false;
  }
  m_loop = loop;
  m_position = position;
  RenderAt(loop, position, fire && forward);
  if (Aborted()) return;
  if (fire && !Fire(m_onUpdate)) return;
  // Without the m_complete test, moving again to the end would report completion twice.
  if (atEnd && !m_complete) {
    m_complete = true;
    if (fire && Fire(m_onStepComplete)) Fire(m_onComplete);
  }
}

void Tween::RenderAt(int loop, float position, bool fire) {
  float linear = m_duration > 0 ? std::clamp(position / m_duration, 0.0f, 1.0f) : 1.0f;
  // Mirrored before easing, so odd loops retrace the same curve: 0.25 into loop 1 is eased as
  // 0.75.
  if (m_loopType == LoopType::Yoyo && (loop % 2) == 1) linear = 1 - linear;
  float eased = EaseValue(m_ease, linear, m_easeParam, m_easePeriod);
  Apply(m_loopType == LoopType::Incremental ? loop : 0, eased, linear, fire);
}

void Tween::RewindNested() {
  m_loop = 0;
  m_position = 0;
  m_complete = false;
  // A tween that never started has nothing to undo. The started flags are not cleared here, so a
  // restart does not by itself repeat Startup or OnStart.
  if (m_started) ResetToStart();
}

}  // namespace engine::tween
