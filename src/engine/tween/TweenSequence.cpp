/*
 * Puts child tweens and callbacks on one timeline and drives them from the sequence's own
 * progress. While it is being built, Place and InsertCallback push items and stretch m_duration,
 * until the sequence starts or is killed. Apply then turns eased progress into a time, sorts the
 * items if needed and hands them to Drive, which gives a child its local time. Item::shown keeps
 * the last local time, so an unchanged item is skipped and a reached one can be rewound.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

namespace engine::tween {

TweenSequence::TweenSequence() { m_ease = kDefaultSequenceEase; }

bool TweenSequence::CanAdd(const std::shared_ptr<Tween>& tween) const {
  if (IsStarted() || IsKilled()) return false;
  if (!tween) return true;  // callbacks and intervals
  return tween.get() != this && !tween->IsStarted() && !tween->IsNested() && !tween->IsKilled();
}

bool TweenSequence::Place(float time, const std::shared_ptr<Tween>& tween) {
  if (!CanAdd(tween) || !tween) return false;
  time = std::max(0.0f, time);
  // Comes before FullDuration() is read below, so that the length is taken with a finite loop
  // count.
  if (tween->m_loops < 0) tween->m_loops = tween->m_loopsAsSet = 1;
  Item item;
  item.tween = tween;
  // The delay becomes part of the start and is then cleared on the child, so it isn't waited for
  // twice. Placed at 2 with a delay of 0.5 and a length of 1, the item starts at 2.5 and the
  // sequence lasts at least 3.5.
  item.start = time + tween->Delay();
  item.length = tween->FullDuration();
  tween->m_delay = 0;
  tween->m_delayDone = true;
  tween->m_parent = this;
  m_duration = std::max(m_duration, item.start + item.length);
  m_lastInsert = time;
  m_items.push_back(std::move(item));
  m_sorted = false;
  return true;
}

bool TweenSequence::Append(const std::shared_ptr<Tween>& tween) { return Place(m_duration, tween); }

bool TweenSequence::Join(const std::shared_ptr<Tween>& tween) {
  float at = m_lastInsert;
  bool ok = Place(at, tween);
  if (ok) m_lastInsert = at;
  return ok;
}

bool TweenSequence::Insert(float time, const std::shared_ptr<Tween>& tween) {
  return Place(time, tween);
}

bool TweenSequence::Prepend(const std::shared_ptr<Tween>& tween) {
  if (!CanAdd(tween) || !tween) return false;
  // Measured before Place clears the delay. A delay of 0.5 and a length of 1 push the older items
  // back by 1.5, which is where the new child ends.
  float shift = tween->Delay() + tween->FullDuration();
  if (!PrependInterval(shift)) return false;
  return Place(0, tween);
}

bool TweenSequence::AppendInterval(float seconds) {
  if (!CanAdd(nullptr)) return false;
  m_duration += std::max(0.0f, seconds);
  return true;
}

bool TweenSequence::PrependInterval(float seconds) {
  if (!CanAdd(nullptr)) return false;
  seconds = std::max(0.0f, seconds);
  for (auto& item : m_items) item.start += seconds;
  m_duration += seconds;
  m_lastInsert += seconds;
  return true;
}

bool TweenSequence::InsertCallback(float time, Callback callback) {
  if (!CanAdd(nullptr)) return false;
  Item item;
  item.callback = std::move(callback);
  item.start = std::max(0.0f, time);
  m_duration = std::max(m_duration, item.start);
  m_items.push_back(std::move(item));
  m_sorted = false;
  return true;
}

bool TweenSequence::AppendCallback(Callback callback) {
  return InsertCallback(m_duration, std::move(callback));
}

bool TweenSequence::JoinCallback(Callback callback) {
  return InsertCallback(m_lastInsert, std::move(callback));
}

bool TweenSequence::IsAlive() const {
  if (!OwnTargetAlive()) return false;
  for (const auto& item : m_items)
    if (item.tween && !item.tween->IsAlive()) return false;
  return true;
}

void TweenSequence::Apply(int /*loop*/, float eased, float /*linear*/, bool fire) {
  if (!m_sorted) {
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    m_sorted = true;
  }
  // An overshooting ease can leave 0..1, and the clamp keeps the time on the timeline: with
  // m_duration 2, an eased 1.1 gives 2, not 2.2.
  float time = std::clamp(eased * m_duration, 0.0f, m_duration);
  bool forward = time >= m_lastTime;
  m_lastTime = time;
  if (forward) {
    for (size_t i = 0; i < m_items.size(); ++i) {
      Drive(m_items[i], time, fire);
      if (Aborted()) return;
    }
  } else {
    for (size_t i = m_items.size(); i-- > 0;) {
      // Passing false here keeps callbacks silent while time runs backwards.
      Drive(m_items[i], time, false);
      if (Aborted()) return;
    }
  }
}

void TweenSequence::Drive(Item& item, float time, bool fire) {
  float local = time - item.start;
  if (local < 0) {
    if (item.shown >= 0) {
      item.shown = -1;
      if (item.tween && item.tween->IsAlive()) item.tween->RewindNested();
    }
    return;
  }
  // A callback has length 0, so once reached its local time stays 0. It therefore gets one chance
  // to fire, and no other until a rewind sets shown back to -1.
  local = std::min(local, item.length);
  if (local == item.shown) return;
  item.shown = local;
  if (!item.tween) {
    if (fire) Fire(item.callback);
    return;
  }
  // A dead child is never touched; the manager kills the whole sequence before its next step.
  if (!item.tween->IsAlive()) return;
  item.tween->MoveTo(local, fire);
}

void TweenSequence::ResetToStart() {
  m_lastTime = 0;
  // Backwards, so the earliest child writes last. If one child moves x from 0 to 1 and the next
  // from 1 to 5, x is set to 1 and then to 0.
  for (size_t i = m_items.size(); i-- > 0;) {
    Item& item = m_items[i];
    if (item.shown < 0) continue;
    item.shown = -1;
    if (item.tween && item.tween->IsAlive()) item.tween->RewindNested();
  }
}

void TweenSequence::OnKilled(bool fireOnKill) {
  for (auto& item : m_items)
    if (item.tween && !item.tween->m_killed) item.tween->KillNow(fireOnKill);
}

void TweenSequence::Release() {
  Tween::Release();
  for (auto& item : m_items)
    if (item.tween) item.tween->Release();
  m_items.clear();
}

}  // namespace engine::tween
