/*
 * Moves a content object within its view by drag, glide or a normalized position. These paths meet
 * in SetContentPosition, which clamps to the scroll range and reports real changes. Drag events
 * place the content, while LateUpdate measures its speed during the drag and uses that speed for
 * the glide after release.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

// How far the content can travel on each axis: a view 100 high over content 300 high gives 200,
// and content smaller than the view gives 0.
Vector2 ScrollRect::ScrollRange() const {
  if (!content) return {0, 0};
  const Vector2 view = gameObject()->Size(), size = content->Size();
  return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

// An axis that is switched off keeps its present position whatever is asked. Content must be set,
// so callers check it first.
Vector2 ScrollRect::ClampPosition(Vector2 p) const {
  const Vector2 range = ScrollRange();
  // Left edge at x 0 moving left (negative); top edge at y 0 moving up (positive).
  p.x = horizontal ? std::clamp(p.x, -range.x, 0.0f) : content->rect().anchoredPosition.x;
  p.y = vertical ? std::clamp(p.y, 0.0f, range.y) : content->rect().anchoredPosition.y;
  return p;
}

// Vertically 1 is the top and 0 the bottom: with a range of 200, a y of 50 gives 0.75. An axis
// with no range reports its start, 0 for x and 1 for y.
Vector2 ScrollRect::normalizedPosition() const {
  if (!content) return {0, 1};
  const Vector2 range = ScrollRange(), p = content->rect().anchoredPosition;
  return {range.x > 0 ? -p.x / range.x : 0.0f, range.y > 0 ? 1 - p.y / range.y : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  if (!content) return;
  const Vector2 range = ScrollRange();
  SetContentPosition({-std::clamp(value.x, 0.0f, 1.0f) * range.x, (1 - std::clamp(value.y, 0.0f, 1.0f)) * range.y});
}

void ScrollRect::SetContentPosition(Vector2 position) {
  if (!content) return;
  const Vector2 clamped = ClampPosition(position);
  // Pushing against an edge changes nothing after the clamp, so listeners are not called.
  if (clamped == content->rect().anchoredPosition) return;
  content->rect().anchoredPosition = clamped;
  if (onValueChanged) onValueChanged(normalizedPosition());
}

Vector2 ScrollRect::ContentPosition() const { return content ? content->rect().anchoredPosition : Vector2{0, 0}; }

// A finger on a gliding list stops it, as on a phone.
void ScrollRect::OnPointerDown(PointerEventData&) {
  if (inputEnabled) StopMovement();
}

// Unlike OnEndDrag, this also drops the velocity, so no glide follows.
void ScrollRect::CancelDrag() {
  m_Dragging = false;
  m_Velocity = {0, 0};
}

void ScrollRect::OnDisable() { CancelDrag(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!inputEnabled || !content) return;
  m_Dragging = true;
  m_Velocity = {0, 0};
  m_PointerStart = e.position;
  m_ContentStart = m_PrevPosition = content->rect().anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!m_Dragging || !inputEnabled || !content) return;
  // Measured from where the drag began, not from the last event. With a range of 200, a pull from
  // 0 to 250 stops at 200, and the content moves back only once the pointer has returned past 200.
  const Vector2 delta = e.position - m_PointerStart;
  SetContentPosition(m_ContentStart + Vector2{horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f});
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Dragging = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Unscaled time keeps the glide independent of the game's time scale.
  const float dt = Time::unscaledDeltaTime();
  const Vector2 now = content->rect().anchoredPosition;
  if (m_Dragging) {
    // The glide after release starts at the speed of the last frames of the drag.
    if (dt > 0) m_Velocity = Vector2::Lerp(m_Velocity, (now - m_PrevPosition) / dt, std::min(1.0f, dt * 10));
  } else if (inertia && (m_Velocity.x != 0 || m_Velocity.y != 0)) {
    // The rate is the share of speed left after one second, whatever the frame rate: at 0.25, half
    // a second leaves half.
    m_Velocity = m_Velocity * std::pow(decelerationRate, dt);
    // Decay alone would only creep towards zero, so slow glides are cut off.
    if (m_Velocity.Length() < 1) m_Velocity = {0, 0};
    const Vector2 target = now + m_Velocity * dt;
    SetContentPosition(target);
    // Stopped by an edge: the rest of the glide is lost.
    const Vector2 reached = content->rect().anchoredPosition;
    if (reached.x != target.x) m_Velocity.x = 0;
    if (reached.y != target.y) m_Velocity.y = 0;
  } else {
    m_Velocity = {0, 0};
  }
  // Taken after any glide step, so the next frame's difference holds only movement made since.
  m_PrevPosition = content->rect().anchoredPosition;
}

}  // namespace engine
