/*
 * Each engine event lands in a one-line handler that hands the matching field to one of two Fire
 * overloads: the plain one passes just the object, the drag one adds the event data.
 */
#include "widgets/TouchEventListener.h"

using namespace engine;

TouchEventListener* TouchEventListener::Get(GameObject* go) {
  if (!go) return nullptr;
  auto* listener = go->GetComponent<TouchEventListener>();
  // Repeated calls reuse the listener already there, so users of one object share its callback
  // fields.
  return listener ? listener : go->AddComponent<TouchEventListener>();
}

void TouchEventListener::Fire(const VoidDelegate& callback) {
  // Calling an empty std::function throws, so an unset callback is skipped.
  if (callback) callback(gameObject());
}

void TouchEventListener::Fire(const DragDelegate& callback, PointerEventData& e) {
  if (callback) callback(gameObject(), e);
}

void TouchEventListener::OnPointerClick(PointerEventData&) { Fire(onClick); }
void TouchEventListener::OnPointerDown(PointerEventData&) { Fire(onDown); }
void TouchEventListener::OnPointerEnter(PointerEventData&) { Fire(onEnter); }
void TouchEventListener::OnPointerExit(PointerEventData&) { Fire(onExit); }
void TouchEventListener::OnPointerUp(PointerEventData&) { Fire(onUp); }
void TouchEventListener::OnBeginDrag(PointerEventData& e) { Fire(onDragBengin, e); }
void TouchEventListener::OnDrag(PointerEventData& e) { Fire(onDrag, e); }
void TouchEventListener::OnEndDrag(PointerEventData& e) { Fire(onDragEnd, e); }
void TouchEventListener::OnSelect() { Fire(onSelect); }
void TouchEventListener::OnUpdateSelected() { Fire(onUpdateSelect); }
void TouchEventListener::OnMove(engine::AxisEventData&) { Fire(onMove); }
