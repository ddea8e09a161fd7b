#pragma once
// The level catalogue, in catalogue order. Numbers need not be sorted and may have gaps.
#include <vector>

#include "storage/PuzzleLevel.h"

struct LevelList {
  std::vector<PuzzleLevel> PuzzleLevelList;

  // The first entry whose level equals `level`; null when there is none.
  const PuzzleLevel* Find(int level) const;
};
