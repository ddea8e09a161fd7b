#pragma once
// One connector: the piece of band between two consecutive cells of a traced or found word,
// with the shade piece under horizontal bands and the corner shading where the word turns.
#include <cstdint>

#include "engine/Ui.h"

class LineSpace : public engine::Component {
 public:
  // Template size before scaling: long enough to cover both cells' rounded corners across the
  // gap, as tall as a cell.
  static constexpr float Length = 92;
  static constexpr float Thickness = 180;
  static constexpr float LipDepth = 8;  // how far the shade piece shows below the band

  engine::Image* Background = nullptr;
  engine::Image* Shadow = nullptr;
  engine::Image* BlackShadowLeftMask = nullptr;
  engine::Image* BlackShadowRightMask = nullptr;
  engine::Image* WhiteShadowLeftMask = nullptr;
  engine::Image* WhiteShadowRightMask = nullptr;
  engine::Image* BlackTriangleShadowMask = nullptr;
  engine::Image* WhiteTriangleShadowMask = nullptr;
  engine::Graphic* BlackTriangleShadow = nullptr;
  engine::Graphic* WhiteTriangleShadow = nullptr;
  int32_t BlackTriangleShadowDir = 0;
  int32_t WhiteTriangleShadowDir = 0;

  void Refresh(engine::Color color, bool showShadow);
  void RefreshTriangleShadow(int32_t black, int32_t white);

  // The connector template; the pool hands these out again under the name "LineSpace".
  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  void ApplyCorner(int32_t value, int32_t& stored, engine::Graphic* triangle, engine::Image* triangleMask,
                   engine::Image* rightMask);
};

// A right triangle filling the lower-left half of its rectangle (mirror it with a negative
// x scale). Corner shading of the bands.
class TriangleImage : public engine::Graphic {
 public:
  TriangleImage() { raycastTarget = false; }
  void Draw(const engine::Affine& toWorld, const engine::Rect& local, float alpha) override;

 protected:
  bool GetDrawInputs(DrawInputs& into) const override;
};
