// A board must not let an answer be traced over another answer's cells unless the words force it.
#include <gtest/gtest.h>

#include "core/WordText.h"
#include "puzzle/CrossTrace.h"

namespace {

struct Cell {
  int32_t row, col;
};

PlacedWord Word(const char* text, std::vector<Cell> cells, int32_t columns) {
  PlacedWord word{*WordText::ToUtf16(text), {}};
  for (const Cell& c : cells) word.squares.push_back(c.row * columns + c.col);
  return word;
}

TEST(CrossTraceTest, FindsTracesThatOnlyTheLayoutMade) {
  struct Case {
    const char* name;
    int32_t rows, columns;
    std::vector<std::pair<const char*, std::vector<Cell>>> words;
    std::optional<size_t> crossed;
  };
  const std::vector<Case> cases = {
      // F I D E / I G A T / W I K .: FIG runs F(0,0) I(1,0) G(1,1) over KIWI's I.
      {"over another answer's letter", 3, 4,
       {{"FIG", {{0, 0}, {0, 1}, {1, 1}}},
        {"DATE", {{0, 2}, {1, 2}, {1, 3}, {0, 3}}},
        {"KIWI", {{2, 2}, {2, 1}, {2, 0}, {1, 0}}}},
       0},
      // C A T / . . D / D O G: the one-letter answer D also stands inside DOG, as the words say.
      {"a letter inside another answer", 3, 3,
       {{"CAT", {{0, 0}, {0, 1}, {0, 2}}}, {"DOG", {{2, 0}, {2, 1}, {2, 2}}}, {"D", {{1, 2}}}},
       std::nullopt},
      {"separate words", 2, 3, {{"CAT", {{0, 0}, {0, 1}, {0, 2}}}, {"DOG", {{1, 0}, {1, 1}, {1, 2}}}}, std::nullopt},
      // H O T D O G / . . D O G .: HOTDOG can turn down into the second DOG's O and G.
      {"turning into another answer", 2, 6,
       {{"HOTDOG", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}}, {"DOG", {{1, 2}, {1, 3}, {1, 4}}}},
       0},
      // DOG along HOTDOG's own chain is forced by the words; so is GOD along it backwards.
      {"forced by the words", 1, 9,
       {{"HOTDOG", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}}, {"GOD", {{0, 6}, {0, 7}, {0, 8}}}},
       std::nullopt},
      // A palindrome read backwards over its own cells is still the answer.
      {"own cells backwards", 1, 3, {{"EYE", {{0, 0}, {0, 1}, {0, 2}}}}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<PlacedWord> words;
    for (const auto& [text, cells] : c.words) words.push_back(Word(text, cells, c.columns));
    EXPECT_EQ(FindCrossTrace(words, c.rows, c.columns), c.crossed) << c.name;
  }
}

}  // namespace
