#pragma once
// Game time (scaled, paused with the game) and real time. Headless runs use a virtual clock
// that steps exactly 1/60 s per frame.
#include <cstdint>

namespace engine::Time {

float deltaTime();
float unscaledDeltaTime();
double time();                  // game seconds since start
double unscaledTime();
double realtimeSinceStartup();  // real (or virtual) seconds since start
long frameCount();
float timeScale();
void SetTimeScale(float scale);

// Frame loop only: advances the clocks by one frame.
void BeginFrame(double realDelta);
void UseVirtualClock(bool enabled);
bool IsVirtual();
// Tests: back to zero.
void Reset();

}  // namespace engine::Time
