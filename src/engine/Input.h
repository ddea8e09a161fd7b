#pragma once
// Pointer and key state for the current frame, fed by SDL events or by automation. One finger
// owns the pointer from its press to its release; other fingers are ignored meanwhile.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Keys the game reads. The editing shortcuts (select all, copy, cut, paste) arrive as keys of their
// own, whatever the platform's chord for them is.
enum class KeyCode {
  Escape, Return, Space, Backspace, Delete, LeftArrow, RightArrow, Home, End,
  SelectAll, Copy, Cut, Paste, Unknown
};

// One frame's pointer, in the order it happened: a press, a frame held (once per frame after the
// press frame while the finger stays down, wherever it is), a release. A press and release in
// one frame arrive as both, press first.
enum class PointerPhase { Down, Held, Up };
struct PointerEvent {
  PointerPhase phase;
  Vector2 position;  // world reference units
};

namespace Input {

// The mouse, or a touch finger's id.
using PointerId = int64_t;
constexpr PointerId kMouse = -1;

// Primary pointer (mouse button 0 or the finger that owns it), in world reference units.
bool GetMouseButtonDown(int button = 0);  // went down this frame
bool GetMouseButton(int button = 0);      // is held
bool GetMouseButtonUp(int button = 0);    // went up this frame
Vector2 mousePosition();
int touchCount();
// This frame's presses and releases in order (the input stack hands them out).
const std::vector<PointerEvent>& PointerEvents();
bool GetKeyDown(KeyCode key);
KeyCode KeyFromName(const std::string& name);
// Whether shift was held with the keys pressed this frame (a selection grows with the caret).
bool shiftHeld();
// Text typed this frame (UTF-8), for text inputs.
const std::string& inputString();
// Text an input method is still composing (shown at the caret, not yet typed); empty when none.
const std::string& compositionString();

// Frame loop and automation only.
void BeginFrame();  // clears the "this frame" edges
void InjectPointerDown(Vector2 world, PointerId id = kMouse);
void InjectPointerMove(Vector2 world, PointerId id = kMouse);
void InjectPointerUp(Vector2 world, PointerId id = kMouse);
void InjectKeyDown(KeyCode key, bool shift = false);
void InjectText(const std::string& text);  // also ends a composition
void InjectComposition(const std::string& text);
void Reset();

}  // namespace Input
}  // namespace engine
