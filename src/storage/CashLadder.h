#pragma once
// The cash ladders of the resource "Level/base": ladders separated by "#", each a "|"-separated
// list of key, amount, key, amount... Key k is the k-th level completed while cash is available;
// the amount is in dollars. Keys may skip numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Decimal.h"

struct CashStep {
  int32_t Key = 0;
  Decimal Amount;

  bool operator==(const CashStep&) const = default;
};

using CashData = std::vector<CashStep>;

// Past the last step of a ladder.
inline constexpr int32_t kCashLadderEndKey = 20000;

// The ladder texts, each trimmed. A text ending in "#" has no empty ladder after it.
std::vector<std::string_view> SplitCashLadders(std::string_view resourceText);

// None for a malformed ladder, with the reason in `why`: no fields, an odd number of fields, an
// empty field, a key that is not a non-negative 32-bit integer, keys that do not strictly
// ascend, or an amount that is not a non-negative decimal. Blanks around fields are ignored.
std::optional<CashData> ParseCashLadder(std::string_view ladder, std::string* why = nullptr);

// True when `shipped` runs on past `stored` and begins with exactly its steps: a ladder kept by an
// install of a shorter catalogue, which the shipped one continues without changing a step.
bool ContinuesCashLadder(const CashData& stored, const CashData& shipped);

// The first step whose key is at least `level`; (20000, 0) past the last one.
CashStep NextCashStep(const CashData& ladder, int level);
