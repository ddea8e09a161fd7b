#include "engine/Input.h"

#include <set>

#include "engine/Object.h"

namespace engine::Input {
namespace {
struct State {
  bool held = false, down = false, up = false;
  Vector2 position;
  std::set<KeyCode> keysDown;
  std::string text;
  Ref<GameObject> captor;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

bool GetMouseButtonDown(int button) { return button == 0 && S().down; }
bool GetMouseButton(int button) { return button == 0 && S().held; }
bool GetMouseButtonUp(int button) { return button == 0 && S().up; }
Vector2 mousePosition() { return S().position; }
int touchCount() { return S().held || S().up ? 1 : 0; }
bool GetKeyDown(KeyCode key) { return S().keysDown.count(key) > 0; }
const std::string& inputString() { return S().text; }

KeyCode KeyFromName(const std::string& name) {
  if (name == "escape" || name == "back") return KeyCode::Escape;
  if (name == "return" || name == "enter") return KeyCode::Return;
  if (name == "space") return KeyCode::Space;
  if (name == "backspace") return KeyCode::Backspace;
  return KeyCode::Unknown;
}

void BeginFrame() {
  auto& s = S();
  s.down = s.up = false;
  s.keysDown.clear();
  s.text.clear();
}

void InjectPointerDown(Vector2 world) {
  auto& s = S();
  s.position = world;
  s.held = true;
  s.down = true;
}

void InjectPointerMove(Vector2 world) { S().position = world; }

void InjectPointerUp(Vector2 world) {
  auto& s = S();
  s.position = world;
  if (s.held) s.up = true;
  s.held = false;
}

void InjectKeyDown(KeyCode key) { S().keysDown.insert(key); }
void InjectText(const std::string& text) { S().text += text; }
void CapturePointer(GameObject* owner) { S().captor = Ref<GameObject>(owner); }
bool PointerCaptured() {
  GameObject* captor = S().captor.Get();
  return captor && captor->activeInHierarchy();
}

void Reset() { S() = State{}; }

}  // namespace engine::Input
