#pragma once
// Sizes its object to a fixed width-to-height ratio against its parent's rectangle: inside it
// (FitInParent) or covering it, the overflow cropped by whatever clips the parent (EnvelopeParent).
// Where the object sits follows its own anchors and pivot, so a bottom pivot keeps the bottom
// edge in view.
#include "engine/Object.h"

namespace engine {

class RatioFitter : public Component {
 public:
  enum class AspectMode { FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::EnvelopeParent;
  float aspectRatio = 1080.0f / 1920.0f;

  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }
  // Places the object now (also before the first frame).
  void Apply();
};

}  // namespace engine
