#pragma once
// Pointer and key state for the current frame, fed by SDL events or by automation.
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;

enum class KeyCode { Escape, Return, Space, Backspace, Unknown };

namespace Input {

// Primary pointer (mouse button 0 or the first touch), in world reference units.
bool GetMouseButtonDown(int button = 0);  // went down this frame
bool GetMouseButton(int button = 0);      // is held
bool GetMouseButtonUp(int button = 0);    // went up this frame
Vector2 mousePosition();
int touchCount();
bool GetKeyDown(KeyCode key);
KeyCode KeyFromName(const std::string& name);
// Text typed this frame (UTF-8), for text inputs.
const std::string& inputString();

// A full-screen overlay (an advertisement) takes the pointer from the game underneath, as a
// phone's native view would: while its object is alive and active, PointerCaptured() is true.
// Buttons on the overlay still get their events.
void CapturePointer(GameObject* owner);
bool PointerCaptured();

// Frame loop and automation only.
void BeginFrame();  // clears the "this frame" edges
void InjectPointerDown(Vector2 world);
void InjectPointerMove(Vector2 world);
void InjectPointerUp(Vector2 world);
void InjectKeyDown(KeyCode key);
void InjectText(const std::string& text);
void Reset();

}  // namespace Input
}  // namespace engine
