#pragma once
// Turns the text stored under "GameLevelHistory" into the record to resume.
#include <optional>
#include <string_view>

#include "puzzle/LevelHistory.h"
#include "storage/PuzzleLevel.h"

// None for empty text, text that is not a record, a record of another level or of another
// answer set, or one that fails ValidateLevelHistory; the caller then makes a new board.
std::optional<LevelHistory> ReadLevelHistory(std::string_view text, const PuzzleLevel& level);
