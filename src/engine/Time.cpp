/*
 * Keeps one global clock that BeginFrame advances, so the getters give the same times until the
 * next call. Scaled and unscaled time move by a capped step, real time by the full one.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine::Time {
namespace {
struct Clock {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double gameTime = 0, unscaledGameTime = 0, realTime = 0;
  long frames = 0;
  bool isVirtual = false;
};
Clock g_clock;
// A long stall (debugger, window drag) must not jump animations far ahead.
constexpr double kMaxDelta = 1.0 / 3.0;
}  // namespace

float deltaTime() { return g_clock.delta; }
float unscaledDeltaTime() { return g_clock.unscaledDelta; }
double time() { return g_clock.gameTime; }
double unscaledTime() { return g_clock.unscaledGameTime; }
double realtimeSinceStartup() { return g_clock.realTime; }
long frameCount() { return g_clock.frames; }
float timeScale() { return g_clock.scale; }
void SetTimeScale(float scale) { g_clock.scale = std::max(0.0f, scale); }

void BeginFrame(double realDelta) {
  if (g_clock.isVirtual) realDelta = 1.0 / 60.0;
  g_clock.realTime += realDelta;
  // With scale 0.5, a 2 s stall adds 2 s to real time, 1/3 s to unscaled time and 1/6 s to game
  // time.
  double step = std::min(realDelta, kMaxDelta);
  g_clock.unscaledDelta = static_cast<float>(step);
  g_clock.delta = static_cast<float>(step * g_clock.scale);
  g_clock.unscaledGameTime += step;
  g_clock.gameTime += step * g_clock.scale;
  ++g_clock.frames;
}

void UseVirtualClock(bool enabled) { g_clock.isVirtual = enabled; }
bool IsVirtual() { return g_clock.isVirtual; }

// The time scale goes back to 1 as well; only the choice of virtual clock survives.
void Reset() {
  bool v = g_clock.isVirtual;
  g_clock = Clock{};
  g_clock.isVirtual = v;
}

}  // namespace engine::Time
