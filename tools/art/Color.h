#pragma once

#include <algorithm>
#include <cstdint>

namespace art {

// Straight (not premultiplied) alpha, components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

inline Color Hex(uint32_t rgb, float alpha = 1.0f)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

inline Color Mix(Color a, Color b, float t)
{
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Multiplies the colour towards black (f < 1) or white (f > 1) keeping its hue.
inline Color Shade(Color c, float f)
{
    return f < 1 ? Mix(Color{0, 0, 0, c.a}, c, f) : Mix(c, Color{1, 1, 1, c.a}, f - 1);
}

inline float SmoothStep(float e0, float e1, float x)
{
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

} // namespace art
