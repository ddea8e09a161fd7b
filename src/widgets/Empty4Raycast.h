#pragma once
// A graphic that draws nothing but takes taps over its rectangle: an invisible touch target.
#include "engine/Ui.h"

class Empty4Raycast : public engine::Graphic {
 public:
  void Draw(const engine::Affine&, const engine::Rect&, float) override {}

 protected:
  // Nothing to read: it draws the same nothing every frame.
  bool GetDrawInputs(DrawInputs& into) const override {
    into.size = 0;
    into.words = nullptr;
    return true;
  }
};
