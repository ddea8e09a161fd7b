#pragma once
// Turns its object at a constant speed (spinners). The interface is flat, so only the z flags
// turn what is drawn; x and y turns are kept in `eulerX`/`eulerY` for what reads them.
#include "engine/Object.h"

class r : public engine::Component {
 public:
  float speed = 0;  // degrees per second
  bool ForwardX = false, ForwardY = false, ForwardZ = false;
  bool ReverseX = false, ReverseY = false, ReverseZ = false;
  float eulerX = 0, eulerY = 0;

  void Update() override;
};
