/*
 * A drag cancels any pending reset and switches to slow braking; its end starts a timed coroutine
 * that restores the ordinary rate.
 */
#include "widgets/ScrollRectEx.h"

#include <cmath>

#include "engine/World.h"

using namespace engine;

void ScrollRectEx::OnBeginDrag(PointerEventData& e) {
  BigenDragPos = vertical ? e.position.y : e.position.x;
  StopCoroutine(m_Pending);
  decelerationRate = 0.8f;
  ScrollRect::OnBeginDrag(e);
}

void ScrollRectEx::OnEndDrag(PointerEventData& e) {
  const float d = (vertical ? e.position.y : e.position.x) - BigenDragPos;
  const Vector2 screen = World::ScreenSize();
  float delay = 0;
  if (vertical) {
    // A slow drag of 400 on a screen 1600 high gives 400 / 1600 * 0.5 = 0.125 s.
    delay = velocity().y > 200 && d < 300 ? 0.8f : std::fabs(d) / screen.y * 0.5f;
  } else {
    delay = velocity().x > 200 ? 0.8f : std::fabs(d) / screen.x * 0.5f;
  }
  m_Pending = StartCoroutine(ResetAfter(delay));
  ScrollRect::OnEndDrag(e);
}

Routine ScrollRectEx::ResetAfter(float seconds) {
  co_await Wait(seconds);
  RestScrollDecelerationRate();
}
