#pragma once
// The record of a level in progress: everything needed to put an interrupted level back on
// screen exactly as it was. Field order is the key order of the stored JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/InsertionOrderedMap.h"
#include "puzzle/LetterData.h"

// Answer word -> its cells in letter order, in the order the generator placed the words.
using LetterDataMap = InsertionOrderedMap<std::string, std::vector<LetterData>>;

struct LevelHistory {
  int32_t Level = 0;
  std::vector<std::string> ExtraList;
  int32_t Row = 0;
  int32_t Col = 0;
  LetterDataMap LetterDataDict;
  std::vector<std::string> AnswerList;  // found answers, in the order found
  std::vector<std::string> ColorList;   // "#RRGGBB"; the k-th answer found takes entry k
  std::string CurHintLetterAnswer;
  std::string CurHintZadaAnswer;
  std::optional<std::string> LuckyPlatePos;  // "WORD/index"; none or "" when the level has none

  LevelHistory() = default;
  explicit LevelHistory(int32_t level) : Level(level) {}

  bool operator==(const LevelHistory&) const = default;
};
