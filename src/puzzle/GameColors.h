#pragma once
// Colours of the play screen, and the bridge between the record's colour texts and the engine's.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "puzzle/ColorHex.h"

namespace GameColors {

inline constexpr engine::Color DefaultTextColor = engine::Color::FromRgba8(39, 36, 49);
inline constexpr engine::Color DefaultBackgroundColor = engine::Color::FromRgba8(239, 239, 239);
inline constexpr engine::Color PlainLip = engine::Color::FromRgba8(196, 194, 210);
inline constexpr engine::Color TitleText = engine::Color::White();
inline constexpr engine::Color TitleShadow = engine::Color(0.12f, 0.1f, 0.3f, 0.45f);

inline engine::Color ToEngine(const ::Color& c) { return {c.r, c.g, c.b, c.a}; }
inline ::Color FromEngine(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The record's text ("#RRGGBB" or "#RRGGBBAA"), or `fallback` when it does not parse.
inline engine::Color Parse(std::string_view text, engine::Color fallback = DefaultBackgroundColor) {
  std::optional<::Color> c = ParseHtmlColor(text);
  return c ? ToEngine(*c) : fallback;
}
inline std::string ToHex(const engine::Color& c) { return ColorToHex(FromEngine(c)); }

// The same hue, darker: the raised edge under a tile or band.
inline engine::Color Shade(const engine::Color& c, float factor = 0.78f) {
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// WCAG contrast between two opaque colours: 1 (none) to 21 (black on white).
double ContrastRatio(const engine::Color& a, const engine::Color& b);

// Letters on a coloured cell must read at least this well.
inline constexpr double MinLetterContrast = 3.0;

// The letter colour on a coloured fill: white where white reads well enough, else a deep shade
// of the fill's own hue (light fills such as yellow and lime would wash white letters out).
engine::Color LetterOn(const engine::Color& fill);

}  // namespace GameColors
