/*
 * Turns a chain of cells into a plan in two passes: one connector per consecutive pair, then
 * corner shading wherever three consecutive cells turn.
 */
#include "puzzle/LineSpaceLayout.h"

#include <cstdlib>

namespace LineSpaceLayout {

Plan Build(const std::vector<CellPos>& cells) {
  Plan plan;
  // Also guards the reserve below: for an empty chain size() - 1 would wrap to a huge number.
  if (cells.size() < 2) return plan;
  plan.connectors.reserve(cells.size() - 1);
  for (size_t i = 0; i + 1 < cells.size(); ++i) {
    const CellPos& a = cells[i];
    const CellPos& b = cells[i + 1];
    Connector c;
    c.from = static_cast<int>(i);
    if (a.Row != b.Row) {
      c.vertical = true;
      c.dy = b.Row > a.Row ? -1 : 1;  // rows grow downwards, y grows upwards
    } else {
      c.dx = b.Col > a.Col ? 1 : -1;
      c.shadow = true;
    }
    plan.connectors.push_back(c);
  }
  for (size_t i = 0; i + 2 < cells.size(); ++i) {
    const CellPos& c0 = cells[i];
    const CellPos& c1 = cells[i + 1];
    const CellPos& c2 = cells[i + 2];
    if (std::abs(c2.Row - c0.Row) != 1 || std::abs(c2.Col - c0.Col) != 1) continue;
    const bool up = c2.Row < c0.Row;
    const int dc = c2.Col - c0.Col;
    Corner corner;
    // Shading goes on the horizontal connector of the turn. Cells (0,0), (0,1), (1,1) go right,
    // then down: target 0, black = 2, its right end.
    if (c1.Col == c2.Col) {
      corner.target = static_cast<int>(i);
      const int d = dc < 0 ? 1 : 2;
      (up ? corner.white : corner.black) = d;
    } else {
      corner.target = static_cast<int>(i + 1);
      const int d = dc < 0 ? 2 : 1;
      (up ? corner.black : corner.white) = d;
    }
    plan.corners.push_back(corner);
  }
  return plan;
}

}  // namespace LineSpaceLayout
