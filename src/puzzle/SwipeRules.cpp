/*
 * Decides which cells may follow each other, which word a finished swipe stands for, and which
 * numbered sound goes with a letter count.
 */
#include "puzzle/SwipeRules.h"

#include <cstdlib>

namespace SwipeRules {

bool IsAdjacent(int row1, int col1, int row2, int col2) {
  return (row1 == row2 && std::abs(col1 - col2) == 1) || (col1 == col2 && std::abs(row1 - row2) == 1);
}

Verdict Judge(const std::vector<std::string>& letters, float pressTime,
              const std::function<bool(const std::string&)>& isAnswerKey) {
  Verdict v;
  for (const std::string& l : letters) v.word += l;
  if (isAnswerKey(v.word)) {
    v.isAnswer = true;
    return v;
  }
  // The full word was tried first, so a quick but correct swipe is never shortened. C, A, T, S in
  // 0.3 s becomes CAT if only CAT is a key.
  if (letters.size() >= 3 && pressTime < QuickSwipeTime) {
    std::string shorter = v.word.substr(0, v.word.size() - letters.back().size());
    if (isAnswerKey(shorter)) {
      v.word = std::move(shorter);
      v.isAnswer = true;
      v.dropLast = true;
    }
  }
  return v;
}

std::string SelectSound(size_t count) { return "letter_select_" + std::to_string(count % 7); }
std::string DeselectSound(size_t count) { return "letter_deselect_" + std::to_string(count % 7); }

}  // namespace SwipeRules
