/*
 * Each frame adds speed times the elapsed time per set flag; opposite flags on one axis cancel
 * out.
 */
#include "widgets/r.h"

#include "engine/Time.h"

void r::Update() {
  const float step = engine::Time::deltaTime() * speed;
  if (ForwardX) eulerX += step;
  if (ForwardY) eulerY += step;
  if (ForwardZ) rect().localRotationZ += step;
  if (ReverseX) eulerX -= step;
  if (ReverseY) eulerY -= step;
  if (ReverseZ) rect().localRotationZ -= step;
}
