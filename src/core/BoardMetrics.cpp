/*
 * Fits square cells into a board area and places their centres. CalCellSize yields the shape that
 * CellCenter needs, so both must get the same row and column counts.
 */
#include "core/BoardMetrics.h"

#include <algorithm>

namespace BoardMetrics {

CellShape CalCellSize(float width, float height, int32_t rowSize, int32_t columnSize) {
  CellShape shape;
  if (rowSize <= 0 || columnSize <= 0) return shape;
  // For 8 x 8 in 1010 x 1060, height allows 121.75 and width 115.5; the smaller wins, with scale
  // 0.64 and gap 6.4.
  const float byHeight = (height - 2 * Inset - (rowSize - 1) * DefaultSpace) / rowSize;
  const float byWidth = (width - 2 * Inset - (columnSize - 1) * DefaultSpace) / columnSize;
  shape.CellSize = std::clamp(std::min(byHeight, byWidth), 0.0f, MaxCellSize);
  shape.LetterScale = shape.CellSize / MaxCellSize;
  shape.SpaceSzie = shape.LetterScale * DefaultSpace;
  return shape;
}

int32_t LargestBoardSide() {
  // Width is the limit here: side 91 leaves cells of about 1.03, side 92 less than 1.
  int32_t side = 1;
  while (CalCellSize(BoardAreaWidth, BoardAreaHeight, side + 1, side + 1).CellSize >= 1.0f) ++side;
  return side;
}

Point CellCenter(const CellShape& shape, int32_t rowSize, int32_t columnSize, int32_t row,
                 int32_t col) {
  const float pitch = shape.CellSize + shape.SpaceSzie;
  const float boardWidth = columnSize * shape.CellSize + (columnSize - 1) * shape.SpaceSzie;
  const float boardHeight = rowSize * shape.CellSize + (rowSize - 1) * shape.SpaceSzie;
  // In a 2 x 2 board of 180 cells, cell (0, 0) lies at (-95, 95).
  return Point{col * pitch + shape.CellSize / 2 - boardWidth / 2,
               boardHeight / 2 - row * pitch - shape.CellSize / 2};
}

}  // namespace BoardMetrics
