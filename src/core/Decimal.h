#pragma once
// Exact money amounts: a signed count of 10^-8 units plus the number of fraction digits the
// value was written with, so "1.50" prints back as "1.50". Never a binary float.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Decimal {
 public:
  static constexpr int MaxScale = 8;

  constexpr Decimal() = default;
  constexpr Decimal(int64_t whole) : m_units(whole * kUnit) {}  // NOLINT: like a numeric literal

  // Plain text: optional sign, digits, optional "." and up to 8 fraction digits (".5" and "5."
  // are accepted; surrounding white space too). No exponent, no group separators.
  static std::optional<Decimal> Parse(std::string_view text);

  // Plain text with the value's own number of fraction digits; no exponent.
  std::string ToString() const;
  // Exactly `digits` fraction digits (0..8), rounding halves away from zero.
  std::string ToFixed(int digits) const;
  // For display arithmetic only (progress bars); never store the result.
  double ToDouble() const { return static_cast<double>(m_units) / kUnit; }

  int Scale() const { return m_scale; }
  bool IsZero() const { return m_units == 0; }
  bool IsNegative() const { return m_units < 0; }

  // All arithmetic throws std::overflow_error beyond about ±92 billion.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, int64_t factor);
  friend Decimal operator*(int64_t factor, const Decimal& a) { return a * factor; }
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }

  // Equal values compare equal whatever their scale (1.5 == 1.50).
  friend bool operator==(const Decimal& a, const Decimal& b) { return a.m_units == b.m_units; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return a.m_units <=> b.m_units; }

 private:
  static constexpr int64_t kUnit = 100'000'000;
  static Decimal FromUnits(int64_t units, int scale);

  int64_t m_units = 0;
  int m_scale = 0;
};
