#pragma once
// Matches the canvas scaler beside it to the screen's shape: a screen narrower than the reference
// scales by height (1), an equal or wider one by width (0).
#include "engine/Math.h"
#include "engine/Object.h"

class ScreenAdaptate : public engine::Component {
 public:
  void Start() override { AutoSetAdaptate(); }
  void AutoSetAdaptate();
  static float MatchFor(engine::Vector2 screen, engine::Vector2 reference);
};
