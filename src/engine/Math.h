/*
 * Does the arithmetic for placing and colouring flat graphics, with plain values and no shared
 * state. A transform is built with Affine::TRS, chained from parent to child with operator*,
 * applied to points with Apply and undone with Inverse. Angles are in degrees, and a colour
 * channel is a float where 1 is full.
 */
#pragma once
// Small value types for 2D layout, drawing and animation.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  // t is not clamped, so values outside 0 to 1 extrapolate: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, with z as 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 xy() const { return {x, y}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Takes red from the top byte: 0xFF8000 gives r 1, g 128/255 and b 0. Alpha must lie in 0 to 1,
  // as it is rounded to a byte: 0.5 becomes 128, then 128/255.
  static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
    return FromRgba8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, static_cast<uint8_t>(alpha * 255 + 0.5f));
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// A rectangle in a y-up space: (x, y) is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // All four edges count as inside, so a point on the border shared by two rectangles is in both.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

// 2D affine transform: [a c tx; b d ty].
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The right operand acts first. A move by (10, 0) times a scale by 2 takes (1, 0) to (2, 0) and
  // then to (12, 0).
  constexpr Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A transform that flattens the plane, such as one with a zero scale, has no inverse; the
  // identity comes back, which avoids dividing by zero.
  Affine Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Scales, then rotates, then moves. With 90 degrees, scale (2, 1) and no move, the point (1, 0)
  // lands on (0, 2).
  static Affine TRS(Vector2 t, float degrees, Vector2 s) {
    float rad = degrees * 3.14159265358979f / 180.0f;
    // Most rectangles are upright: cos and sin of a signed zero are 1 and that zero, exactly.
    float cs = rad == 0 ? 1.0f : std::cos(rad), sn = rad == 0 ? rad : std::sin(rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The length of the transformed x axis, so rotation does not affect it and the sign of a
  // mirroring scale is lost.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
};

}  // namespace engine
