#pragma once
// A scroll view: drags move `content` inside this object's rectangle (clip it with a RectMask),
// clamped to the content's edges, and a flick keeps gliding and slows down. The content is
// anchored and pivoted at its top-left corner; scrolling down a vertical list raises its y.
#include <functional>

#include "engine/Events.h"
#include "engine/Object.h"

namespace engine {

class ScrollRect : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler {
 public:
  GameObject* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Share of the velocity kept after one second of gliding.
  float decelerationRate = 0.135f;
  // Called with the normalised position whenever the content moves.
  std::function<void(Vector2)> onValueChanged;
  // Drags are ignored while false (a scripted glide owns the content).
  bool inputEnabled = true;

  Vector2 velocity() const { return m_Velocity; }
  void SetVelocity(Vector2 v) { m_Velocity = v; }
  void StopMovement() { m_Velocity = {0, 0}; }
  bool dragging() const { return m_Dragging; }

  // 0..1 each way: x 0 at the left edge, y 1 at the top (as list views count).
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  // How far the content can move each way.
  Vector2 ScrollRange() const;
  // Moves the content to an anchored position (clamped) and reports it.
  void SetContentPosition(Vector2 position);
  Vector2 ContentPosition() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  Vector2 ClampPosition(Vector2 position) const;
  // Ends a drag in progress as if the finger had lifted (a page that turns the drag sideways).
  void CancelDrag();

  Vector2 m_Velocity{0, 0};
  bool m_Dragging = false;
  Vector2 m_PointerStart{0, 0};
  Vector2 m_ContentStart{0, 0};
  Vector2 m_PrevPosition{0, 0};
};

}  // namespace engine
