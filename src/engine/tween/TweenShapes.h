#pragma once
// Value generators behind punch, shake, jump and curve tweens. Pure functions of progress.
#include <random>
#include <span>
#include <vector>

#include "engine/tween/TweenValues.h"

namespace engine::tween {

// Number of half oscillations of a punch: vibrato per second, at least two.
int PunchHalfWaves(int vibrato, float duration);

// Offset factor of a punch at progress t: +1 at the first peak, decaying to 0 at t = 1, the
// swings past the start scaled by elasticity (0 = never past the start, 1 = as far back).
float PunchCurve(float t, int halfWaves, float elasticity);

// Height factor of `jumps` equal hops at progress t: 0 at the ends and between hops, 1 at tops.
float JumpArc(float t, int jumps);

Values CubicBezier(const Values& p0, const Values& c1, const Values& c2, const Values& p3, float u);

// A chain of cubic curves from `start`; `points` holds (control 1, control 2, end) per curve.
// Progress is split evenly between the curves. Fewer than three points: the start itself.
Values BezierPath(const Values& start, std::span<const Values> points, float t);

// Offsets a shake passes through (the start is implied before and after them). Each point turns
// back from the previous direction by 180 degrees plus up to `randomness` either way.
std::vector<Values> MakeShakeWaypoints(const Values& strength, int vibrato, float duration,
                                       float randomness, bool fadeOut, std::mt19937& random);

// Offset at progress t along zero -> waypoints -> zero, each leg taking the same time.
Values ShakeOffset(std::span<const Values> waypoints, int count, float t);

// The end angle (degrees) equal to `end` modulo 360 that is closest to `start`.
float ShortestAngleEnd(float start, float end);

}  // namespace engine::tween
