#pragma once
// Lays a level's answers out on a board: every answer on its own chain of orthogonally
// adjacent cells, all of them one connected shape, cropped to its bounding box. A randomised
// depth-first placement with restarts and board growth; run at level start and by the shuffle.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/LevelHistory.h"

struct BoardLayout {
  LetterDataMap Cells;  // longest answer first, equally long ones in answer-list order
  int32_t RowSize = 0;
  int32_t ColumnSize = 0;
  // Set only for answer sets that can never keep same letters of different answers apart.
  bool DistanceRuleWaived = false;
};

class BoardGenerator {
 public:
  enum class Direction : int32_t { Up = 0, Left = 1, Down = 2, Right = 3 };

  // One step of a word's path: x = row, y = column, and the directions in which the walk has
  // already left this cell. Equality ignores the directions.
  struct IntVector2 {
    int32_t x = 0;
    int32_t y = 0;
    std::vector<Direction> direction;

    bool operator==(const IntVector2& other) const { return x == other.x && y == other.y; }
    std::string ToString() const;
  };

  // 0 = empty, otherwise the UTF-16 code of the letter there.
  struct Grid {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<int32_t> cells;

    Grid(int32_t r, int32_t c) : rows(r), cols(c), cells(static_cast<size_t>(r) * c, 0) {}
    bool OnBoard(int32_t r, int32_t c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
    int32_t& At(int32_t r, int32_t c) { return cells[static_cast<size_t>(r) * cols + c]; }
    int32_t At(int32_t r, int32_t c) const { return cells[static_cast<size_t>(r) * cols + c]; }
  };

  // The cells recorded so far for the word being placed (unset where none yet).
  using OwnCells = std::vector<std::optional<LetterData>>;

  // A uniform integer in [min, maxExclusive).
  using RandomRange = std::function<int(int min, int maxExclusive)>;

  // Draws from the game's shared generator.
  BoardGenerator();
  explicit BoardGenerator(RandomRange random);

  // `answers` come from GetAnswerList: upper-case and distinct (empty and repeated words are
  // dropped here all the same).
  BoardLayout CalCellShape(std::vector<std::string> answers) const;

  // The square board the generator starts on for `letterCount` letters: the smallest n with
  // n * n >= letterCount, plus one when that square would be exactly full.
  static int32_t StartSize(int64_t letterCount);
  // How many times one board size is filled again before the board grows.
  static int RegenerationAllowance(int64_t letterCount);

  static std::vector<IntVector2> GetAllEmptyCell(const Grid& grid,
                                                 const std::vector<IntVector2>& excluded);
  static bool IsValidCell(int32_t row, int32_t col, const Grid& grid, int32_t letter,
                          const OwnCells* own);
  static bool isSelfLetterCell(int32_t row, int32_t col, const OwnCells* own);
  static Direction GetNextDirection(Direction direction);
  static std::string DrawAllCells(const Grid& grid);

 private:
  class Filling;
  RandomRange random_;
};
