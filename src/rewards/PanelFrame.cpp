/*
 * Builds the plain parts that reward panels are assembled from, without any behaviour of their
 * own. BuildPanelFrame stacks a dimmed full-screen root, a card, a title and a close button, and
 * hands back pointers to them; SkinButton makes one labelled button. Neither attaches a click
 * listener, so the caller does that, and objects passed through Skinned name a ThemeUIItem instead
 * of a fixed picture.
 */
#include "rewards/PanelFrame.h"

#include "engine/UiBuild.h"
#include "rewards/ThemeSwapBase.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Each use here gives the object its image first and then the skin component.
void Skinned(GameObject* object, ThemeUIItem item) {
  auto* skin = object->AddComponent<ThemeImage>();
  skin->m_ThemeItem = item;
}

}  // namespace

PanelFrame BuildPanelFrame(const std::string& name, GameObject* parent, const std::string& title, float height) {
  PanelFrame f;
  f.root = Fill(name, parent);
  // The dim also keeps taps off whatever lies under the panel.
  AddImage(f.root, Color(0.08f, 0.06f, 0.16f, 0.62f));
  f.content = Node("Content", f.root, {0, -20}, {960, height});
  GameObject* card = Fill("Card", f.content);
  Image* cardImage = AddImage(card, Color::White(), ImageShape::RoundedRect, 56);
  cardImage->raycastTarget = true;
  Skinned(card, ThemeUIItem::ZadaDialogBG);

  // Offsets are from the card's centre, so title and close button follow the top edge: at height
  // 1400 the edge is at 700, the title's centre at 605 and the button's at 660.
  GameObject* ribbon = Node("Title", f.content, {0, height / 2 - 95}, {760, 120});
  f.title = AddText(ribbon, title, 72, Color::White());
  f.title->shadowColor = Theme::TextDark.WithAlpha(0.35f);
  f.title->shadowOffset = {0, -5};
  f.title->wrap = false;
  f.title->bestFit = true;

  GameObject* close = Node("CloseButton", f.content, {430, height / 2 - 40}, {150, 150});
  AddImage(close, Color::White(), ImageShape::Circle);
  Skinned(close, ThemeUIItem::CommonCircleBtn);
  // A white cross of two rounded bars, so the skin's circle shows around it.
  for (float angle : {45.0f, -45.0f}) {
    GameObject* bar = Node("Cross", close, {0, 4}, {74, 20});
    bar->rect().localRotationZ = angle;
    AddImage(bar, Color::White(), ImageShape::RoundedRect, 10)->raycastTarget = false;
  }
  f.close = close->AddComponent<Button>();
  return f;
}

Button* SkinButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position,
                   Vector2 size, float labelSize) {
  GameObject* o = Node(name, parent, position, size);
  // Half the height as corner radius gives fully round ends.
  AddImage(o, Theme::Accent, ImageShape::RoundedRect, size.y / 2);
  Skinned(o, ThemeUIItem::CommonFilletBtn);
  GameObject* textObject = Node("Text", o, {0, 6}, {size.x - 60, size.y - 40});
  Text* text = AddText(textObject, label, labelSize, Color::White());
  text->wrap = false;
  text->bestFit = true;
  text->shadowColor = Color(0, 0, 0, 0.25f);
  text->shadowOffset = {0, -4};
  return o->AddComponent<Button>();
}
