/*
 * Computes the offsets and positions that shaped tweens add to or use as their value. Punch and
 * jump are sine formulas, while a curve or shake first finds which segment the progress falls in
 * and then interpolates inside it. Shakes take two steps: MakeShakeWaypoints draws the random
 * points once, and ShakeOffset walks them without further randomness.
 */
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {
constexpr float kPi = 3.14159265358979f;
}

int PunchHalfWaves(int vibrato, float duration) {
  // The product is truncated: vibrato 10 over 0.35 seconds is 3.5 and gives 3 half waves, over 0.1
  // seconds the minimum of 2.
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

float PunchCurve(float t, int halfWaves, float elasticity) {
  if (t <= 0 || t >= 1) return 0;
  halfWaves = std::max(1, halfWaves);
  float phase = t * static_cast<float>(halfWaves);
  float wave = std::floor(phase);
  float s = std::sin(kPi * phase);
  // The decay drops in steps, one per half wave. With 5 half waves and t = 0.3, phase is 1.5 and
  // wave 1, so the sine of -1 is scaled by 0.8; elasticity 0.5 makes the result -0.4.
  float decay = 1 - wave / static_cast<float>(halfWaves);
  if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
  return s * decay;
}

float JumpArc(float t, int jumps) {
  if (t <= 0 || t >= 1) return 0;
  return std::fabs(std::sin(kPi * static_cast<float>(std::max(1, jumps)) * t));
}

Values CubicBezier(const Values& p0, const Values& c1, const Values& c2, const Values& p3, float u) {
  float v = 1 - u;
  float a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, d = u * u * u;
  Values out = p0;
  for (int i = 0; i < out.count; ++i) out[i] = a * p0[i] + b * c1[i] + c * c2[i] + d * p3[i];
  return out;
}

Values BezierPath(const Values& start, std::span<const Values> points, float t) {
  size_t curves = points.size() / 3;
  if (curves == 0) return start;
  t = std::clamp(t, 0.0f, 1.0f);
  float scaled = t * static_cast<float>(curves);
  // At t = 1 the scaled value equals the number of curves, one past the last index. The min keeps
  // the last curve, and u becomes 1, its end point.
  size_t index = std::min(curves - 1, static_cast<size_t>(scaled));
  float u = scaled - static_cast<float>(index);
  const Values& from = index == 0 ? start : points[index * 3 - 1];
  return CubicBezier(from, points[index * 3], points[index * 3 + 1], points[index * 3 + 2], u);
}

std::vector<Values> MakeShakeWaypoints(const Values& strength, int vibrato, float duration,
                                       float randomness, bool fadeOut, std::mt19937& random) {
  int points = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
  std::uniform_real_distribution<float> full(0, 360);
  // The distribution needs its lower bound not above the upper one, so a negative randomness is
  // made positive first.
  std::uniform_real_distribution<float> turn(-std::fabs(randomness), std::fabs(randomness));
  std::vector<Values> out;
  out.reserve(static_cast<size_t>(points));
  float angle = full(random);
  float second = full(random);
  for (int i = 0; i < points; ++i) {
    if (i > 0) {
      angle += 180 + turn(random);
      second += 180 + turn(random);
    }
    float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(points) : 1;
    float a = angle * kPi / 180, b = second * kPi / 180;
    Values dir = strength;
    // Components 0 and 1 share one angle, and 2 and 3 use the second, so a two-component shake
    // moves along a single direction in the plane.
    const float unit[4] = {std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
    for (int c = 0; c < dir.count; ++c) dir[c] = strength[c] * unit[c] * fade;
    out.push_back(dir);
  }
  return out;
}

Values ShakeOffset(std::span<const Values> waypoints, int count, float t) {
  Values zero = Filled(count, 0);
  if (waypoints.empty() || t <= 0 || t >= 1) return zero;
  // Three waypoints make four legs, the first leaving zero and the last returning to it. At t =
  // 0.375 scaled is 1.5: halfway from the first waypoint to the second.
  size_t legs = waypoints.size() + 1;
  float scaled = t * static_cast<float>(legs);
  size_t leg = std::min(legs - 1, static_cast<size_t>(scaled));
  float u = scaled - static_cast<float>(leg);
  const Values& from = leg == 0 ? zero : waypoints[leg - 1];
  const Values& to = leg == legs - 1 ? zero : waypoints[leg];
  return from + (to - from) * u;
}

float ShortestAngleEnd(float start, float end) {
  // The remainder lies within -180..180. From 350 to 10 the difference of -340 becomes 20, so the
  // end is 370 and the turn stays short.
  float delta = std::remainder(end - start, 360.0f);
  return start + delta;
}

}  // namespace engine::tween
