/*
 * Runs delayed callbacks in two ways: coroutines that wait for time or frames, and a list of
 * timers polled by Update. The list owns its items, while m_delete holds raw pointers to those due
 * for removal, which Update erases after its walk. A timer is identified by its callback, compared
 * with SameAs.
 */
#include "core/TimeManager.h"

#include <algorithm>

#include "engine/Time.h"

using engine::Routine;

// The parameters are taken by value so that the coroutine frame holds its own copies across the
// wait.
Routine TimeManager::DelayRoutine(float time, std::function<void()> callback) {
  co_await engine::Wait(time);
  if (callback) callback();
}

Routine TimeManager::FrameRoutine(int frame, std::function<void()> callback) {
  for (int i = 0; i < frame; ++i) co_await engine::EndOfFrame();
  if (callback) callback();
}

engine::RoutineHandle TimeManager::WaitForAction(float time, std::function<void()> callback) {
  return StartCoroutine(DelayRoutine(time, std::move(callback)));
}

engine::RoutineHandle TimeManager::WaitForFrameAction(int frame, std::function<void()> callback) {
  if (frame <= 0) {
    if (callback) callback();
    // The callback has already run here, so the caller gets an empty handle.
    return {};
  }
  return StartCoroutine(FrameRoutine(frame, std::move(callback)));
}

void TimeManager::StopCoroutine(engine::RoutineHandle& coroutine) {
  // The qualified name reaches the base method; unqualified, this method would call itself.
  if (coroutine.Lock()) Component::StopCoroutine(coroutine);
  coroutine.Reset();
}

void TimeManager::StartTimer(float time, TimerAction callback, int num) {
  if (time <= 0 || !callback) return;
  // One timer per callback: a repeated start is ignored and the first interval and count stay.
  for (auto& item : items)
    if (item->callback.SameAs(callback)) return;
  auto item = std::make_unique<TimeItem>();
  item->intervalTime = time;
  item->totalNum = num;
  item->callback = std::move(callback);
  item->startTime = engine::Time::realtimeSinceStartup();
  items.push_back(std::move(item));
}

void TimeManager::Clear(const TimerAction& callback) {
  if (!callback && !callback.target) return;
  for (auto& item : items)
    if (item->callback.SameAs(callback)) {
      // Only marked here, so a callback can call Clear without shifting the items Update is
      // walking.
      m_delete.push_back(item.get());
      return;
    }
}

void TimeManager::ClearAll() {
  // Emptied together with items, as its pointers refer to objects owned there.
  m_delete.clear();
  items.clear();
}

// Real time is a sum of frame steps; without slack a one-second timer at 60 frames a second would
// slip a frame on every firing.
constexpr double kClockSlack = 1e-6;

void TimeManager::Update() {
  // Walk by index: timers added by a callback are visited in this same walk.
  for (size_t i = 0; i < items.size(); ++i) {
    TimeItem* item = items[i].get();
    if (engine::Time::realtimeSinceStartup() - item->startTime + kClockSlack < item->intervalTime) continue;
    TimerAction callback = item->callback;  // the callback may clear every timer
    if (callback) callback();
    // The callback may have emptied or refilled the list, so item is used again only if it still
    // sits at this index.
    if (i >= items.size() || items[i].get() != item) continue;
    // Counting restarts from now, so a late firing is not made up by extra ones.
    item->startTime = engine::Time::realtimeSinceStartup();
    ++item->useNum;
    if (item->totalNum > 0 && item->useNum >= item->totalNum) m_delete.push_back(item);
  }
  // An item listed twice, by Clear and by its count, finds no match the second time.
  for (TimeItem* dead : m_delete)
    std::erase_if(items, [dead](const std::unique_ptr<TimeItem>& p) { return p.get() == dead; });
  m_delete.clear();
}
