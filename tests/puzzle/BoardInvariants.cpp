/*
 * Checks a generated board against the answers it was made from and returns at the first broken
 * rule, with a message about what broke it. The order of the steps matters: the walk over the
 * answers fills a map from square to letter, and the cropping, connection and same-letter checks
 * then work on that map.
 */
#include "BoardInvariants.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>

#include "core/WordText.h"

namespace {

// Points at the layout's word instead of copying it, so an entry must not outlive the layout.
struct Placed {
  const std::string* word;
  char16_t letter;
};

std::string Where(const LetterData& cell) {
  return cell.Answer + "@" + std::to_string(cell.Row) + "," + std::to_string(cell.Col);
}

}  // namespace

testing::AssertionResult BoardInvariantsHold(const std::vector<std::string>& answers,
                                             const BoardLayout& layout) {
  std::vector<std::string> expectedOrder = answers;
  // A stable sort keeps answers of equal length in their given order: SUN, MOON, STAR becomes
  // MOON, STAR, SUN. Lengths count UTF-16 units, since a letter such as É takes two bytes in UTF-8
  // but one unit.
  std::stable_sort(expectedOrder.begin(), expectedOrder.end(),
                   [](const std::string& a, const std::string& b) {
                     return WordText::Utf16Length(a) > WordText::Utf16Length(b);
                   });
  if (layout.Cells.Keys() != expectedOrder) {
    return testing::AssertionFailure() << "keys are not the answers longest first";
  }

  std::map<std::pair<int, int>, Placed> board;
  for (const auto& [word, cells] : layout.Cells) {
    const std::u16string units = *WordText::ToUtf16(word);
    if (cells.size() != units.size()) {
      return testing::AssertionFailure() << word << " has " << cells.size() << " cells";
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      const LetterData& cell = cells[i];
      if (cell.Letter != units[i] || cell.Answer != word) {
        return testing::AssertionFailure() << Where(cell) << " holds the wrong letter";
      }
      if (cell.State != LetterState::Normal || cell.ColorStr) {
        return testing::AssertionFailure() << Where(cell) << " is not fresh";
      }
      if (cell.Row < 0 || cell.Row >= layout.RowSize || cell.Col < 0 ||
          cell.Col >= layout.ColumnSize) {
        return testing::AssertionFailure() << Where(cell) << " is off the " << layout.RowSize
                                           << "x" << layout.ColumnSize << " board";
      }
      // The distance must be exactly 1: a diagonal step gives 1 + 1 = 2, and staying on the same
      // square gives 0.
      if (i > 0 && std::abs(cell.Row - cells[i - 1].Row) + std::abs(cell.Col - cells[i - 1].Col) != 1) {
        return testing::AssertionFailure() << Where(cell) << " is not next to the letter before";
      }
      if (!board.emplace(std::pair{cell.Row, cell.Col}, Placed{&word, cell.Letter}).second) {
        return testing::AssertionFailure() << Where(cell) << " shares its square";
      }
    }
  }
  if (board.empty()) {
    if (layout.RowSize != 0 || layout.ColumnSize != 0) {
      return testing::AssertionFailure() << "an empty board is not 0x0";
    }
    return testing::AssertionSuccess();
  }

  // The bounds check above keeps positions inside the stated size, so equal counts mean that no
  // row or column is empty.
  std::set<int> rows, cols;
  for (const auto& [pos, placed] : board) rows.insert(pos.first), cols.insert(pos.second);
  if (static_cast<int>(rows.size()) != layout.RowSize ||
      static_cast<int>(cols.size()) != layout.ColumnSize) {
    return testing::AssertionFailure() << "board is not cropped: " << rows.size() << " rows and "
                                       << cols.size() << " columns used of " << layout.RowSize
                                       << "x" << layout.ColumnSize;
  }

  // Flood fill from one square, which exists because the empty board has returned already. A
  // square is queued when it first enters seen, so none is queued twice and the loop ends.
  std::set<std::pair<int, int>> seen{board.begin()->first};
  std::queue<std::pair<int, int>> open;
  open.push(board.begin()->first);
  while (!open.empty()) {
    const auto [r, c] = open.front();
    open.pop();
    for (const auto& next : {std::pair{r - 1, c}, std::pair{r + 1, c}, std::pair{r, c - 1},
                             std::pair{r, c + 1}}) {
      if (board.count(next) && seen.insert(next).second) open.push(next);
    }
  }
  if (seen.size() != board.size()) {
    return testing::AssertionFailure() << "board falls apart into several groups";
  }

  // Distance 2 covers a diagonal, (1,1) to (2,2), as well as two steps in a line, (0,2) to (2,2).
  if (!layout.DistanceRuleWaived) {
    for (const auto& [a, pa] : board) {
      for (const auto& [b, pb] : board) {
        const int distance = std::abs(a.first - b.first) + std::abs(a.second - b.second);
        if (distance == 2 && pa.letter == pb.letter && *pa.word != *pb.word) {
          return testing::AssertionFailure()
                 << *pa.word << " and " << *pb.word << " put the same letter two steps apart at "
                 << a.first << "," << a.second << " and " << b.first << "," << b.second;
        }
      }
    }
  }
  return testing::AssertionSuccess();
}
