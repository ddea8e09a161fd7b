#pragma once
// One level's fixed definition from the catalogue.
#include <cstdint>
#include <string>
#include <vector>

struct PuzzleLevel {
  int32_t level = 0;  // counted from 0; the player sees level + 1
  std::string themeString;
  std::string answers;  // words separated by "|"

  // Upper-cased, split at "|", empty pieces dropped, first occurrence of each word kept.
  // Every consumer of the answers goes through this list.
  std::vector<std::string> GetAnswerList() const;
  void SetAnswerList(const std::vector<std::string>& list);
};
