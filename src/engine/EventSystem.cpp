/*
 * Turns the mouse pointer and the arrow keys into calls on the handlers of UI objects. Process
 * looks up what lies under the pointer and climbs to the nearest object with a fitting handler. A
 * press fixes the targets for the click and the drag, which later calls use until the release.
 * Each call ends with the selected object, which gets its update and any arrow move. Targets are
 * kept as Refs between calls, since an object may be gone before the release.
 */
#include "engine/EventSystem.h"

#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine::EventSystem {
namespace {

struct State {
  int dragThreshold = 10;
  Ref<GameObject> pressed;     // handler object that took the press
  Ref<GameObject> dragTarget;  // handler object that takes drags
  Ref<GameObject> hovered;
  Ref<GameObject> selected;
  PointerEventData data;
  // Refilled by each TopHit; read it only right after the test.
  std::vector<Graphic*> hits;
};

State& S() {
  static State s;
  return s;
}

// Starts with the object itself. A disabled handler is passed over, so a press on a label inside a
// button finds the button.
template <typename Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o; o = o->parent())
    for (auto& c : o->components())
      if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}

template <typename Handler, typename Fn>
void Send(GameObject* target, Fn fn) {
  if (!target) return;
  // A handler may destroy its own object; the rest of the list is then not touched.
  Ref<GameObject> alive(target);
  // Copy: a handler may add or remove components.
  std::vector<Component*> list;
  for (auto& c : target->components()) list.push_back(c.get());
  for (auto* c : list) {
    if (!alive) return;
    // Tested right before the call, since an earlier handler may have disabled this one.
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
  }
}

GameObject* TopHit(Vector2 world) {
  auto& s = S();
  UiRenderer::HitTest(world, s.hits);
  return s.hits.empty() ? nullptr : s.hits.front()->gameObject();
}

}  // namespace

int pixelDragThreshold() { return S().dragThreshold; }
void SetPixelDragThreshold(int pixels) { S().dragThreshold = pixels; }

GameObject* ObjectUnderPointer(Vector2 world) { return TopHit(world); }
bool IsPointerOverUi() { return TopHit(Input::mousePosition()) != nullptr; }

GameObject* currentSelectedGameObject() { return S().selected.Get(); }

void SetSelectedGameObject(GameObject* selected) {
  auto& s = S();
  if (s.selected.Get() == selected) return;
  // Runs while `selected` is still the old object; the new one is stored before its OnSelect.
  if (GameObject* old = s.selected.Get()) Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  s.selected = Ref<GameObject>(selected);
  if (selected) Send<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void ProcessSelected();

void Process() {
  auto& s = S();
  Vector2 position = Input::mousePosition();
  s.data.delta = position - s.data.position;
  s.data.position = position;

  if (Input::GetMouseButtonDown()) {
    GameObject* hit = TopHit(position);
    s.data = PointerEventData{};
    s.data.position = s.data.pressPosition = position;
    // Looked up separately: in a button inside a scrolling list, the click can go to the button
    // and the drag to the list.
    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    GameObject* dragTarget = FindHandler<IDragHandler>(hit);
    s.pressed = Ref<GameObject>(clickTarget ? clickTarget : downTarget);
    s.dragTarget = Ref<GameObject>(dragTarget);
    s.data.pointerPress = s.pressed.Get();
    Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
    // A press on nothing selectable clears the selection.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
  }

  // Skips the frame of the press, so a drag starts on a later one.
  if (Input::GetMouseButton() && !Input::GetMouseButtonDown()) {
    if (!s.data.dragging && s.dragTarget) {
      // World units to pixels: at scale 2, a move of 5 units reaches a threshold of 10.
      float pixels = Vector2::Distance(position, s.data.pressPosition) * Render::Scale();
      if (pixels >= s.dragThreshold) {
        s.data.dragging = true;
        Send<IBeginDragHandler>(s.dragTarget.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
      }
    }
    if (s.data.dragging && s.dragTarget)
      Send<IDragHandler>(s.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(s.data); });
  }

  if (Input::GetMouseButtonUp()) {
    GameObject* hit = TopHit(position);
    // The pressed object gets the release wherever the pointer is by then.
    GameObject* upTarget = s.pressed ? s.pressed.Get() : FindHandler<IPointerUpHandler>(hit);
    Send<IPointerUpHandler>(upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
    // A click needs the release over the pressed object and no drag in between.
    if (s.pressed && !s.data.dragging && FindHandler<IPointerClickHandler>(hit) == s.pressed.Get())
      Send<IPointerClickHandler>(s.pressed.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
    if (s.data.dragging && s.dragTarget)
      Send<IEndDragHandler>(s.dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
    s.pressed = nullptr;
    s.dragTarget = nullptr;
    // Cleared last: the click and end-of-drag tests above still need it.
    s.data.dragging = false;
  }
  ProcessSelected();
}

void ProcessSelected() {
  GameObject* selected = S().selected.Get();
  // An inactive object stays selected but gets nothing.
  if (!selected || !selected->activeInHierarchy()) return;
  Send<IUpdateSelectedHandler>(selected, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
  AxisEventData move;
  if (Input::GetKeyDown(KeyCode::LeftArrow)) move.moveDir = MoveDirection::Left;
  if (Input::GetKeyDown(KeyCode::RightArrow)) move.moveDir = MoveDirection::Right;
  if (move.moveDir != MoveDirection::None) Send<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(move); });
}

// Also restores the default drag threshold, and drops the selection without OnDeselect.
void Reset() { S() = State{}; }

}  // namespace engine::EventSystem
