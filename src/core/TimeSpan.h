/*
 * Holds a duration as one 64-bit tick count, with factories to build it from whole units and
 * accessors to read it back. Arithmetic and comparison work directly on the ticks, and nothing
 * checks for overflow.
 */
#pragma once
// A signed length of time in 100-ns ticks.
#include <cstdint>

struct TimeSpan {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  // 864,000,000,000, beyond 32 bits, so the constants must stay int64_t.
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  // The only data member; the braced returns below fill it by aggregate initialisation, which a
  // user-declared constructor would disable.
  int64_t Ticks = 0;

  // Whole units, truncated toward zero.
  constexpr int Days() const { return static_cast<int>(Ticks / TicksPerDay); }
  // Converted to double before dividing, which keeps the fraction: 36 hours give 1.5.
  constexpr double TotalDays() const { return static_cast<double>(Ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(Ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(Ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(Ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(Ticks) / TicksPerMillisecond; }

  // The product must fit in int64_t, which limits d to about 10.6 million days either way.
  static constexpr TimeSpan FromDays(int64_t d) { return {d * TicksPerDay}; }
  static constexpr TimeSpan FromHours(int64_t h) { return {h * TicksPerHour}; }
  static constexpr TimeSpan FromMinutes(int64_t m) { return {m * TicksPerMinute}; }
  static constexpr TimeSpan FromSeconds(int64_t s) { return {s * TicksPerSecond}; }
  static constexpr TimeSpan FromMilliseconds(int64_t ms) { return {ms * TicksPerMillisecond}; }

  constexpr TimeSpan operator-() const { return {-Ticks}; }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.Ticks + b.Ticks}; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.Ticks - b.Ticks}; }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};
