/*
 * Searches in catalogue order, so the first of duplicate levels wins; changing the vector can
 * invalidate the returned pointer.
 */
#include "storage/LevelList.h"

const PuzzleLevel* LevelList::Find(int level) const {
  for (const PuzzleLevel& entry : PuzzleLevelList) {
    if (entry.level == level) return &entry;
  }
  return nullptr;
}
