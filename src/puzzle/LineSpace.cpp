#include "puzzle/LineSpace.h"

#include <typeinfo>

#include "engine/Render.h"
#include "engine/UiBuild.h"
#include "puzzle/GameColors.h"

using namespace engine;
using namespace engine::UiBuild;

void TriangleImage::Draw(const Affine& toWorld, const Rect& local, float alpha) {
  const Vector2 points[3] = {{local.x, local.y}, {local.x + local.width, local.y}, {local.x, local.y + local.height}};
  Render::DrawConvex(toWorld, points, 3, color.WithAlpha(color.a * alpha));
}

bool TriangleImage::GetDrawInputs(DrawInputs& into) const {
  if (typeid(*this) != typeid(TriangleImage)) return false;  // a class of its own may read more
  into.Set(color);
  return true;
}

namespace {

Image* Piece(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
  GameObject* o = Node(name, parent, position, size);
  Image* image = AddImage(o, Color::White());
  image->raycastTarget = false;
  return image;
}

// Both ends of a band take the same pieces; the right-hand end is the mirrored one.
constexpr float kEnd = LineSpace::Length / 2;
constexpr float kLipY = -LineSpace::Thickness / 2 - LineSpace::LipDepth / 2;

}  // namespace

GameObject* LineSpace::Build(GameObject* parent) {
  GameObject* root = Node("LineSpace", parent, {0, 0}, {Length, Thickness});
  auto* line = root->AddComponent<LineSpace>();
  // A raised piece of the band's size drawn under it, so its edge comes out of the same drawing
  // as the cells' own edges and lines up with them at every cell size.
  line->Shadow = Piece("Shadow", root, {0, 0}, {Length, Thickness});
  line->Shadow->lipDepth = LipDepth;
  line->Background = Piece("Background", root, {0, 0}, {Length, Thickness});
  // Band-coloured covers for the lip (black) and the top edge (white) at a turning end.
  const Vector2 maskSize{kEnd + 2, LipDepth + 2};
  line->BlackShadowLeftMask = Piece("BlackShadowLeftMask", root, {-kEnd / 2, kLipY}, maskSize);
  line->BlackShadowRightMask = Piece("BlackShadowRightMask", root, {kEnd / 2, kLipY}, maskSize);
  line->WhiteShadowLeftMask = Piece("WhiteShadowLeftMask", root, {-kEnd / 2, Thickness / 2 - 3}, {kEnd + 2, 6});
  line->WhiteShadowRightMask = Piece("WhiteShadowRightMask", root, {kEnd / 2, Thickness / 2 - 3}, {kEnd + 2, 6});
  line->BlackShadowLeftMask->gameObject()->SetActive(false);
  line->WhiteShadowLeftMask->gameObject()->SetActive(false);

  // The shading pieces sit at the left end; direction 2 mirrors them onto the right end.
  auto corner = [&](const char* name, float y, float h, Color tint) {
    GameObject* o = Node(name, root, {0, 0}, {Length, Thickness});
    GameObject* tri = Node("Triangle", o, {-kEnd + 6, y}, {12, h});
    auto* g = tri->AddComponent<TriangleImage>();
    g->color = tint;
    return std::pair<GameObject*, Graphic*>{o, g};
  };
  auto [black, blackTri] = corner("BlackTriangleShadow", kLipY, LipDepth, Color(0, 0, 0, 0.12f));
  // The top edge has no highlight to cut; its piece only keeps the slot.
  auto [white, whiteTri] = corner("WhiteTriangleShadow", Thickness / 2 - 4, 8, Color::Clear());
  line->BlackTriangleShadow = blackTri;
  line->WhiteTriangleShadow = whiteTri;
  line->BlackTriangleShadowMask = Piece("BlackTriangleShadowMask", black, {-kEnd / 2 + 4, kLipY}, {kEnd - 6, LipDepth + 2});
  line->WhiteTriangleShadowMask = Piece("WhiteTriangleShadowMask", white, {-kEnd / 2 + 4, Thickness / 2 - 3}, {kEnd - 6, 6});
  line->Refresh(GameColors::DefaultBackgroundColor, false);
  return root;
}

void LineSpace::Refresh(Color color, bool showShadow) {
  BlackTriangleShadowDir = 0;
  WhiteTriangleShadowDir = 0;
  Background->color = color;
  Shadow->color = color;
  Shadow->lipColor = GameColors::Shade(color);
  // The masks keep their show and hide rules but draw nothing: the vertical pieces, drawn last,
  // already cover a turning end, and a band-coloured cover there stuck out of the band's edge.
  for (Image* mask : {BlackShadowLeftMask, BlackShadowRightMask, WhiteShadowLeftMask, WhiteShadowRightMask,
                      BlackTriangleShadowMask, WhiteTriangleShadowMask})
    mask->color = color.WithAlpha(0);
  Shadow->gameObject()->SetActive(showShadow);
  BlackTriangleShadow->gameObject()->parent()->SetActive(false);
  WhiteTriangleShadow->gameObject()->parent()->SetActive(false);
  for (Image* hidden : {BlackShadowRightMask, WhiteShadowRightMask, BlackTriangleShadowMask, WhiteTriangleShadowMask})
    hidden->gameObject()->SetActive(false);
}

void LineSpace::ApplyCorner(int32_t value, int32_t& stored, Graphic* triangle, Image* triangleMask, Image* rightMask) {
  if (value == 0) return;
  GameObject* shading = triangle->gameObject()->parent();
  shading->SetActive(true);
  if (stored != 0 && stored != value) {
    // Both ends turn: cover the other end as well.
    rightMask->gameObject()->rect().anchoredPosition.x = stored == 1 ? kEnd / 2 : -kEnd / 2;
    rightMask->gameObject()->SetActive(true);
    triangleMask->gameObject()->SetActive(false);
    return;
  }
  stored = value;
  shading->rect().localScale.x = value == 2 ? -1.0f : 1.0f;
  triangleMask->gameObject()->SetActive(true);
}

void LineSpace::RefreshTriangleShadow(int32_t black, int32_t white) {
  ApplyCorner(black, BlackTriangleShadowDir, BlackTriangleShadow, BlackTriangleShadowMask, BlackShadowRightMask);
  ApplyCorner(white, WhiteTriangleShadowDir, WhiteTriangleShadow, WhiteTriangleShadowMask, WhiteShadowRightMask);
}
