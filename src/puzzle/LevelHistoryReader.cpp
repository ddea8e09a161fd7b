/*
 * Accepts a stored record only if it parses, belongs to the given level and passes validation.
 */
#include "puzzle/LevelHistoryReader.h"

#include "engine/Log.h"
#include "puzzle/LevelHistoryJson.h"
#include "puzzle/LevelHistoryValidator.h"

std::optional<LevelHistory> ReadLevelHistory(std::string_view text, const PuzzleLevel& level) {
  if (text.empty()) return std::nullopt;
  auto history = ParseLevelHistory(text);
  if (!history) {
    engine::Log::Info("saved level record discarded: not a record");
    return std::nullopt;
  }
  if (history->Level != level.level) return std::nullopt;
  const auto answers = level.GetAnswerList();
  // With equal counts, finding each word of the level leaves no room for a foreign one, as long as
  // the level's words are distinct.
  if (history->LetterDataDict.size() != answers.size()) return std::nullopt;
  for (const std::string& word : answers) {
    if (!history->LetterDataDict.Contains(word)) return std::nullopt;
  }
  if (const std::string fault = ValidateLevelHistory(*history); !fault.empty()) {
    engine::Log::Info("saved level record discarded: {}", fault);
    return std::nullopt;
  }
  return history;
}
