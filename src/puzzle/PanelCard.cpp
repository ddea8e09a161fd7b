#include "puzzle/PanelCard.h"

#include <algorithm>

#include "engine/Render.h"
#include "engine/UiBuild.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr float kRadius = 56, kLip = 14;

// The dimmed screen, drawn only around the card: blending the whole screen cost more than
// everything else on it. The card's rounded corners get a square of dim each, which the card,
// drawn over them, covers but for the corner itself.
class ScreenDim : public Graphic {
 public:
  GameObject* hole = nullptr;

  void Draw(const Affine& toWorld, const Rect& local, float alpha) override {
    const Color tint = color.WithAlpha(color.a * alpha);
    const Rect screen = WorldRect(toWorld, local);
    if (!hole || !hole->activeInHierarchy()) {
      Render::DrawRoundedRect({}, screen, 0, tint);
      return;
    }
    const Affine holeToWorld = hole->LocalToWorld();
    const Rect cut = WorldRect(holeToWorld, hole->LocalRect());
    const float corner = std::min({kRadius * std::min(std::fabs(holeToWorld.a), std::fabs(holeToWorld.d)),
                                   cut.width / 2, cut.height / 2});
    const float right = screen.x + screen.width, screenTop = screen.y + screen.height;
    const float l = std::clamp(cut.x, screen.x, right), r = std::clamp(cut.x + cut.width, l, right);
    const float b = std::clamp(cut.y, screen.y, screenTop), t = std::clamp(cut.y + cut.height, b, screenTop);
    Render::DrawRoundedRect({}, {screen.x, t, screen.width, screenTop - t}, 0, tint);
    Render::DrawRoundedRect({}, {screen.x, screen.y, screen.width, b - screen.y}, 0, tint);
    Render::DrawRoundedRect({}, {screen.x, b, l - screen.x, t - b}, 0, tint);
    Render::DrawRoundedRect({}, {r, b, right - r, t - b}, 0, tint);
    for (const Vector2 at : {Vector2{l, b}, Vector2{r - corner, b}, Vector2{l, t - corner}, Vector2{r - corner, t - corner}})
      Render::DrawRoundedRect({}, {at.x, at.y, corner, corner}, 0, tint);
  }

 private:
  static Rect WorldRect(const Affine& toWorld, const Rect& r) {
    const Vector2 a = toWorld.Apply({r.x, r.y}), b = toWorld.Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
};

}  // namespace

GameObject* BuildPanelCard(GameObject* root, Vector2 size) {
  // The dimmed screen also keeps taps off whatever lies under the panel.
  auto* dim = root->AddComponent<ScreenDim>();
  dim->color = Color(0.08f, 0.06f, 0.16f, 0.6f);
  GameObject* content = Node("Content", root, {0, 0}, size);
  dim->hole = content;
  // One opaque face with a raised edge: a rim or a soft shadow would each cost another
  // card-sized copy or blend a frame.
  Image* face = AddImage(Fill("Card", content), Theme::Panel, ImageShape::RoundedRect, kRadius);
  face->lipDepth = kLip;
  face->lipColor = Theme::PanelEdge;
  return content;
}

Button* AddPanelHeader(GameObject* card, const std::string& title, float titleY, const char* icon) {
  const Vector2 size = card->rect().sizeDelta;
  if (icon) AddSprite(Node("Badge", card, {0, size.y / 2}, {190, 190}), icon)->raycastTarget = false;
  Text* text = AddText(Node("Title", card, {0, size.y / 2 - titleY}, {size.x - 200, 100}), title, 72, Theme::TextDark);
  text->wrap = false;
  text->bestFit = true;
  GameObject* close = Node("CloseBtn", card, {size.x / 2 - 40, size.y / 2 - 40}, {120, 120});
  AddSprite(close, "ui/close.png");
  return close->AddComponent<Button>();
}
