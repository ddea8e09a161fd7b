/*
 * Checks the shape functions behind tweens by sampling them at progress values from 0 to 1 and
 * comparing with results worked out by hand. Each test calls the functions directly, with no scene
 * or clock. Exact comparisons serve for ends and landings, small tolerances for points in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/tween/TweenShapes.h"

using namespace engine::tween;

namespace {

Values V2(float x, float y) {
  Values v;
  v.count = 2;
  v[0] = x;
  v[1] = y;
  return v;
}

TEST(TweenShapes, PunchPeaksAtFullStrengthAndDecaysToZero) {
  // Five half waves last 0.2 each, so the peaks sampled below lie at 0.1 and 0.3.
  const int halfWaves = PunchHalfWaves(10, 0.5f);
  EXPECT_EQ(halfWaves, 5);
  EXPECT_EQ(PunchHalfWaves(1, 0.1f), 2);  // never fewer than two swings
  EXPECT_FLOAT_EQ(PunchCurve(0, halfWaves, 1), 0);
  EXPECT_FLOAT_EQ(PunchCurve(1, halfWaves, 1), 0);
  EXPECT_NEAR(PunchCurve(0.1f, halfWaves, 1), 1, 1e-5f);    // first peak
  EXPECT_NEAR(PunchCurve(0.3f, halfWaves, 1), -0.8f, 1e-5f);  // swings back, weaker
  // No elasticity: never past the start.
  for (float t = 0; t <= 1; t += 0.01f) EXPECT_GE(PunchCurve(t, halfWaves, 0), 0);
  float peak = 0;
  // Starts at 0.5, the third peak, where the strength has dropped to about 0.6.
  for (float t = 0.5f; t <= 1; t += 0.01f) peak = std::max(peak, std::fabs(PunchCurve(t, halfWaves, 1)));
  EXPECT_LT(peak, 0.61f);
}

TEST(TweenShapes, JumpArcTopsAndLandings) {
  EXPECT_FLOAT_EQ(JumpArc(0, 2), 0);
  EXPECT_FLOAT_EQ(JumpArc(1, 2), 0);
  // Two jumps take half the time each: tops at 0.25 and 0.75, a landing at 0.5.
  EXPECT_NEAR(JumpArc(0.25f, 2), 1, 1e-6f);
  EXPECT_NEAR(JumpArc(0.5f, 2), 0, 1e-6f);
  EXPECT_NEAR(JumpArc(0.5f, 1), 1, 1e-6f);
}

TEST(TweenShapes, BezierPathEndsAndMidpoint) {
  Values start = V2(0, 0);
  std::vector<Values> points = {V2(0, 10), V2(10, 10), V2(10, 0)};
  Values mid = BezierPath(start, points, 0.5f);
  // The weights at 0.5 are 1/8, 3/8, 3/8, 1/8, so x is 3/8 * 10 + 1/8 * 10.
  EXPECT_NEAR(mid[0], 5, 1e-5f);
  EXPECT_NEAR(mid[1], 7.5f, 1e-5f);  // 3/8 * 10 + 3/8 * 10
  Values end = BezierPath(start, points, 1);
  EXPECT_FLOAT_EQ(end[0], 10);
  EXPECT_FLOAT_EQ(end[1], 0);
  // A second curve continues from the first one's end.
  points.insert(points.end(), {V2(10, -10), V2(20, -10), V2(20, 0)});
  Values joint = BezierPath(start, points, 0.5f);
  EXPECT_NEAR(joint[0], 10, 1e-5f);
  EXPECT_NEAR(joint[1], 0, 1e-5f);
  EXPECT_FLOAT_EQ(BezierPath(start, points, 1)[0], 20);
  EXPECT_FLOAT_EQ(BezierPath(start, {}, 0.5f)[0], 0);
}

TEST(TweenShapes, ShakeWaypointsAreSeededFadeAndReturnToZero) {
  // Equal seeds in separate generators let both calls draw the same numbers.
  std::mt19937 a(7), b(7);
  Values strength = V2(10, 20);
  auto wa = MakeShakeWaypoints(strength, 10, 1, 90, true, a);
  auto wb = MakeShakeWaypoints(strength, 10, 1, 90, true, b);
  ASSERT_EQ(wa.size(), 10u);
  for (size_t i = 0; i < wa.size(); ++i) {
    EXPECT_EQ(wa[i][0], wb[i][0]);
    EXPECT_LE(std::fabs(wa[i][0]), 10.0f);
    EXPECT_LE(std::fabs(wa[i][1]), 20.0f);
  }
  EXPECT_LE(std::fabs(wa.back()[0]), 1.0f + 1e-5f);  // faded to a tenth
  EXPECT_FLOAT_EQ(ShakeOffset(wa, 2, 0)[0], 0);
  EXPECT_FLOAT_EQ(ShakeOffset(wa, 2, 1)[1], 0);
  // At each leg boundary the offset is the waypoint itself.
  Values atFirst = ShakeOffset(wa, 2, 1.0f / 11);
  EXPECT_NEAR(atFirst[0], wa[0][0], 1e-4f);
}

TEST(TweenShapes, ShortestAngle) {
  // Turning on by 20 degrees beats turning back by 340, so the end passes 360.
  EXPECT_FLOAT_EQ(ShortestAngleEnd(350, 10), 370);
  EXPECT_FLOAT_EQ(ShortestAngleEnd(10, 350), -10);
  EXPECT_FLOAT_EQ(ShortestAngleEnd(0, 720 + 90), 90);
  EXPECT_FLOAT_EQ(ShortestAngleEnd(0, -90), -90);
}

}  // namespace
