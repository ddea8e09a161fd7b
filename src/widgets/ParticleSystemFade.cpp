/*
 * Starts a separate alpha tween on each Graphic found, all with the same end value and duration.
 */
#include "widgets/ParticleSystemFade.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

void ParticleSystemFade::FadeOut(float endValue, float time) {
  std::vector<engine::Graphic*> graphics;
  gameObject()->GetComponentsInChildren(graphics, false);
  for (engine::Graphic* g : graphics) {
    engine::DOFade(g, endValue, time);
    engine::Log::Info("1111");
  }
}
