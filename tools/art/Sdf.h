#pragma once

// Signed distance functions in pixels: negative inside, positive outside.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

struct Vec {
    float x = 0, y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec a) { return std::sqrt(Dot(a, a)); }

constexpr float Pi = std::numbers::pi_v<float>;
inline float Radians(float degrees) { return degrees * Pi / 180.0f; }

// Rotates p about c by the angle (radians, clockwise on screen since y points down).
inline Vec Rotate(Vec p, Vec c, float angle)
{
    const float s = std::sin(angle), co = std::cos(angle);
    const Vec d = p - c;
    return {c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co};
}

inline float Circle(Vec p, Vec c, float r) { return Length(p - c) - r; }

inline float Ring(Vec p, Vec c, float r, float halfWidth) { return std::abs(Length(p - c) - r) - halfWidth; }

// Approximate ellipse distance (good enough for anti-aliasing edges).
inline float Ellipse(Vec p, Vec c, float rx, float ry)
{
    const Vec d = p - c;
    const float k = Length({d.x / rx, d.y / ry});
    if (k < 1e-6f) return -std::min(rx, ry);
    const float grad = Length({d.x / (rx * rx), d.y / (ry * ry)});
    return k * (k - 1) / grad;
}

// Box centred at c with half extents h and corner radius r.
inline float RoundBox(Vec p, Vec c, Vec h, float r)
{
    const Vec q = {std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
    const Vec m = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Segment a-b with round caps of radius r.
inline float Capsule(Vec p, Vec a, Vec b, float r)
{
    const Vec pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - r;
}

inline float Triangle(Vec p, Vec a, Vec b, Vec c)
{
    const Vec e0 = b - a, e1 = c - b, e2 = a - c;
    const Vec v0 = p - a, v1 = p - b, v2 = p - c;
    const Vec pq0 = v0 - e0 * std::clamp(Dot(v0, e0) / Dot(e0, e0), 0.0f, 1.0f);
    const Vec pq1 = v1 - e1 * std::clamp(Dot(v1, e1) / Dot(e1, e1), 0.0f, 1.0f);
    const Vec pq2 = v2 - e2 * std::clamp(Dot(v2, e2) / Dot(e2, e2), 0.0f, 1.0f);
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0 ? 1.0f : -1.0f;
    const float dx = std::min({Dot(pq0, pq0), Dot(pq1, pq1), Dot(pq2, pq2)});
    const float dy = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x),
                               s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(dx) * (dy < 0 ? -1.0f : 1.0f);
}

// Star with n points, outer radius r and inner radius ri, first point straight up.
inline float Star(Vec p, Vec c, int n, float r, float ri)
{
    const Vec d = p - c;
    const float sector = 2 * Pi / n;
    float ang = std::atan2(d.x, -d.y);
    ang = std::fmod(ang + sector * 100.5f, sector) - sector / 2;
    const float len = Length(d);
    const Vec q = {std::abs(std::sin(ang)) * len, std::cos(ang) * len};
    // Edge from the point (0, r) to the inner corner at half a sector.
    const Vec a = {0, r}, b = {std::sin(sector / 2) * ri, std::cos(sector / 2) * ri};
    const Vec ba = b - a, qa = q - a;
    const float h = std::clamp(Dot(qa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    const float dist = Length(qa - ba * h);
    const float side = ba.x * qa.y - ba.y * qa.x;
    return side < 0 ? -dist : dist;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

// Union with a rounded blend of width k where the shapes meet.
inline float SmoothUnion(float a, float b, float k)
{
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

} // namespace art
