/*
 * Checks a parsed record step by step and returns the first fault as text for the log, or an empty
 * string. The cells come first, because the later checks of size, found words and lucky-wheel cell
 * rely on them.
 */
#include "puzzle/LevelHistoryValidator.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "puzzle/LuckyPlate.h"
#include "core/WordText.h"

namespace {

// Adds to cellCount word by word; the total is complete only when no fault is returned.
std::string CheckCells(const LevelHistory& history, size_t& cellCount) {
  std::unordered_set<int64_t> taken;
  for (const auto& entry : history.LetterDataDict) {
    const std::string& word = entry.first;
    const auto& cells = entry.second;
    const auto units = WordText::ToUtf16(word);
    if (!units || units->empty()) return "answer key \"" + word + "\" is not a word";
    // Equal lengths are settled before the loop, which uses one index for both the cells and the
    // letters.
    if (cells.size() != units->size()) return "cells of " + word + " do not match its length";
    for (size_t i = 0; i < cells.size(); ++i) {
      const LetterData& cell = cells[i];
      const auto where = [&] { return word + " letter " + std::to_string(i); };
      if (cell.Letter != (*units)[i]) return where() + " holds another letter";
      if (cell.Answer != word) return where() + " names another answer";
      const auto state = static_cast<int32_t>(cell.State);
      if (state < 0 || state > 2) return where() + " has an unknown state";
      if (cell.Row < 0 || cell.Row >= history.Row || cell.Col < 0 || cell.Col >= history.Col) {
        return where() + " lies outside the board";
      }
      // Row goes in the upper 32 bits and column in the lower, so each square has its own key: row
      // 1, column 2 gives 4294967298. The bounds check above has already ruled out negative
      // values.
      if (!taken.insert(int64_t{cell.Row} << 32 | static_cast<uint32_t>(cell.Col)).second) {
        return where() + " shares its square";
      }
      if (i > 0) {
        // The sum of row and column distance is 1 only for a direct neighbour. From (2,3), the
        // square (2,4) gives 1, the diagonal (3,4) gives 2.
        const int64_t step = std::llabs(int64_t{cell.Row} - cells[i - 1].Row) +
                             std::llabs(int64_t{cell.Col} - cells[i - 1].Col);
        if (step != 1) return where() + " is not next to the letter before";
      }
    }
    cellCount += cells.size();
  }
  return {};
}

}  // namespace

std::string ValidateLevelHistory(const LevelHistory& history) {
  if (history.Row < 0 || history.Col < 0) return "negative board size";
  size_t cellCount = 0;
  if (std::string fault = CheckCells(history, cellCount); !fault.empty()) return fault;
  // A generated board is cropped to its cells; a larger one would only cost memory to draw.
  if (static_cast<size_t>(history.Row) > cellCount || static_cast<size_t>(history.Col) > cellCount) {
    return "board larger than its cells";
  }
  for (size_t i = 0; i < history.AnswerList.size(); ++i) {
    const std::string& word = history.AnswerList[i];
    if (!history.LetterDataDict.Contains(word)) return "found word " + word + " is no answer";
    // Searches only the entries before i, so a hit means that the word came earlier.
    if (std::find(history.AnswerList.begin(), history.AnswerList.begin() + i, word) !=
        history.AnswerList.begin() + i) {
      return "found word " + word + " listed twice";
    }
  }
  if (history.ColorList.size() < history.LetterDataDict.size()) return "too few colours";
  if (history.LuckyPlatePos && !history.LuckyPlatePos->empty()) {
    const auto cell = ParseLuckyPlatePos(*history.LuckyPlatePos);
    const auto* cells = cell ? history.LetterDataDict.Find(cell->Answer) : nullptr;
    // The index counts from 0, so a three-letter answer accepts 0 to 2 and refuses 3.
    if (!cells || cell->Index < 0 || static_cast<size_t>(cell->Index) >= cells->size()) {
      return "lucky-wheel cell is not a letter of an answer";
    }
  }
  return {};
}
