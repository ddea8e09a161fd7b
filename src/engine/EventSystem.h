#pragma once
// Routes the primary pointer to UI handlers: press, release, click and drag with a threshold.
#include "engine/Events.h"
#include "engine/Object.h"

namespace engine::EventSystem {

// Pixels the pointer must travel before a press becomes a drag.
int pixelDragThreshold();
void SetPixelDragThreshold(int pixels);

// The object under the pointer that would take a press, or null (for "is the pointer over UI").
GameObject* ObjectUnderPointer(Vector2 world);
bool IsPointerOverUi();

// The selected object (the last one pressed that takes selection), or null.
GameObject* currentSelectedGameObject();
void SetSelectedGameObject(GameObject* selected);

// Frame loop only: processes this frame's pointer state.
void Process();
void Reset();

}  // namespace engine::EventSystem
