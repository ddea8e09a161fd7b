/*
 * Turns ladder text into checked steps and finds the step for a level. SplitCashLadders cuts the
 * resource at "#"; ParseCashLadder cuts one piece at "|" and reads it pair by pair, giving up the
 * whole ladder at the first bad pair. NextCashStep relies on the ascending order checked there.
 * The split pieces are views, so the caller's text must outlive them.
 */
#include "storage/CashLadder.h"

#include <algorithm>
#include <charconv>

namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept: "5|" gives "5" and "", an even count whose empty amount ParseCashLadder
// then refuses.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    pieces.push_back(Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

}  // namespace

std::vector<std::string_view> SplitCashLadders(std::string_view resourceText) {
  std::vector<std::string_view> ladders = Split(resourceText, '#');
  // Only one empty piece at the end goes: "a#b#" gives two ladders, but "a##b" keeps the empty
  // one, so later ladders hold their index. An empty text still gives one empty ladder.
  if (ladders.size() > 1 && ladders.back().empty()) ladders.pop_back();
  return ladders;
}

std::optional<CashData> ParseCashLadder(std::string_view ladder, std::string* why) {
  ladder = Trim(ladder);
  if (ladder.empty()) {
    Refuse(why, "the ladder is empty");
    return std::nullopt;
  }
  const std::vector<std::string_view> fields = Split(ladder, '|');
  if (fields.size() % 2 != 0) {
    Refuse(why, "odd number of fields (" + std::to_string(fields.size()) + ")");
    return std::nullopt;
  }
  CashData steps;
  steps.reserve(fields.size() / 2);
  for (size_t i = 0; i < fields.size(); i += 2) {
    const std::string_view keyText = fields[i];
    const std::string_view amountText = fields[i + 1];
    const std::string where = "pair " + std::to_string(i / 2 + 1);
    int32_t key = 0;
    const auto [end, ec] = std::from_chars(keyText.data(), keyText.data() + keyText.size(), key);
    // from_chars stops at the first character it cannot use, so the end test refuses "12x". It
    // accepts a minus sign, hence the test below zero, and reports overflow through ec.
    if (keyText.empty() || ec != std::errc() || end != keyText.data() + keyText.size() || key < 0) {
      Refuse(why, where + ": bad key \"" + std::string(keyText) + "\"");
      return std::nullopt;
    }
    if (!steps.empty() && key <= steps.back().Key) {
      Refuse(why, where + ": key " + std::to_string(key) + " does not ascend");
      return std::nullopt;
    }
    // Decimal::Parse accepts a sign; a ladder pays, so only plain non-negative digits pass.
    std::optional<Decimal> amount;
    if (!amountText.empty() && amountText.front() != '+' && amountText.front() != '-') amount = Decimal::Parse(amountText);
    if (!amount) {
      Refuse(why, where + ": bad amount \"" + std::string(amountText) + "\"");
      return std::nullopt;
    }
    steps.push_back(CashStep{key, *amount});
  }
  return steps;
}

bool ContinuesCashLadder(const CashData& stored, const CashData& shipped) {
  // The size test comes first so that std::equal cannot read past the end of `shipped`. It also
  // makes identical ladders give false.
  return shipped.size() > stored.size() && std::equal(stored.begin(), stored.end(), shipped.begin());
}

CashStep NextCashStep(const CashData& ladder, int level) {
  // Keys strictly ascend, so the first key >= level is the lower bound.
  auto it = std::lower_bound(ladder.begin(), ladder.end(), level,
                             [](const CashStep& step, int wanted) { return step.Key < wanted; });
  // With keys 1, 3 and 7, level 4 gives the step of key 7, and level 8 lands here.
  if (it == ladder.end()) return CashStep{kCashLadderEndKey, Decimal()};
  return *it;
}
