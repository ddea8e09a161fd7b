/*
 * Holds the pointer, key and text state of the current frame in one static State, which the Inject
 * functions write and the getters read. Each frame BeginFrame must come first, then the
 * injections, then the readers. BeginFrame clears what belongs to a single frame; held, position,
 * owner and composition carry over until an injection or Reset changes them.
 */
#include "engine/Input.h"

#include <optional>
#include <set>

namespace engine::Input {
namespace {
struct State {
  bool held = false, down = false, up = false;
  Vector2 position;
  std::optional<PointerId> owner;  // the pointer that is down
  std::vector<PointerEvent> events;
  std::set<KeyCode> keysDown;
  std::string text;
  std::string composition;
  bool shift = false;
};
State& S() {
  static State s;
  return s;
}

// While one pointer is down, the others do not exist.
bool Ignored(PointerId id) { return S().owner && *S().owner != id; }
}  // namespace

bool GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool GetMouseButton(int button) { return button == 0 && S().held; }
bool GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector2 mousePosition() { return S().position; }
// Still 1 on the frame of the release, when `held` is already false.
int touchCount() { return S().held || S().up ? 1 : 0; }
const std::vector<PointerEvent>& PointerEvents() { return S().events; }
bool GetKeyDown(KeyCode key) { return S().keysDown.count(key) > 0; }
const std::string& inputString() { return S().text; }
const std::string& compositionString() { return S().composition; }
bool shiftHeld() { return S().shift; }

// Matches exact lower-case names; anything else gives Unknown.
KeyCode KeyFromName(const std::string& name) {
  if (name == "escape" || name == "back") return KeyCode::Escape;
  if (name == "return" || name == "enter") return KeyCode::Return;
  if (name == "space") return KeyCode::Space;
  if (name == "backspace") return KeyCode::Backspace;
  if (name == "delete") return KeyCode::Delete;
  if (name == "left") return KeyCode::LeftArrow;
  if (name == "right") return KeyCode::RightArrow;
  if (name == "home") return KeyCode::Home;
  if (name == "end") return KeyCode::End;
  if (name == "select-all") return KeyCode::SelectAll;
  if (name == "copy") return KeyCode::Copy;
  if (name == "cut") return KeyCode::Cut;
  if (name == "paste") return KeyCode::Paste;
  return KeyCode::Unknown;
}

void BeginFrame() {
  auto& s = S();
  s.down = s.up = false;
  s.events.clear();
  s.keysDown.clear();
  s.text.clear();
  s.shift = false;
}

void InjectPointerDown(Vector2 world, PointerId id) {
  auto& s = S();
  if (s.owner) return;  // a second finger, or a press without a release in between
  s.owner = id;
  s.position = world;
  s.held = true;
  s.down = true;
  s.events.push_back({PointerPhase::Down, world});
}

// With no pointer down, any id may move the position, as a hovering mouse does.
void InjectPointerMove(Vector2 world, PointerId id) {
  if (Ignored(id)) return;
  S().position = world;
}

// Only the owner can release. A press and release within one frame leave `down` and `up` both true
// and `held` false.
void InjectPointerUp(Vector2 world, PointerId id) {
  auto& s = S();
  if (!s.owner || *s.owner != id) return;
  s.owner.reset();
  s.position = world;
  s.up = true;
  s.held = false;
  s.events.push_back({PointerPhase::Up, world});
}

void InjectKeyDown(KeyCode key, bool shift) {
  S().keysDown.insert(key);
  // One key pressed with shift marks the whole frame as shifted, for its other keys too.
  S().shift |= shift;
}
void InjectText(const std::string& text) {
  S().text += text;
  S().composition.clear();
}
void InjectComposition(const std::string& text) { S().composition = text; }

// Also forgets the owner, so the later release of a finger still down is ignored.
void Reset() { S() = State{}; }

}  // namespace engine::Input
