#pragma once
// Where the connectors of a chain of cells go and which of them carry corner shading. Pure
// geometry on board positions, so the rules can be checked without a screen.
#include <cstdint>
#include <vector>

namespace LineSpaceLayout {

struct CellPos {
  int32_t Row = 0;
  int32_t Col = 0;
};

struct Connector {
  int from = 0;         // index of the first cell of the pair in the chain
  bool vertical = false;
  int dx = 0, dy = 0;   // offset from that cell, in half steps: right +1, up +1
  bool shadow = false;  // horizontal connectors carry the shade piece
};

// One RefreshTriangleShadow call: 0 = none, 1 = unmirrored, 2 = mirrored.
struct Corner {
  int target = 0;  // index into the connector list
  int black = 0;
  int white = 0;
};

struct Plan {
  std::vector<Connector> connectors;  // one per consecutive pair, in chain order
  std::vector<Corner> corners;        // in chain order
};

Plan Build(const std::vector<CellPos>& cells);

}  // namespace LineSpaceLayout
