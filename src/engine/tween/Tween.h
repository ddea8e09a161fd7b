#pragma once
// One animation on a timeline: delay, loops, ease, callbacks, target binding and the play state.
// Subclasses say what a point of the timeline looks like (a value, or a sequence of children).
//
// Time model: a loop lasts Duration(); the full timeline (after the delay) lasts
// Duration() x loops. Callbacks fire in this order: OnStart (once, when the delay is over and the
// start values are read), OnUpdate (each step), OnStepComplete (end of each loop), OnComplete,
// OnKill. A tween whose target died is killed silently: no callback runs and nothing is set.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenValues.h"

namespace engine::tween {

enum class LoopType { Restart, Yoyo, Incremental };

using Callback = std::function<void()>;

class TweenSequence;
class TweenManager;

class Tween {
 public:
  Tween();
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- options: set them before the tween starts or joins a sequence ----
  void SetEase(Ease ease, float param = kEaseDefaultParam, float period = 0);
  void SetLoops(int loops, LoopType type);  // -1 = forever, 0 counts as 1
  void SetDelay(float seconds);
  void SetId(std::string_view id);
  void SetId(int id);
  // The target is a key for KillTarget/IsTweeningTarget; a liveness check, when given, is asked
  // before every step.
  void SetTarget(const void* key);
  void SetTarget(const void* key, std::weak_ptr<const void> token);
  void SetTarget(const void* key, std::function<bool()> alive);
  void SetIndependentUpdate(bool independent) { m_independent = independent; }
  void SetAutoKill(bool autoKill) { m_autoKill = autoKill; }
  void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
  void OnStart(Callback cb) { if (!m_killed) m_onStart = std::move(cb); }
  void OnUpdate(Callback cb) { if (!m_killed) m_onUpdate = std::move(cb); }
  void OnStepComplete(Callback cb) { if (!m_killed) m_onStepComplete = std::move(cb); }
  void OnComplete(Callback cb) { if (!m_killed) m_onComplete = std::move(cb); }
  void OnKill(Callback cb) { if (!m_killed) m_onKill = std::move(cb); }

  // Value options; sequences ignore them.
  virtual void SetRelative(bool) {}
  virtual void SetFrom(bool /*relative*/) {}
  virtual void SetFromValue(const Values& /*start*/, bool /*relative*/) {}
  virtual void SetAdditive(bool) {}
  virtual void SetShortestAngle(bool) {}

  // ---- control (no effect on tweens nested in a sequence) ----
  void Pause();
  void Play();
  void Restart(bool includeDelay = true);
  void Rewind();
  // Jumps to the end (of the current loop for endless loops) firing the callbacks passed on the
  // way, then auto-kills. Ignored while the tween's own callbacks run.
  void Complete();
  // Moves to `seconds` of the full timeline (delay excluded) without firing callbacks.
  void Goto(float seconds, bool andPlay = false);
  void Kill(bool complete = false);

  // ---- queries ----
  bool IsKilled() const { return m_killed; }
  bool IsPlaying() const { return m_playing && !m_killed && !m_complete; }
  bool IsComplete() const { return m_complete; }
  bool IsStarted() const { return m_started; }
  bool IsNested() const { return m_parent != nullptr; }
  // True while the tween (or the sequence holding it) is inside one of its own steps/callbacks.
  bool IsBusy() const;
  bool IsIndependentUpdate() const { return m_independent; }
  bool AutoKill() const { return m_autoKill; }
  float Duration() const { return m_duration; }
  float Delay() const { return m_delay; }
  int Loops() const { return m_loops; }
  // Duration x loops; infinity for endless loops.
  float FullDuration() const;
  // Time into the full timeline (delay excluded).
  float Elapsed() const;
  int CompletedLoops() const;
  const void* Target() const { return m_targetKey; }
  bool HasId(std::string_view id) const { return m_idKind == IdKind::Text && m_textId == id; }
  bool HasId(int id) const { return m_idKind == IdKind::Number && m_numberId == id; }
  // False once the bound target (or any nested tween's target) has died.
  virtual bool IsAlive() const { return OwnTargetAlive(); }

  // ---- used by the manager ----
  void Advance(float delta);  // one frame of the manager's clock, before this tween's time scale
  void KillQuietly();         // no callbacks: dead targets, global clear
  // Drops callbacks and accessors, breaking cycles through captured handles.
  virtual void Release();

 protected:
  // Reads the start values; called once, when the tween first leaves its delay.
  virtual void Startup() {}
  // Shows the timeline point of loop `loop` at eased progress `eased` (linear progress `linear`,
  // both already mirrored on the way back of a yoyo). `fire` says whether callbacks may run.
  virtual void Apply(int loop, float eased, float linear, bool fire) = 0;
  // Puts everything back at the start of a loop (sequences rewind their children).
  virtual void ResetToStart() { RenderAt(0, 0, false); }
  virtual void OnLoopRestart() {}

  bool OwnTargetAlive() const;
  // True when this tween or a sequence holding it was killed (stop firing callbacks).
  bool Aborted() const;
  // Runs a callback in a way that survives the callback replacing itself.
  bool Fire(Callback& slot);

  float m_duration = 0;
  Ease m_ease = kDefaultEase;

 private:
  friend class TweenSequence;
  enum class IdKind : uint8_t { None, Text, Number };

  // Moves the timeline (delay excluded) to `target`, forwards firing callbacks when `fire`.
  void MoveTo(float target, bool fire);
  void MoveToLoop(int loop, float position, bool fire);
  void RenderAt(int loop, float position, bool fire);
  void RewindNested();
  Tween* Root();
  void KillNow(bool fireOnKill);

 protected:
  // Sequences pass a kill on to their children.
  virtual void OnKilled(bool /*fireOnKill*/) {}

 private:

  float m_easeParam = kEaseDefaultParam;
  float m_easePeriod = 0;
  int m_loops = 1;
  int m_loopsAsSet = 1;
  LoopType m_loopType = LoopType::Restart;
  float m_delay = 0;
  float m_delayElapsed = 0;
  float m_timeScale = 1;
  int m_loop = 0;          // current loop, from 0
  float m_position = 0;    // seconds into the current loop
  bool m_delayDone = false;
  bool m_started = false;
  bool m_startNotified = false;
  bool m_complete = false;
  bool m_killed = false;
  bool m_playing = true;
  bool m_independent = false;
  bool m_autoKill = true;
  int m_busy = 0;

  IdKind m_idKind = IdKind::None;
  int m_numberId = 0;
  std::string m_textId;

  const void* m_targetKey = nullptr;
  std::weak_ptr<const void> m_token;
  bool m_hasToken = false;
  std::function<bool()> m_alive;

  Tween* m_parent = nullptr;

  Callback m_onStart, m_onUpdate, m_onStepComplete, m_onComplete, m_onKill;
};

}  // namespace engine::tween
