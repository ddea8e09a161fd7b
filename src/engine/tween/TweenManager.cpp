/*
 * Keeps tweens in two lists and steps them once per Update. Creation puts a tween in m_pending;
 * the next Update moves it to m_active, unless a sequence has taken it by then, and advances it
 * with the scaled or unscaled delta. Killing only marks a tween, and its entry stays until Compact
 * runs at the end of an Update. That keeps m_active still while callbacks run, so they may create
 * and kill tweens freely. Kill and query calls scan both lists and pass over nested tweens.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine::tween {

TweenManager& TweenManager::Instance() {
  // Never destroyed: objects torn down at exit may still kill their tweens.
  static TweenManager* manager = new TweenManager;
  return *manager;
}

TweenManager::TweenManager() = default;

// Dropping the lists is not enough: a callback that captured a handle to its own tween would keep
// that tween allocated, so the captures are released first.
TweenManager::~TweenManager() {
  for (auto& t : m_active) t->Release();
  for (auto& t : m_pending) t->Release();
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return {};
  // Add a tween once only. Duplicates are not detected, and two entries would advance it twice per
  // Update.
  m_pending.push_back(tween);
  return TweenHandle(std::move(tween));
}

TweenHandle TweenManager::Number(float from, float to, float duration,
                                 std::function<void(float)> onValue) {
  // The getter always returns `from`, so the start value does not depend on anything the setter
  // did.
  return To([from] { return from; },
            [cb = std::move(onValue)](float v) {
              // Calling an empty std::function throws, so without this test a count with no
              // receiver could not run.
              if (cb) cb(v);
            },
            to, duration);
}

TweenHandle TweenManager::Number(int from, int to, float duration,
                                 std::function<void(int)> onValue) {
  return To([from] { return from; },
            [cb = std::move(onValue)](int v) {
              if (cb) cb(v);
            },
            to, duration);
}

SequenceHandle TweenManager::Sequence() {
  auto sequence = std::make_shared<TweenSequence>();
  // Queued here rather than through Add(), whose TweenHandle result lacks the timeline calls.
  m_pending.push_back(sequence);
  return SequenceHandle(std::move(sequence));
}

TweenHandle TweenManager::DelayedCall(float delay, Callback callback) {
  auto sequence = std::make_shared<TweenSequence>();
  // The wait is an interval on the timeline, not a tween delay: with delay 2 the interval fills 0
  // to 2 s and the callback sits at its end.
  sequence->AppendInterval(delay);
  sequence->AppendCallback(std::move(callback));
  return Add(std::move(sequence));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  // A callback that calls Update() again returns here, so no tween is stepped inside another's
  // step and the lists stay put.
  if (m_updating) return;
  m_updating = true;
  for (auto& t : m_pending) {
    if (t->IsNested()) continue;  // its sequence owns it now
    m_active.push_back(std::move(t));
  }
  m_pending.clear();

  // New tweens go to m_pending meanwhile, so m_active does not move under this loop.
  const size_t count = m_active.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = m_active[i].get();
    // Tested on each pass because a callback of an earlier tween in this same loop may have killed
    // this one or put it in a sequence.
    if (t->IsKilled() || t->IsNested()) continue;
    // Must come before the completion test, so that a finished tween whose target died goes
    // quietly instead of through Kill().
    if (!t->IsAlive()) {
      t->KillQuietly();
      continue;
    }
    if (t->IsComplete()) {
      // With auto-kill off a finished tween stays in the list, ready for Restart() or Rewind().
      if (t->AutoKill()) t->Kill();
      continue;
    }
    if (!t->IsPlaying()) continue;
    t->Advance(t->IsIndependentUpdate() ? unscaledDelta : scaledDelta);
    // Advance() runs callbacks that may already have killed the tween, hence the fresh test.
    if (!t->IsKilled() && t->IsComplete() && t->AutoKill()) t->Kill();
  }
  Compact();
  m_updating = false;
}

void TweenManager::Compact() {
  std::erase_if(m_active, [](const std::shared_ptr<Tween>& t) {
    // Dropped without Release(): the sequence still needs its callbacks and accessors.
    if (t->IsNested()) return true;
    // A busy tween is still inside its own callback, for example when Complete() fired one that
    // called Update(). Releasing it would destroy the function being run, so it waits for a later
    // pass.
    if (!t->IsKilled() || t->IsBusy()) return false;
    t->Release();
    return true;
  });
  if (m_resetStorage) {
    m_resetStorage = false;
    m_active.shrink_to_fit();
    m_pending.shrink_to_fit();
  }
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
  // Only tweens that existed at the call; callbacks may add more meanwhile.
  int killed = 0;
  const size_t active = m_active.size();
  const size_t pending = m_pending.size();
  for (int list = 0; list < 2; ++list) {
    auto& tweens = list == 0 ? m_active : m_pending;
    const size_t count = list == 0 ? active : pending;
    for (size_t i = 0; i < count && i < tweens.size(); ++i) {
      // This copy keeps the tween alive while its callbacks run, and stays valid when a callback
      // adds a tween and m_pending reallocates.
      std::shared_ptr<Tween> t = tweens[i];
      if (t->IsKilled() || t->IsNested() || !match(*t)) continue;
      // A dead target overrides `complete`: nothing is set or fired, yet the tween still counts as
      // killed.
      if (!t->IsAlive()) {
        t->KillQuietly();
      } else {
        t->Kill(complete);
      }
      ++killed;
    }
  }
  return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
  // The view is compared between callbacks, so the text behind `id` must outlive the whole call.
  return KillWhere([id](const Tween& t) { return t.HasId(id); }, complete);
}

int TweenManager::Kill(int id, bool complete) {
  return KillWhere([id](const Tween& t) { return t.HasId(id); }, complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
  // Target() is null for tweens that never got one, so a null key would match all of those.
  if (!target) return 0;
  return KillWhere([target](const Tween& t) { return t.Target() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

void TweenManager::Clear() {
  for (auto& t : m_active) t->KillQuietly();
  for (auto& t : m_pending) t->KillQuietly();
  m_resetStorage = true;
  // Storage is given back at the next step, never under a running callback.
}

template <class Match>
bool TweenManager::AnyWhere(Match match, bool playingOnly) const {
  for (const auto* tweens : {&m_active, &m_pending}) {
    for (const auto& t : *tweens) {
      // A finished tween kept by auto-kill off does not count as tweening; a paused one does,
      // unless playingOnly is set.
      if (t->IsKilled() || t->IsNested() || t->IsComplete() || !match(*t)) continue;
      if (playingOnly && !t->IsPlaying()) continue;
      return true;
    }
  }
  return false;
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const {
  return AnyWhere([id](const Tween& t) { return t.HasId(id); }, playingOnly);
}

bool TweenManager::IsTweening(int id, bool playingOnly) const {
  return AnyWhere([id](const Tween& t) { return t.HasId(id); }, playingOnly);
}

bool TweenManager::IsTweeningTarget(const void* target, bool playingOnly) const {
  if (!target) return false;
  return AnyWhere([target](const Tween& t) { return t.Target() == target; }, playingOnly);
}

// Unlike IsTweening, this includes finished tweens that were not killed. A sequence holding three
// tweens counts as 1.
int TweenManager::ActiveCount() const {
  int n = 0;
  for (const auto* tweens : {&m_active, &m_pending})
    for (const auto& t : *tweens)
      if (!t->IsKilled() && !t->IsNested()) ++n;
  return n;
}

}  // namespace engine::tween
