#pragma once
// The judgement rules of a swipe, apart from the screen.
#include <functional>
#include <string>
#include <vector>

namespace SwipeRules {

// A swipe shorter than this may carry one cell too many.
inline constexpr float QuickSwipeTime = 0.5f;

// Orthogonal neighbours only.
bool IsAdjacent(int row1, int col1, int row2, int col2);

struct Verdict {
  std::string word;       // what is judged (maybe one letter shorter than traced)
  bool isAnswer = false;  // a key of the record
  bool dropLast = false;  // the quick-swipe allowance took the last cell off
};

// `letters` holds one UTF-8 letter per traced cell.
Verdict Judge(const std::vector<std::string>& letters, float pressTime,
              const std::function<bool(const std::string&)>& isAnswerKey);

// "letter_select_N" / "letter_deselect_N" with N = count mod 7.
std::string SelectSound(size_t count);
std::string DeselectSound(size_t count);

}  // namespace SwipeRules
