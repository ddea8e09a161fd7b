/*
 * Turns form text into checked numbers and amounts, and amounts back into text. The readers check
 * characters and length first and report bad input as an empty optional. Amounts are whole
 * millionths in a 64-bit integer throughout, so no binary rounding creeps in.
 */
#include "FormRules.h"

#include <cctype>

namespace FormRules {
namespace {

bool AllDigits(const std::string& text, size_t from, size_t to) {
  // Refusing an empty range is what turns away "", "-", ".5" and "5." in the two readers.
  if (from >= to) return false;
  for (size_t i = from; i < to; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool IsLocalChar(char c) {
  static const std::string kSpecials = "!#$%&'*+/=?^_`{|}~-";
  return std::isalnum(static_cast<unsigned char>(c)) || kSpecials.find(c) != std::string::npos;
}

bool IsDomainLabel(const std::string& label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (char c : label) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

}  // namespace

std::optional<long> ParseInt(const std::string& text) {
  size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() - start > 18 || !AllDigits(text, start, text.size())) return std::nullopt;
  return std::stol(text);
}

std::optional<std::int64_t> ParseMoney(const std::string& text) {
  size_t point = text.find('.');
  size_t intEnd = point == std::string::npos ? text.size() : point;
  // Twelve digits times 1000000 stays below 10^18, well inside 64 bits.
  if (intEnd > 12 || !AllDigits(text, 0, intEnd)) return std::nullopt;
  std::int64_t micros = std::stoll(text.substr(0, intEnd)) * 1'000'000;
  if (point != std::string::npos) {
    size_t decimals = text.size() - point - 1;
    if (decimals > 6 || !AllDigits(text, point + 1, text.size())) return std::nullopt;
    // Padding to six digits gives the fraction its scale: "130.25" has "25", which becomes 250000,
    // for 130250000 in all.
    std::string fraction = text.substr(point + 1) + std::string(6 - decimals, '0');
    micros += std::stoll(fraction);
  }
  return micros;
}

std::string FormatMoney(std::int64_t micros) {
  std::string sign = micros < 0 ? "-" : "";
  // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
  // not fit the signed type.
  std::uint64_t magnitude = micros < 0 ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
  std::string text = sign + std::to_string(magnitude / 1'000'000);
  std::uint64_t fraction = magnitude % 1'000'000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // to_string drops leading zeros, so they are put back: 50000 becomes "050000", then "05", and
    // the result is "0.05".
    digits = std::string(6 - digits.size(), '0') + digits;
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

bool IsPlainEmail(const std::string& text) {
  if (text.size() > 254) return false;
  size_t at = text.find('@');
  if (at == std::string::npos || text.find('@', at + 1) != std::string::npos) return false;
  std::string local = text.substr(0, at);
  std::string domain = text.substr(at + 1);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
  if (local.find("..") != std::string::npos) return false;
  for (char c : local) {
    if (c != '.' && !IsLocalChar(c)) return false;
  }
  size_t labels = 0;
  size_t from = 0;
  for (;;) {
    size_t dot = domain.find('.', from);
    std::string label = domain.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
    // A leading, trailing or doubled dot in the domain produces an empty label and is refused
    // here.
    if (!IsDomainLabel(label)) return false;
    ++labels;
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return labels >= 2;
}

}  // namespace FormRules
