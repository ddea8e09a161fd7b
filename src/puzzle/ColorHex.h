#pragma once
// Colour values and their hex text forms as stored in the level record.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"

// The engine's colour: r, g, b, a from 0 to 1.
using Color = engine::Color;

// "#RRGGBBAA", upper-case; each channel clamped to 0..1 and rounded to 0..255.
std::string ColorToHex(const Color& color);

// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; none for anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);
