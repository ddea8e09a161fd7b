/*
 * Chooses and reads the lucky-wheel cell. One function writes a word and a letter index joined by
 * a slash into the record; the other takes such text apart again.
 */
#include "puzzle/LuckyPlate.h"

#include <charconv>

#include "engine/Random.h"
#include "core/WordText.h"

std::optional<LuckyPlateCell> ParseLuckyPlatePos(std::string_view text) {
  const size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view number = text.substr(slash + 1);
  // from_chars would accept a minus sign, so the first character must be a digit.
  if (number.empty() || number.front() < '0' || number.front() > '9') return std::nullopt;
  int index = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
  // Rejects trailing characters, as in "WORD/3x", and numbers too large for int.
  if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return LuckyPlateCell{std::string(text.substr(0, slash)), index};
}

void FindLuckyPlateCell(LevelHistory& history, const PuzzleLevel& level,
                        const std::function<bool(int)>& checkNeedLuckyPlate) {
  if (level.level == 0) return;
  if (!checkNeedLuckyPlate || !checkNeedLuckyPlate(level.level + 1)) return;
  if (history.LuckyPlatePos && !history.LuckyPlatePos->empty()) return;
  const std::string* longest = nullptr;
  size_t longestLength = 0;
  const auto answers = level.GetAnswerList();
  for (const std::string& word : answers) {
    const size_t length = WordText::Utf16Length(word);
    // Strictly greater, so the first of equally long words wins and an empty word is never chosen.
    // `longest` points into `answers`, which must outlive its use below.
    if (length > longestLength) longest = &word, longestLength = length;
  }
  if (!longest) return;
  const int index = engine::Random::Range(0, static_cast<int>(longestLength));
  history.LuckyPlatePos = *longest + "/" + std::to_string(index);
}
