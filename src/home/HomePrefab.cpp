/*
 * Assembles the home screen as a canvas, a UI root that carries the controller, and the logo, icon
 * buttons, money rows and play button beneath that root. The controller is added before its
 * widgets, and its fields are filled as each helper hands back a component. Pieces are pinned to
 * the top corners, the centre or the bottom edge of the root, so each offset is read from its own
 * anchor.
 */
#include "home/HomePrefab.h"

#include <string>

#include "engine/UiBuild.h"
#include "home/HomeController.h"
#include "rewards/MakeMoneyButton.h"
#include "rewards/MoneyButton.h"
#include "screens/Theme.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Offsets from the top edge, because both rows use anchors with y = 1; a more negative value sits
// lower.
constexpr float kTopRowY = -110;
constexpr float kSecondRowY = -310;
// The logo's tiles wear the first answer colours of the board.
constexpr uint32_t kTileColours[] = {0xD6444E, 0x9CC654, 0x56A1D5, 0xF2B134};

// An object centred on `position` from a point of its parent (0..1 each way).
GameObject* Placed(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  GameObject* object = Node(name, parent, position, size);
  object->rect().anchorMin = object->rect().anchorMax = anchor;
  return object;
}

// Returns the touch effect rather than the Button, since that is what the controller's fields
// take. Both sit on the root, beside the icon.
ButtonTouchEffect* IconButton(const std::string& name, GameObject* parent, Vector2 position, const std::string& icon,
                              const std::string& caption) {
  GameObject* root = Placed(name, parent, {0, 1}, position, {150, 150});
  AddSprite(root, icon);
  // The icon's lower edge is at -75 and this 50-high box spans -67 to -117, so the caption hangs
  // just below the picture.
  Text* label = AddText(Node("Caption", root, {0, -92}, {200, 50}), caption, 34, Color::White());
  label->shadowColor = Theme::TextDark.WithAlpha(0.5f);
  label->shadowOffset = {0, -3};
  label->raycastTarget = false;
  root->AddComponent<Button>();
  return root->AddComponent<ButtonTouchEffect>();
}

void Logo(GameObject* parent) {
  GameObject* logo = Placed("Logo", parent, {0.5f, 0.5f}, {0, 250}, {900, 420});
  const char letters[] = "ZADA";
  // The bound must match both the letters and kTileColours, which hold four entries each.
  for (int i = 0; i < 4; ++i) {
    // Centres the row on the logo: i = 0..3 gives x = -300, -100, 100, 300, leaving gaps of 20
    // between tiles 180 wide.
    const float x = (static_cast<float>(i) - 1.5f) * 200;
    GameObject* tile = Node("Tile", logo, {x, 80 + (i % 2 == 0 ? 10.0f : -10.0f)}, {180, 180});
    Image* face = AddImage(tile, Color::FromHex(kTileColours[i]), ImageShape::RoundedRect, 34);
    face->lipDepth = 14;
    const Color colour = Color::FromHex(kTileColours[i]);
    // The lip is the face colour at 70% brightness, so each tile gets a matching darker edge.
    face->lipColor = Color(colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, 1);
    face->raycastTarget = false;
    Text* letter = AddText(Node("Letter", tile, {0, 6}, {180, 180}), std::string(1, letters[i]), 130, Color::White());
    letter->shadowColor = Color(0, 0, 0, 0.18f);
    letter->raycastTarget = false;
  }
  Text* name = AddText(Node("Name", logo, {0, -110}, {900, 150}), "QUILLMERE", 122, Color::White());
  name->shadowColor = Theme::TextDark.WithAlpha(0.45f);
  name->shadowOffset = {0, -8};
  name->wrap = false;
  name->bestFit = true;
  name->raycastTarget = false;
  Text* tagline = AddText(Node("Tagline", logo, {0, -205}, {800, 70}), "Trace the words, fill the board", 46,
                          Theme::TextDark.WithAlpha(0.7f), false);
  tagline->raycastTarget = false;
}

// The play button: its face (which breathes, see HomeController) holds the level label.
ButtonTouchEffect* PlayButton(GameObject* parent, Text*& levelText) {
  // Anchored to the bottom centre, so the button stays 640 above the lower edge whatever the
  // screen height.
  GameObject* root = Placed("m_LevelBtn", parent, {0.5f, 0}, {0, 640}, {640, 210});
  GameObject* face = Fill("Face", root);
  // A radius of 105 is half of the 210 height, which rounds the ends fully.
  Image* image = AddImage(face, Theme::Accent, ImageShape::RoundedRect, 105);
  image->lipDepth = 16;
  image->lipColor = Theme::AccentDark;
  levelText = AddText(Node("m_LevelText", face, {0, 8}, {560, 150}), "LEVEL 1", 92, Color::White());
  levelText->shadowColor = Theme::AccentDark;
  levelText->shadowOffset = {0, -6};
  levelText->wrap = false;
  levelText->raycastTarget = false;
  root->AddComponent<Button>();
  return root->AddComponent<ButtonTouchEffect>();
}

}  // namespace

namespace HomePrefab {

// Returns the HomeUI object, not the canvas above it; that is where the controller can be found.
GameObject* Build(GameObject* sceneRoot) {
  GameObject* canvas = Fill("HomeCanvas", sceneRoot);
  canvas->AddComponent<Canvas>()->sortingLayer = SortingLayer::UI;
  GameObject* ui = Fill("HomeUI", canvas);
  auto* controller = ui->AddComponent<HomeController>();
  controller->m_CanvasGroup = ui->AddComponent<CanvasGroup>();

  Logo(ui);
  controller->m_SettingBtn = IconButton("m_SettingBtn", ui, {110, kTopRowY}, "ui/settings.png", "SETTINGS");
  controller->m_ThemeBtn = IconButton("m_ThemeBtn", ui, {110, kSecondRowY}, "ui/theme.png", "THEMES");

  // Centred 205 in from the right edge and 330 wide, the row spans 370 to 40 from that edge.
  GameObject* shopRow = Placed("m_ShopBtn", ui, {1, 1}, {-205, kTopRowY}, {330, 110});
  GameObject* counter = MoneyButton::Build(shopRow);
  controller->m_ShopBtn = counter->GetComponent<MoneyButton>();
  GameObject* cashRow = Placed("CashRow", ui, {1, 1}, {-205, kSecondRowY + 20}, {330, 110});
  controller->m_MakeMoneyBtn = MakeMoneyButton::Build(cashRow)->GetComponent<MakeMoneyButton>();
  // m_LevelText goes in by reference, so this one call fills two controller fields.
  controller->m_LevelBtn = PlayButton(ui, controller->m_LevelText);
  return ui;
}

}  // namespace HomePrefab
