/*
 * Builds the shared dialog frame and the raised buttons that go inside it. Build returns the
 * pieces rather than a finished panel: the caller adds its own component to root, puts its widgets
 * under content and wires close.
 */
#include "screens/PanelFrame.h"

#include "engine/UiBuild.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace PanelFrame {

Parts Build(const std::string& name, GameObject* parent, Vector2 size, const std::string& title, bool withClose) {
  Parts parts;
  parts.root = Fill(name, parent);
  AddImage(parts.root, Color(0.08f, 0.06f, 0.16f, 0.6f));

  parts.content = Node("Content", parts.root, {0, 0}, size);
  GameObject* shadow = Node("Shadow", parts.content, {0, -16}, size);
  AddImage(shadow, Color(0, 0, 0, 0.22f), ImageShape::RoundedRect, 56)->raycastTarget = false;
  Image* card = AddImage(Fill("Card", parts.content), Theme::Panel, ImageShape::RoundedRect, 56);
  card->outlineWidth = 6;
  card->outlineColor = Color(1, 1, 1, 0.9f);

  // Centred on the card's top edge, so half of the ribbon's 130 height stands above the card.
  GameObject* ribbon = Node("Ribbon", parts.content, {0, size.y / 2}, {620, 130});
  Image* ribbonImage = AddImage(ribbon, Theme::Accent, ImageShape::RoundedRect, 65);
  ribbonImage->lipDepth = 10;
  ribbonImage->lipColor = Theme::AccentDark;
  ribbonImage->raycastTarget = false;
  Text* titleText = AddText(Node("Title", ribbon, {0, 4}, {580, 110}), title, 66, Color::White());
  titleText->shadowColor = Theme::AccentDark;
  titleText->shadowOffset = {0, -5};
  titleText->bestFit = true;

  if (withClose) {
    // On an 860 by 980 card the button is centred at 400, 480, just inside the corner at 430, 490,
    // and overlaps both edges.
    GameObject* close = Node("CloseButton", parts.content, {size.x / 2 - 30, size.y / 2 - 10}, {130, 130});
    AddSprite(close, "ui/close.png");
    parts.close = close->AddComponent<Button>();
  }
  return parts;
}

Button* RaisedButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 position,
                     Vector2 size, Color fill, const std::string& icon) {
  GameObject* object = Node(name, parent, position, size);
  // A corner radius of half the height gives fully round ends.
  Image* image = AddImage(object, fill, ImageShape::RoundedRect, size.y / 2);
  image->lipDepth = 12;
  image->lipColor = Color(fill.r * 0.72f, fill.g * 0.72f, fill.b * 0.72f, 1);
  // With no icon the size is 0, which leaves the label centred and 60 narrower than the button.
  const float iconSize = icon.empty() ? 0 : size.y * 0.8f;
  if (!icon.empty()) {
    GameObject* picture = Node("Icon", object, {-size.x / 2 + iconSize / 2 + 18, 4}, {iconSize, iconSize});
    AddSprite(picture, icon)->raycastTarget = false;
  }
  // The label moves right by half the icon and loses the icon's width. On a 600 by 116 button the
  // icon is 92.8 wide and ends at -189.2, and the label runs from -177.2 to 270.
  GameObject* text = Node("Text", object, {iconSize / 2, 4}, {size.x - iconSize - 60, size.y - 20});
  Text* labelText = AddText(text, label, size.y * 0.42f, Color::White());
  labelText->shadowColor = Color(0, 0, 0, 0.18f);
  labelText->bestFit = true;
  labelText->raycastTarget = false;
  return object->AddComponent<Button>();
}

}  // namespace PanelFrame
