/*
 * Finds a level by number in the first source available: an installed lookup, the data manager's
 * list, then the packaged text.
 */
#include "puzzle/LevelCatalogue.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "storage/DataManager.h"
#include "storage/LevelListLoader.h"

namespace LevelCatalogue {
namespace {

Lookup& Current() {
  static Lookup lookup;
  return lookup;
}

const LevelList& Packaged() {
  // Parsed once; a missing text leaves an empty list that is also kept, so the error is logged
  // once.
  static const LevelList list = [] {
    auto text = engine::Resources::LoadText("Level/level_data");
    if (!text) engine::Log::Error("level catalogue Level/level_data is missing");
    return text ? ParseLevelList(*text) : LevelList{};
  }();
  return list;
}

}  // namespace

void SetLookup(Lookup lookup) { Current() = std::move(lookup); }

std::optional<PuzzleLevel> GetPuzzleLevel(int level) {
  // The chosen source has the last word: when it lacks the level, the next one is not asked.
  if (Current()) return Current()(level);
  if (DataManager::Instance && DataManager::Instance->LevelList) {
    const PuzzleLevel* cached = DataManager::Instance->GetPuzzleLevel(level);
    return cached ? std::optional<PuzzleLevel>(*cached) : std::nullopt;
  }
  const PuzzleLevel* found = Packaged().Find(level);
  return found ? std::optional<PuzzleLevel>(*found) : std::nullopt;
}

}  // namespace LevelCatalogue
