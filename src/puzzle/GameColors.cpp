/*
 * Chooses a readable letter colour for a coloured cell by WCAG contrast: channels are linearised,
 * weighted into luminance and compared as a ratio.
 */
#include "puzzle/GameColors.h"

#include <algorithm>
#include <cmath>

namespace GameColors {

namespace {

double Linear(float channel) {
  const double c = std::clamp(static_cast<double>(channel), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const engine::Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

constexpr float kDeepShade = 0.3f;

}  // namespace

double ContrastRatio(const engine::Color& a, const engine::Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color LetterOn(const engine::Color& fill) {
  const engine::Color white = engine::Color::White();
  if (ContrastRatio(white, fill) >= MinLetterContrast) return white;
  const engine::Color deep{fill.r * kDeepShade, fill.g * kDeepShade, fill.b * kDeepShade, 1};
  // On pure yellow white reaches only about 1.07, so the shade (0.3, 0.3, 0) is tried and passes
  // with about 8.3.
  return ContrastRatio(deep, fill) >= MinLetterContrast ? deep : DefaultTextColor;
}

}  // namespace GameColors
