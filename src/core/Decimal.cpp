/*
 * Turns text into scaled 64-bit integer counts and back, and does checked arithmetic on them. The
 * parser and the operators build their results through one private factory that pairs a unit count
 * with a display scale. That scale only decides how many fraction digits are printed and never
 * rescales the units, so sums work directly on the raw counts. Bad text comes back as nullopt,
 * while arithmetic overflow throws.
 */
#include "core/Decimal.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string DigitsOf(uint64_t value) { return std::to_string(value); }

}  // namespace

Decimal Decimal::FromUnits(int64_t units, int scale) {
  Decimal d;
  d.m_units = units;
  d.m_scale = scale;
  return d;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Only the first dot splits the text; a second one stays in the fraction and fails the digit
  // check. Without a dot, npos makes the whole text the integer part.
  const size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;
  // Zeros past the 8th fraction digit lose nothing; other digits would.
  while (fraction.size() > MaxScale && fraction.back() == '0') fraction.remove_suffix(1);
  if (fraction.size() > MaxScale) return std::nullopt;

  constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
  uint64_t units = 0;
  for (char c : whole) {
    if (units > (kLimit / 10)) return std::nullopt;
    units = units * 10 + static_cast<uint64_t>(c - '0');
  }
  // Tested before scaling so the multiplication cannot wrap: 92233720368 passes, 92233720369 gives
  // nullopt.
  if (units > kLimit / kUnit) return std::nullopt;
  units *= kUnit;
  uint64_t frac = 0;
  // Missing places count as zeros, so "1.5" yields 50000000 here and "1.05" yields 5000000.
  for (size_t i = 0; i < static_cast<size_t>(MaxScale); ++i)
    frac = frac * 10 + (i < fraction.size() ? static_cast<uint64_t>(fraction[i] - '0') : 0);
  if (units > kLimit - frac) return std::nullopt;
  units += frac;
  auto signedUnits = static_cast<int64_t>(units);
  return FromUnits(negative ? -signedUnits : signedUnits, static_cast<int>(fraction.size()));
}

std::string Decimal::ToString() const {
  const bool negative = m_units < 0;
  // Negating in unsigned arithmetic also covers INT64_MIN, which a subtraction can produce and
  // whose magnitude does not fit int64_t.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_units) : static_cast<uint64_t>(m_units);
  std::string text = negative ? "-" : "";
  text += DigitsOf(magnitude / kUnit);
  if (m_scale > 0) {
    std::string frac = DigitsOf(magnitude % kUnit);
    // The remainder has lost its leading zeros: 1.05 leaves "5000000", padded to "05000000" and
    // cut to "05" at scale 2.
    frac.insert(0, MaxScale - frac.size(), '0');
    text += '.';
    text += frac.substr(0, static_cast<size_t>(m_scale));
  }
  return text;
}

// Rounds the magnitude, so halves move away from zero for both signs. For 1.235 and 2 digits, step
// is 1000000 and rest 500000; twice rest reaches step, giving "1.24".
std::string Decimal::ToFixed(int digits) const {
  digits = std::clamp(digits, 0, MaxScale);
  int64_t step = 1;
  for (int i = digits; i < MaxScale; ++i) step *= 10;
  const bool negative = m_units < 0;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_units) : static_cast<uint64_t>(m_units);
  const uint64_t rest = magnitude % static_cast<uint64_t>(step);
  magnitude -= rest;
  if (rest * 2 >= static_cast<uint64_t>(step) && step > 1) magnitude += static_cast<uint64_t>(step);
  Decimal rounded = FromUnits(0, digits);
  // The sign is decided after rounding, so -0.004 with 2 digits prints "0.00", not "-0.00".
  std::string text = negative && magnitude != 0 ? "-" : "";
  rounded.m_units = static_cast<int64_t>(magnitude);  // magnitude fits: rounding adds < 1 unit of 10^-digits
  return text + rounded.ToString();
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  int64_t sum;
  if (__builtin_add_overflow(a.m_units, b.m_units, &sum)) throw std::overflow_error("Decimal addition");
  // The larger scale is kept: 1.50 + 1.5 prints as "3.00".
  return Decimal::FromUnits(sum, std::max(a.m_scale, b.m_scale));
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  int64_t diff;
  if (__builtin_sub_overflow(a.m_units, b.m_units, &diff)) throw std::overflow_error("Decimal subtraction");
  return Decimal::FromUnits(diff, std::max(a.m_scale, b.m_scale));
}

Decimal operator*(const Decimal& a, int64_t factor) {
  int64_t product;
  if (__builtin_mul_overflow(a.m_units, factor, &product)) throw std::overflow_error("Decimal multiplication");
  return Decimal::FromUnits(product, a.m_scale);
}

Decimal Decimal::operator-() const {
  if (m_units == INT64_MIN) throw std::overflow_error("Decimal negation");
  return FromUnits(-m_units, m_scale);
}
