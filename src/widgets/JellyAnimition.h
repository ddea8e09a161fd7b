#pragma once
// An endless soft wobble of its object's scale while it is active (the play button's).
#include "engine/Object.h"

class JellyAnimition : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
