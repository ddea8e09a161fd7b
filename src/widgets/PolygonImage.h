#pragma once
// Draws only its picture's tight outline: the image's quad becomes the picture's own mesh,
// stretched over the image's rectangle. A picture without one (a plain quad) is left alone.
#include "engine/Mesh.h"
#include "engine/Ui.h"

class PolygonImage : public engine::Component, public engine::IMeshModifier {
 public:
  engine::Image* image = nullptr;
  void ModifyMesh(engine::VertexHelper& vh) override;
};
