#include "engine/RatioFitter.h"

#include <algorithm>

namespace engine {

void RatioFitter::Apply() {
  GameObject* parent = gameObject()->parent();
  if (!parent || aspectRatio <= 0) return;
  const Vector2 room = parent->Size();
  if (room.x <= 0 || room.y <= 0) return;
  const bool wider = room.x / room.y > aspectRatio;
  // Covering takes the larger of the two fits, fitting the smaller.
  const bool byWidth = aspectMode == AspectMode::EnvelopeParent ? wider : !wider;
  const Vector2 size = byWidth ? Vector2{room.x, room.x / aspectRatio} : Vector2{room.y * aspectRatio, room.y};
  RectTransform& r = gameObject()->rect();
  // A point anchor: the size is the whole rectangle.
  r.anchorMax = r.anchorMin;
  r.sizeDelta = size;
}

}  // namespace engine
