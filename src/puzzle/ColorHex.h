#pragma once
// Colour values and their hex text forms as stored in the level record.
#include <optional>
#include <string>
#include <string_view>

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  bool operator==(const Color&) const = default;
};

// "#RRGGBBAA", upper-case; each channel clamped to 0..1 and rounded to 0..255.
std::string ColorToHex(const Color& color);

// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; none for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);
