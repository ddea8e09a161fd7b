/*
 * Turns the engine's event interfaces into assignable callbacks, so an owner can react to input
 * without writing a component of its own. Get finds or adds the listener, the owner fills in the
 * fields it needs, and each handler passes its event to the matching field through Fire.
 */
#pragma once
// Forwards the raw pointer events of any object to callbacks set by its owner.
#include <functional>

#include "engine/Events.h"
#include "engine/Object.h"

class TouchEventListener : public engine::Component,
                           public engine::IPointerClickHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler,
                           public engine::IPointerUpHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler,
                           public engine::ISelectHandler,
                           public engine::IUpdateSelectedHandler,
                           public engine::IMoveHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject*)>;
  using DragDelegate = std::function<void(engine::GameObject*, engine::PointerEventData&)>;

  // A field holds one callback: assigning again replaces the earlier one, and while it is empty
  // its event has no effect.
  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  // A press selects the object; while selected it hears every frame and the arrow keys.
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;
  // Drag callbacks also receive the event data by reference, so they can read the pointer's
  // position; the plain ones get just the object.
  DragDelegate onDragBengin;
  DragDelegate onDrag;
  DragDelegate onDragEnd;
  // Reports that a move happened but not its direction, as the axis data is dropped.
  VoidDelegate onMove;

  // The listener on `go`, added when there is none.
  static TouchEventListener* Get(engine::GameObject* go);

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnSelect() override;
  void OnUpdateSelected() override;
  void OnMove(engine::AxisEventData& e) override;

 private:
  void Fire(const VoidDelegate& callback);
  void Fire(const DragDelegate& callback, engine::PointerEventData& e);
};
