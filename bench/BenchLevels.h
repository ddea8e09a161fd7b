#pragma once
// The catalogue level the benchmarks play: the one with the most letters.
#include <string>

#include "core/WordText.h"
#include "engine/Resources.h"
#include "storage/LevelListLoader.h"

namespace bench {

inline int LargestLevel() {
  auto text = engine::Resources::LoadText("Level/level_data");
  const LevelList list = text ? ParseLevelList(*text) : LevelList{};
  int best = 0;
  size_t most = 0;
  for (const PuzzleLevel& level : list.PuzzleLevelList) {
    size_t letters = 0;
    for (const std::string& a : level.GetAnswerList()) letters += WordText::Utf16Length(a);
    if (letters > most) {
      most = letters;
      best = level.level;
    }
  }
  return best;
}

}  // namespace bench
