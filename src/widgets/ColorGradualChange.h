#pragma once
// A colour gradient over the graphic it sits on: towards `color` along each quad's vertical centre
// line (isMid), or from the first vertex's colour to `color` across the whole mesh.
#include "engine/Mesh.h"
#include "engine/Object.h"

class ColorGradualChange : public engine::Component, public engine::IMeshModifier {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };
  Direction mDirection = Direction::Vertical;
  engine::Color color = engine::Color::White();
  bool isMid = true;

  void ModifyMesh(engine::VertexHelper& vh) override;
};
