#pragma once
// Easing curves: map linear progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1).
#include <limits>
#include <string_view>

namespace engine::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// Tweens that set no ease use OutQuad, the usual default of commercial tween packages.
// Sequences default to Linear so that their children's own eases show unchanged.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr Ease kDefaultSequenceEase = Ease::Linear;

inline constexpr float kDefaultBackOvershoot = 1.70158f;
inline constexpr float kDefaultElasticAmplitude = 1.0f;

inline constexpr float kEaseDefaultParam = std::numeric_limits<float>::quiet_NaN();

// `param` is the overshoot of the Back curves and the amplitude of the Elastic ones (NaN = the
// default); `period` is the Elastic period (0 or less = the default, 0.3, or 0.45 for InOut).
float EaseValue(Ease ease, float t, float param = kEaseDefaultParam, float period = 0);

std::string_view EaseName(Ease ease);

}  // namespace engine::tween
