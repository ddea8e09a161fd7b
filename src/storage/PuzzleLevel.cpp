/*
 * Converts a level's answers between the "|"-joined text and a word list.
 */
#include "storage/PuzzleLevel.h"

#include <algorithm>

#include "core/WordText.h"

std::vector<std::string> PuzzleLevel::GetAnswerList() const {
  const std::string upper = WordText::ToUpper(answers);
  std::vector<std::string> list;
  size_t start = 0;
  // The last piece sets start to size + 1, which ends the loop. "cat|DOG||Cat" gives CAT and DOG,
  // since upper-casing comes before the duplicate check.
  while (start <= upper.size()) {
    size_t bar = upper.find('|', start);
    if (bar == std::string::npos) bar = upper.size();
    std::string word = upper.substr(start, bar - start);
    if (!word.empty() && std::find(list.begin(), list.end(), word) == list.end()) {
      list.push_back(std::move(word));
    }
    start = bar + 1;
  }
  return list;
}

void PuzzleLevel::SetAnswerList(const std::vector<std::string>& list) {
  answers.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) answers += '|';
    answers += list[i];
  }
}
