#pragma once
// A scroll view whose flick glides longer: slow braking (0.8) after a drag, for a time that grows
// with the dragged distance (half a second per screen) or 0.8 s after a fast flick, then the
// ordinary braking (0.135).
#include "engine/ScrollRect.h"

class ScrollRectEx : public engine::ScrollRect {
 public:
  float BigenDragPos = 0;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void RestScrollDecelerationRate() { decelerationRate = 0.135f; }

 private:
  engine::Routine ResetAfter(float seconds);
  engine::RoutineHandle m_Pending;
};
