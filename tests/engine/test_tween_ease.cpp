/*
 * Checks the easing curves as plain functions of time from 0 to 1, without any tween. One table of
 * midpoint values drives the end, midpoint and coverage tests; the others check symmetry, the
 * optional shape parameters and the default eases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using engine::tween::Ease;
using engine::tween::EaseValue;

namespace {

// In and Out curves mirror each other, so the midpoints of a pair add up to 1, as with 0.25 and
// 0.75 for Quad. The InOut curves cross 0.5.
struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5
};

// Reference values of the standard curves at the midpoint.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},           {Ease::InSine, 0.2928932f},
    {Ease::OutSine, 0.7071068f},    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},        {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},       {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},       {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},       {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},     {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},       {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},        {Ease::InCirc, 0.1339746f},
    {Ease::OutCirc, 0.8660254f},    {Ease::InOutCirc, 0.5f},
    {Ease::InElastic, -0.015625f},  {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},     {Ease::InBack, -0.0876975f},
    {Ease::OutBack, 1.0876975f},    {Ease::InOutBack, 0.5f},
    {Ease::InBounce, 0.234375f},    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(TweenEase, TableAtZeroHalfAndOne) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(engine::tween::EaseName(c.ease)));
    EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
  }
}

TEST(TweenEase, EveryCurveIsCoveredAndContinuousNearTheEnds) {
  // Relies on InOutBounce being the last enumerator: a curve added after it must also move this
  // bound.
  EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::InOutBounce) + 1);
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(engine::tween::EaseName(c.ease)));
    // The tolerance has to allow for steep ends: OutCirc is already at about 0.014 when t is
    // 0.0001.
    EXPECT_NEAR(EaseValue(c.ease, 0.0001f), 0.0f, 0.02f);
    EXPECT_NEAR(EaseValue(c.ease, 0.9999f), 1.0f, 0.02f);
  }
}

// InOutQuad at 0.3 is 2 * 0.09 = 0.18 and at 0.7 it is 0.82, which add up to 1.
TEST(TweenEase, InOutCurvesAreSymmetric) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                 Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                 Ease::InOutBounce, Ease::InOutElastic}) {
    SCOPED_TRACE(std::string(engine::tween::EaseName(e)));
    for (float t : {0.1f, 0.3f, 0.45f})
      EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-4f);
  }
}

TEST(TweenEase, BackOvershootAndElasticParameters) {
  // Zero overshoot turns Back into a plain cubic.
  EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
  // A larger overshoot dips further below zero.
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f, 3.0f), EaseValue(Ease::InBack, 0.3f));
  // A longer elastic period swings fewer times: values differ from the default.
  EXPECT_GT(std::fabs(EaseValue(Ease::OutElastic, 0.3f, 1.0f, 0.6f) -
                      EaseValue(Ease::OutElastic, 0.3f)),
            1e-3f);
}

// A linear sequence keeps its children at the times they were given; another default would shift
// them all.
TEST(TweenEase, DefaultsAreDocumented) {
  EXPECT_EQ(engine::tween::kDefaultEase, Ease::OutQuad);
  EXPECT_EQ(engine::tween::kDefaultSequenceEase, Ease::Linear);
}

}  // namespace
