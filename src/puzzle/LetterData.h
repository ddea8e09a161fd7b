#pragma once
// One board cell; it belongs to exactly one answer.
#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/LetterState.h"

struct LetterData {
  char16_t Letter = 0;
  std::string Answer;  // the upper-case answer this cell belongs to
  LetterState State = LetterState::Normal;
  int32_t Row = 0;  // 0 = top row
  int32_t Col = 0;  // 0 = left column
  std::optional<std::string> ColorStr;  // "#RRGGBBAA"; none while the cell is Normal

  bool operator==(const LetterData&) const = default;
};
