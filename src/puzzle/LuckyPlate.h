#pragma once
// The lucky-wheel cell of a record: "WORD/index" on one letter of the longest answer.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/LevelHistory.h"
#include "storage/PuzzleLevel.h"

struct LuckyPlateCell {
  std::string Answer;
  int Index = 0;

  bool operator==(const LuckyPlateCell&) const = default;
};

// Splits "WORD/index" at its last "/"; none when the index is not a plain non-negative number.
std::optional<LuckyPlateCell> ParseLuckyPlatePos(std::string_view text);

// Run once for a new record. `checkNeedLuckyPlate` is given the shown level number (level + 1),
// as the player data module's rule expects. The first level never gets a cell, and a record
// that already has one keeps it. Draws the index from the game's shared random generator.
void FindLuckyPlateCell(LevelHistory& history, const PuzzleLevel& level,
                        const std::function<bool(int)>& checkNeedLuckyPlate);
