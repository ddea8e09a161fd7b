#pragma once
// Relays the end of an effect on its object: its particles stopping or its animation ending.
#include <functional>

#include "engine/Object.h"

class EffectAniEvent : public engine::Component {
 public:
  std::function<void(engine::GameObject*)> HandleParticleSystemStoppedEvent;
  std::function<void(engine::GameObject*)> HandleAnimatonCompletedEvent;

  void OnParticleSystemStopped() {
    if (HandleParticleSystemStoppedEvent) HandleParticleSystemStoppedEvent(gameObject());
  }
  void OnAnimatonCompleted() {
    if (HandleAnimatonCompletedEvent) HandleAnimatonCompletedEvent(gameObject());
  }
};
