#pragma once
// An on-screen frame counter: once a second "frame rate: N" in its text.
#include <string>

#include "engine/Ui.h"

class FrameRateShow : public engine::Component {
 public:
  std::string label;
  int count = 0;
  engine::Text* text = nullptr;

  void Start() override;
  // Builds the counter in a corner of its own canvas above everything.
  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  engine::Routine Count();
};
