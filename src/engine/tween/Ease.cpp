/*
 * Turns linear progress into eased progress, with one formula per curve, chosen by a switch in
 * EaseValue. The bounce and elastic families go through helpers, as they need several pieces or a
 * phase shift. Everything is a pure function of its arguments, so calls can come in any order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// Four parabolic arcs. Each branch moves t to the middle of its arc and adds the height of that
// arc's lowest point. At t = 0.5 the second arc applies: t becomes about -0.0455, and the result
// is 0.0156 + 0.75 = 0.7656. Since n equals d squared, the first arc reaches exactly 1 at t = 1 /
// d, where the second begins.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Penner's parametrised elastic curve; `s` shifts the phase so the curve meets 0 and 1.
float ElasticShift(float amplitude, float period, float& a) {
  // Hands the amplitude actually used back through `a`. Below 1 it is raised to 1, because asin(1
  // / a) has no real result there. A quarter period is what the general formula gives for a = 1.
  a = amplitude;
  if (a < 1) {
    a = 1;
    return period / 4;
  }
  return period / kTwoPi * std::asin(1 / a);
}

float InElastic(float t, float amplitude, float period) {
  // The exponential never quite decays to zero, so the ends are returned exactly instead of being
  // computed.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a;
  float s = ElasticShift(amplitude, period, a);
  t -= 1;
  return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a;
  float s = ElasticShift(amplitude, period, a);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a;
  float s = ElasticShift(amplitude, period, a);
  // Progress becomes -1..1 and each half is drawn at half height. At the midpoint the sine term
  // equals -1 / a, so the second formula gives -0.5 + 1 = 0.5.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

}  // namespace

float EaseValue(Ease ease, float t, float param, float period) {
  // NaN compares unequal even to itself, so isnan is required here. Zero therefore remains usable
  // as a real overshoot.
  const bool defaultParam = std::isnan(param);
  const float overshoot = defaultParam ? kDefaultBackOvershoot : param;
  const float amplitude = defaultParam ? kDefaultElasticAmplitude : param;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The InOut power curves squeeze the In curve into the first half and its mirror image into
    // the second: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    // Without the test, t = 0 would give 2^-10, about 0.001, and a visible offset at the start.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    // The clamp keeps sqrt from returning NaN when t lies slightly outside 0..1.
    case Ease::InCirc: return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                      : (std::sqrt(std::max(0.0f, 1 - std::pow(-2 * t + 2, 2.0f))) + 1) / 2;
    case Ease::InElastic: return InElastic(t, amplitude, period > 0 ? period : 0.3f);
    case Ease::OutElastic: return OutElastic(t, amplitude, period > 0 ? period : 0.3f);
    case Ease::InOutElastic: return InOutElastic(t, amplitude, period > 0 ? period : 0.45f);
    // Negative until t passes overshoot / (overshoot + 1), about 0.63 by default, which is the
    // pull backwards before the move.
    case Ease::InBack: return (overshoot + 1) * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
    }
    case Ease::InOutBack: {
      float s = overshoot * 1.525f;
      if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((s + 1) * 2 * t - s)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    // The Out curve flipped in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then behaves as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum's numeric value, so the order here must match the declaration of Ease.
  static constexpr std::string_view kNames[] = {
      "Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",
      "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",  "OutQuart",
      "InOutQuart", "InQuint",   "OutQuint",     "InOutQuint", "InExpo",   "OutExpo",
      "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InElastic", "OutElastic",
      "InOutElastic", "InBack",  "OutBack",      "InOutBack", "InBounce",  "OutBounce",
      "InOutBounce"};
  auto i = static_cast<size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine::tween
