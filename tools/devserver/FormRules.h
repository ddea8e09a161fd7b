#pragma once
// Strict readers for the text the game sends in its forms.
#include <cstdint>
#include <optional>
#include <string>

namespace FormRules {

// Decimal integer, optional leading minus, no spaces or signs otherwise, at most 18 digits.
std::optional<long> ParseInt(const std::string& text);
// A non-negative exact decimal amount of dollars ("100", "0.5", "130.25"; at most 6 decimals)
// as millionths of a dollar. Exponents, signs, spaces and bare points are refused.
std::optional<std::int64_t> ParseMoney(const std::string& text);
// The shortest plain decimal text of an amount: 30000000 -> "30", 500000 -> "0.5".
std::string FormatMoney(std::int64_t micros);
// One plain address: local part, "@", dotted domain; no display name, brackets or spaces.
bool IsPlainEmail(const std::string& text);

}  // namespace FormRules
