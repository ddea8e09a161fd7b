/*
 * Loops a scale shake while enabled; disabling kills it and restores unit scale.
 */
#include "widgets/JellyAnimition.h"

#include "engine/Tweens.h"

using namespace engine;

void JellyAnimition::OnEnable() {
  DOShakeScale(gameObject(), 6, 0.15f, 2, 20).SetLoops(-1, LoopType::Yoyo);
}

void JellyAnimition::OnDisable() {
  DOKill(gameObject());
  rect().localScale = {1, 1, 1};
}
