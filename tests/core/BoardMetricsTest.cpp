/*
 * Checks that cells are sized by the tighter of the two board directions and capped at full size,
 * and that the centres computed from that shape lie symmetrically around the origin.
 */
#include <gtest/gtest.h>

#include "core/BoardMetrics.h"

namespace {

using namespace BoardMetrics;

TEST(BoardMetrics, LargeAreaKeepsFullSizeCells) {
  const CellShape shape = CalCellSize(1000, 1000, 5, 5);
  EXPECT_FLOAT_EQ(shape.CellSize, 180);
  EXPECT_FLOAT_EQ(shape.LetterScale, 1);
  EXPECT_FLOAT_EQ(shape.SpaceSzie, 10);
  // Board 940 wide: the corners sit 470 - 90 from the centre, y growing upwards.
  const Point topLeft = CellCenter(shape, 5, 5, 0, 0);
  EXPECT_FLOAT_EQ(topLeft.x, -380);
  EXPECT_FLOAT_EQ(topLeft.y, 380);
  const Point bottomRight = CellCenter(shape, 5, 5, 4, 4);
  EXPECT_FLOAT_EQ(bottomRight.x, 380);
  EXPECT_FLOAT_EQ(bottomRight.y, -380);
}

TEST(BoardMetrics, NarrowAreaShrinksCellsAndGaps) {
  // Width decides: (600 - 16 - 5 * 10) / 6 = 89 against (1000 - 16 - 2 * 10) / 3.
  const CellShape shape = CalCellSize(600, 1000, 3, 6);
  EXPECT_FLOAT_EQ(shape.CellSize, 89);
  EXPECT_FLOAT_EQ(shape.LetterScale, 89.0f / 180);
  // Gaps shrink by the same ratio as the cells, 10 * 89 / 180, so neighbouring centres are about
  // 93.94 apart.
  EXPECT_FLOAT_EQ(shape.SpaceSzie, 890.0f / 180);
  const Point left = CellCenter(shape, 3, 6, 1, 0);
  const Point right = CellCenter(shape, 3, 6, 1, 5);
  EXPECT_FLOAT_EQ(left.x, -right.x);
  EXPECT_FLOAT_EQ(left.y, 0);
  EXPECT_FLOAT_EQ(right.x - left.x, 5 * (shape.CellSize + shape.SpaceSzie));
}

TEST(BoardMetrics, DegenerateInputsStaySane) {
  // Without rows or columns there is nothing to divide by, so the cap is expected.
  EXPECT_FLOAT_EQ(CalCellSize(1000, 1000, 0, 0).CellSize, MaxCellSize);
  // The fixed 16 taken off exceeds the 10 available, and the negative size becomes 0.
  EXPECT_FLOAT_EQ(CalCellSize(10, 10, 5, 5).CellSize, 0);
}

}  // namespace
