#pragma once
// Where the play screen looks levels up: the content cache once it holds the catalogue,
// otherwise the packaged "Level/level_data", read on first use and kept.
#include <functional>
#include <optional>

#include "storage/PuzzleLevel.h"

namespace LevelCatalogue {

using Lookup = std::function<std::optional<PuzzleLevel>(int level)>;

// Replaces the lookup (the content cache, tests); an empty function restores the default.
void SetLookup(Lookup lookup);
std::optional<PuzzleLevel> GetPuzzleLevel(int level);

}  // namespace LevelCatalogue
