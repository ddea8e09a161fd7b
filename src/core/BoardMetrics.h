#pragma once
// Cell size and cell centres for a board of RowSize x ColumnSize in a board area of W x H.
#include <cstdint>

namespace BoardMetrics {

inline constexpr float Inset = 8.0f;          // margin on each side of the board area
inline constexpr float DefaultSpace = 10.0f;  // gap between cells before scaling
inline constexpr float MaxCellSize = 180.0f;  // also the edge at which letters have scale 1
// The play screen's board area.
inline constexpr float BoardAreaWidth = 1010.0f;
inline constexpr float BoardAreaHeight = 1060.0f;

struct CellShape {
  float CellSize = MaxCellSize;
  float LetterScale = 1.0f;
  float SpaceSzie = DefaultSpace;
};

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

// Never negative; an empty board keeps the full size.
CellShape CalCellSize(float width, float height, int32_t rowSize, int32_t columnSize);

// The most rows (and columns) a board may have while its cells stay at least a pixel wide in
// the board area.
int32_t LargestBoardSide();

// Centre of (row, col) relative to the centre of the board area, y growing upwards.
Point CellCenter(const CellShape& shape, int32_t rowSize, int32_t columnSize, int32_t row,
                 int32_t col);

}  // namespace BoardMetrics
