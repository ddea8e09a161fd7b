#pragma once
// Who gets the pointer and the back key: handlers stacked by layer, offered each event top first
// until one takes it. A full-screen ad stands above the open panels and dialogs, and the scene's
// own handlers get only what nothing above them took.
#include "engine/Input.h"
#include "engine/Object.h"

namespace engine {

// Panel is the panel manager's, for its panels and dialogs alike (the most recent is on top).
enum class InputLayer { Scene = 0, Panel = 1, FullScreen = 2 };

class InputHandler {
 public:
  virtual ~InputHandler();
  // Return true to take the event: nothing under this handler sees it.
  virtual bool OnPointer(const PointerEvent& /*event*/) { return false; }
  virtual bool OnBack() { return false; }
};

namespace InputStack {

// On top of its layer (above what was pushed there before); pushing again moves it to the top.
void Push(InputHandler* handler, InputLayer layer);
void Remove(InputHandler* handler);
bool Contains(const InputHandler* handler);

// Frame loop only: offers this frame's pointer events and the back key.
void Dispatch();

}  // namespace InputStack

// A component that is on the input stack while it is enabled in an active object.
class InputComponent : public Component, public InputHandler {
 public:
  explicit InputComponent(InputLayer layer = InputLayer::Scene) : m_layer(layer) {}
  void OnEnable() override { InputStack::Push(this, m_layer); }
  void OnDisable() override { InputStack::Remove(this); }

 private:
  InputLayer m_layer;
};

}  // namespace engine
