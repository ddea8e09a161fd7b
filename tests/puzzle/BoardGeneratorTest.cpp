#include <gtest/gtest.h>

#include <deque>

#include "BoardInvariants.h"
#include "support/LogCapture.h"
#include "engine/Random.h"
#include "puzzle/BoardGenerator.h"

namespace {

using Direction = BoardGenerator::Direction;

// Plays back chosen draws and checks each is asked for in the range the algorithm names.
class ScriptedRandom {
 public:
  struct Draw {
    int maxExclusive;
    int value;
  };
  explicit ScriptedRandom(std::vector<Draw> draws) : draws_(draws.begin(), draws.end()) {}

  BoardGenerator::RandomRange Function() {
    return [this](int min, int maxExclusive) {
      EXPECT_EQ(min, 0);
      if (draws_.empty()) {
        ADD_FAILURE() << "unexpected draw below " << maxExclusive;
        return 0;
      }
      const Draw draw = draws_.front();
      draws_.pop_front();
      EXPECT_EQ(maxExclusive, draw.maxExclusive);
      return draw.value;
    };
  }
  bool Exhausted() const { return draws_.empty(); }

 private:
  std::deque<Draw> draws_;
};

std::vector<std::pair<int, int>> Positions(const BoardLayout& layout, const std::string& word) {
  std::vector<std::pair<int, int>> out;
  for (const LetterData& cell : *layout.Cells.Find(word)) out.emplace_back(cell.Row, cell.Col);
  return out;
}

using Cells = std::vector<std::pair<int, int>>;

TEST(BoardGeneratorStart, SizeAndAllowanceFollowTheLetterCount) {
  const std::vector<std::pair<int, int>> sizes = {
      {0, 1},  {1, 2},  {2, 2},  {4, 3},  {15, 4}, {16, 5}, {17, 5},
      {24, 5}, {25, 6}, {26, 6}, {36, 7}, {60, 8}, {64, 9}, {10000, 101}};
  for (const auto& [letters, size] : sizes) {
    EXPECT_EQ(BoardGenerator::StartSize(letters), size) << letters << " letters";
  }
  const std::vector<std::pair<int, int>> allowances = {{1, 2}, {30, 2}, {31, 1}, {60, 1}, {61, 0}};
  for (const auto& [letters, allowance] : allowances) {
    EXPECT_EQ(BoardGenerator::RegenerationAllowance(letters), allowance) << letters << " letters";
  }
}

TEST(BoardGeneratorStart, FirstCandidateCountShowsTheStartBoard) {
  struct Case {
    std::vector<std::string> answers;
    int startSide;
  };
  const std::vector<Case> cases = {
      {{"ABCDEFGH", "IJKLMNOP"}, 5},                  // 16 letters
      {{"ABCDEFGHI", "JKLMNOPQ"}, 5},                 // 17
      {{"ABCDEFGHIJKL", "MNOPQRSTUVWX"}, 5},          // 24
      {{"ABCDEFGHIJKLM", "NOPQRSTUVWXY"}, 6},         // 25
      {{"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ"}, 6},        // 26
  };
  for (const Case& c : cases) {
    engine::Random::Seed(3);
    LogCapture log;
    BoardGenerator().CalCellShape(c.answers);
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "fill word : " + c.answers[0]);
    EXPECT_EQ(log.Lines()[1], "try 0 time empty = " + std::to_string(c.startSide * c.startSide));
  }
}

TEST(BoardGeneratorWalk, GoesStraightThenTurnsInRotationAfterABlockedStep) {
  // 4 letters start on 3x3. Start at (0,0) heading Down: A B C down the left edge, the straight
  // step from C leaves the board, so C is abandoned and B turns from Down to Right.
  ScriptedRandom random({{9, 0}, {4, static_cast<int>(Direction::Down)}});
  LogCapture log;
  const BoardLayout layout = BoardGenerator(random.Function()).CalCellShape({"ABCD"});
  EXPECT_TRUE(random.Exhausted());
  EXPECT_EQ(Positions(layout, "ABCD"), (Cells{{0, 0}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(layout.RowSize, 2);
  EXPECT_EQ(layout.ColumnSize, 3);
  const std::vector<std::string> expected = {"fill word : ABCD", "try 0 time empty = 9", "0,0",
                                             "fill success", "A**\nBCD\n***\n"};
  EXPECT_EQ(log.Lines(), expected);
}

TEST(BoardGeneratorWalk, AStartCellThatCannotLeaveIsNeverTriedAgain) {
  // Heading Up from the top-left corner fails at once; the next attempt no longer offers that
  // cell. From (2,0) heading Right, C falls off the edge, B turns Up and D goes straight on.
  ScriptedRandom random({{9, 0}, {4, static_cast<int>(Direction::Up)},
                         {8, 5}, {4, static_cast<int>(Direction::Right)}});
  LogCapture log;
  const BoardLayout layout = BoardGenerator(random.Function()).CalCellShape({"ABCD"});
  EXPECT_TRUE(random.Exhausted());
  EXPECT_TRUE(log.Contains("try 1 time empty = 8"));
  EXPECT_TRUE(log.Contains("2,0"));
  EXPECT_EQ(Positions(layout, "ABCD"), (Cells{{2, 0}, {2, 1}, {1, 1}, {0, 1}}));
  EXPECT_EQ(layout.RowSize, 3);
  EXPECT_EQ(layout.ColumnSize, 2);
}

TEST(BoardGeneratorWalk, AFreshCellOnlyGoesStraight) {
  // From (0,1) every way fails on 3x3: a cell reached by a turn never turns itself, so the
  // attempt gives up without trying the remaining squares, and the next start is drawn.
  ScriptedRandom random({{9, 1}, {4, static_cast<int>(Direction::Down)},
                         {8, 0}, {4, static_cast<int>(Direction::Down)}});
  LogCapture log;
  const BoardLayout layout = BoardGenerator(random.Function()).CalCellShape({"ABCD"});
  EXPECT_TRUE(random.Exhausted());
  EXPECT_EQ(Positions(layout, "ABCD"), (Cells{{0, 0}, {1, 0}, {1, 1}, {1, 2}}));
}

TEST(BoardGeneratorWalk, ALaterWordMustStartNextToALetter) {
  // ABC + D = 4 letters on 3x3. ABC along the top row; D first drawn at (2,0), which touches
  // nothing, then at (1,0) under the A.
  ScriptedRandom random({{9, 0}, {4, static_cast<int>(Direction::Right)}, {6, 3}, {5, 0}});
  LogCapture log;
  const BoardLayout layout = BoardGenerator(random.Function()).CalCellShape({"D", "ABC"});
  EXPECT_TRUE(random.Exhausted());
  EXPECT_EQ(layout.Cells.Keys(), (std::vector<std::string>{"ABC", "D"}));
  EXPECT_EQ(Positions(layout, "ABC"), (Cells{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(Positions(layout, "D"), (Cells{{1, 0}}));
  EXPECT_EQ(log.Count("stop to fill for continuous"), 1u);
  EXPECT_EQ(layout.RowSize, 2);
  EXPECT_EQ(layout.ColumnSize, 3);
}

TEST(BoardGeneratorWalk, SingleOneLetterAnswerIsCroppedToOneCell) {
  for (int pick = 0; pick < 4; ++pick) {
    ScriptedRandom random({{4, pick}});  // one letter: a random cell of a 2x2 board
    const BoardLayout layout = BoardGenerator(random.Function()).CalCellShape({"Q"});
    EXPECT_TRUE(random.Exhausted());
    EXPECT_EQ(layout.RowSize, 1);
    EXPECT_EQ(layout.ColumnSize, 1);
    EXPECT_EQ(Positions(layout, "Q"), (Cells{{0, 0}}));
  }
}

TEST(BoardGeneratorRules, IsValidCellRejectsTheSameLetterTwoStepsAwayFromAnotherWord) {
  BoardGenerator::Grid grid(5, 5);
  grid.At(2, 2) = u'E';
  BoardGenerator::OwnCells own(3);
  own[0] = LetterData{u'E', "EYE", LetterState::Normal, 2, 2, std::nullopt};
  struct Case {
    int row, col;
    int32_t letter;
    bool valid;
    const char* logLine;
  };
  const std::vector<Case> cases = {
      {1, 1, u'E', false, "stop to fill for multi answer"},    // diagonal
      {3, 3, u'E', false, "stop to fill for multi answer"},
      {0, 2, u'E', false, "stop to fill for multi answer 2"},  // two cells apart in a line
      {2, 4, u'E', false, "stop to fill for multi answer 2"},
      {2, 3, u'E', true, nullptr},                              // orthogonal neighbour is fine
      {1, 1, u'X', true, nullptr},                              // another letter is fine
      {0, 0, u'E', true, nullptr},                              // three steps away
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(BoardGenerator::IsValidCell(c.row, c.col, grid, c.letter, nullptr), c.valid)
        << c.row << "," << c.col;
    if (c.logLine) {
      EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logLine});
    }
    // The word's own letter never blocks it.
    EXPECT_TRUE(BoardGenerator::IsValidCell(c.row, c.col, grid, c.letter, &own));
  }
}

TEST(BoardGeneratorRules, EmptyCellsScanRowsThenColumnsWithoutExcluded) {
  BoardGenerator::Grid grid(2, 3);
  grid.At(0, 1) = u'A';
  const auto cells = BoardGenerator::GetAllEmptyCell(grid, {BoardGenerator::IntVector2{1, 0, {}}});
  std::vector<std::pair<int, int>> got;
  for (const auto& cell : cells) got.emplace_back(cell.x, cell.y);
  EXPECT_EQ(got, (Cells{{0, 0}, {0, 2}, {1, 1}, {1, 2}}));
  EXPECT_EQ(BoardGenerator::GetNextDirection(Direction::Up), Direction::Left);
  EXPECT_EQ(BoardGenerator::GetNextDirection(Direction::Down), Direction::Right);
  EXPECT_EQ(BoardGenerator::GetNextDirection(Direction::Right), Direction::Up);
  EXPECT_EQ((BoardGenerator::IntVector2{3, 4, {}}).ToString(), "x = 3, y = 4");
}

TEST(BoardGeneratorGrowth, AnImpossibleSetGrowsThenGivesUpTheSecondPathRule) {
  // Every square next to AA is two steps from one of its A, so A can never join it.
  QuietLog quiet;
  LogCapture log;
  engine::Random::Seed(11);
  const BoardLayout layout = BoardGenerator().CalCellShape({"A", "AA"});
  EXPECT_TRUE(layout.DistanceRuleWaived);
  EXPECT_TRUE(BoardInvariantsHold({"A", "AA"}, layout));
  // 3 letters: each size is filled three times, growing 2x2 -> 3x2 -> 3x3 -> 4x3 ...
  std::vector<std::string> firstTries;
  for (size_t i = 0; i + 1 < log.Lines().size(); ++i) {
    if (log.Lines()[i] == "fill word : AA") firstTries.push_back(log.Lines()[i + 1]);
  }
  const std::vector<int> areas = {4, 6, 9, 12, 16, 20, 25, 30, 36};
  ASSERT_GE(firstTries.size(), areas.size() * 3);
  for (size_t k = 0; k < areas.size() * 3; ++k) {
    EXPECT_EQ(firstTries[k], "try 0 time empty = " + std::to_string(areas[k / 3])) << k;
  }
}

TEST(BoardGeneratorInput, EmptyAndRepeatedWordsAreDropped) {
  engine::Random::Seed(5);
  const BoardLayout empty = BoardGenerator().CalCellShape({});
  EXPECT_TRUE(empty.Cells.empty());
  EXPECT_EQ(empty.RowSize, 0);
  EXPECT_EQ(empty.ColumnSize, 0);
  QuietLog quiet;
  const BoardLayout layout = BoardGenerator().CalCellShape({"CAT", "", "DOG", "CAT"});
  EXPECT_TRUE(BoardInvariantsHold({"CAT", "DOG"}, layout));
}

}  // namespace
