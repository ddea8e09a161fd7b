#pragma once
// Fades every graphic on its object and under it to one alpha (on the game clock).
#include "engine/Object.h"

class ParticleSystemFade : public engine::Component {
 public:
  void FadeOut(float endValue, float time);
};
