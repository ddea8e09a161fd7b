#pragma once
// Runs callbacks later: after a delay, after some frames, or repeatedly at a real-time interval.
// Lives across scene changes, so what a scene scheduled still runs after it is gone.
#include <functional>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/TimerAction.h"
#include "engine/Routine.h"

struct TimeItem {
  float intervalTime = 0;
  int useNum = 0;
  int totalNum = 0;  // 0 or less: without limit
  TimerAction callback;
  double startTime = 0;  // real time of registration or last firing
};

class TimeManager : public MonoSingleton<TimeManager> {
 public:
  // Calls `callback` after `time` seconds of game time.
  engine::RoutineHandle WaitForAction(float time, std::function<void()> callback);
  // Calls `callback` at the end of the `frame`-th frame; with 0 it runs at once.
  engine::RoutineHandle WaitForFrameAction(int frame, std::function<void()> callback);
  void StopCoroutine(engine::RoutineHandle& coroutine);

  void StartTimer(float time, TimerAction callback, int num);
  void Clear(const TimerAction& callback);
  void ClearAll();

  void Update() override;
  size_t TimerCount() const { return items.size(); }

 private:
  engine::Routine DelayRoutine(float time, std::function<void()> callback);
  engine::Routine FrameRoutine(int frame, std::function<void()> callback);

  std::vector<std::unique_ptr<TimeItem>> items;
  std::vector<TimeItem*> m_delete;
};
