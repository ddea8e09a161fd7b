#include "storage/AnswerColors.h"

#include <utility>

#include "engine/Random.h"

std::vector<std::string> GetRandomColor(int Count) {
  std::vector<std::string> palette(LetterBackgroundColor.begin(), LetterBackgroundColor.end());
  // The game's list shuffle: every step draws from the whole list. Biased on purpose, the
  // colour order players see depends on it.
  const int n = static_cast<int>(palette.size());
  for (int i = 0; i < n; ++i) {
    const int j = engine::Random::Range(0, n);
    std::swap(palette[j], palette[n - 1 - i]);
  }
  std::vector<std::string> colors;
  if (Count <= 0) return colors;
  colors.reserve(Count);
  for (int k = 0; k < Count; ++k) colors.push_back(palette[k % n]);
  return colors;
}
