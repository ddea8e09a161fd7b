// The wheel panel's object tree. The wheel (its disc, spokes, pegs and the cells' icons and
// amounts) is one cached picture, composed when a cell changes and turned whole each frame: the
// software renderer fills each turned piece pixel by pixel, some 4 ms a frame for the pieces
// alone, and blending the still disc under them cost as much again.
#include <cmath>
#include <string>

#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "rewards/TurnTablePanel.h"
#include "rewards/TurntableItem.h"
#include "rewards/TurntableNeedle.h"
#include "screens/Theme.h"
#include "screens/UIPath.h"
#include "widgets/ButtonTouchEffect.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Radii are measured from the wheel's centre, half of kWheelSize being 420. A peg, 26 wide at 392,
// spans 379 to 405, and a cell, 210 tall at 262, spans 157 to 367 along its own radius, so the
// cells stay inside the ring of pegs. Changing one value means checking the others.
constexpr float kWheelY = 130, kWheelSize = 840, kCellRadius = 262, kPegRadius = 392;
const Color kDisc = Color::FromHex(0x5B3FA8);
const Color kRim = Color::FromHex(0xF2AE2E);

// Angles start straight up and grow counterclockwise, the sense of localRotationZ, so one number
// can both place a piece and turn it. Polar(90, 392) gives (-392, 0), the left side of the wheel.
Vector2 Polar(float degrees, float radius) {
  const float a = degrees * 3.14159265f / 180;
  return {-std::sin(a) * radius, std::cos(a) * radius};
}

// Lets MakeButton do the work, then adjusts the label it made, found by the name "Text". labelOut
// is written only when that label exists; otherwise the caller's pointer keeps its earlier value.
// A caller that passes labelOut should pass labelName too, or the label ends up with an empty
// name.
ButtonTouchEffect* PanelButton(const std::string& name, GameObject* parent, const std::string& label, Vector2 at,
                               Vector2 size, Color fill, Text** labelOut = nullptr, const std::string& labelName = "",
                               bool video = false) {
  Button* button = MakeButton(name, parent, label, at, size, fill, Color::White(), 60);
  if (auto* image = button->gameObject()->GetComponent<Image>()) {
    image->lipDepth = 10;
    // The lip is the fill at 70% of each channel, so 0.5 becomes 0.35.
    image->lipColor = Color(fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f);
  }
  GameObject* text = button->gameObject()->FindChild("Text");
  if (video && text) {
    // The icon's centre sits 70 in from the left edge, at x -140 on a button 420 wide, and the
    // label shifts 36 to the right to make room.
    GameObject* icon = Node("Video", button->gameObject(), {-size.x / 2 + 70, 0}, {84, 84});
    AddSprite(icon, "ui/video.png")->raycastTarget = false;
    text->rect().anchoredPosition.x += 36;
  }
  if (labelOut && text) {
    *labelOut = text->GetComponent<Text>();
    // Renamed last, because the lookup above depends on the old name.
    text->SetName(labelName);
  }
  return ButtonTouchEffect::Get(button);
}

// The icons made here all share one spot on the card, so each starts hidden; showing one means
// hiding the one shown before it.
GameObject* ResultIcon(const std::string& name, GameObject* card, const std::string& sprite) {
  GameObject* icon = Node(name, card, {0, 40}, {230, 230});
  Image* image = AddSprite(icon, sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  icon->SetActive(false);
  return icon;
}

}  // namespace

// What hangs under RotateObj turns with the wheel; the hub, needle, card and buttons are children
// of Content and stay still. The panel component is added early so that each part can be stored in
// it as soon as it is made.
GameObject* TurnTablePanel::Build(GameObject* parent) {
  GameObject* root = Fill("TurnTablePanel", parent);
  AddImage(root, Color(0.08f, 0.05f, 0.18f, 0.78f));
  GameObject* content = Node("Content", root, {0, 0}, {1000, 1600});
  auto* panel = root->AddComponent<TurnTablePanel>();
  panel->m_Content = content;

  GameObject* title = Node("Title", content, {0, 680}, {760, 140});
  Text* titleText = AddText(title, "LUCKY SPIN", 104, Color::White());
  titleText->wrap = false;
  titleText->bestFit = true;
  titleText->shadowColor = Theme::TextDark.WithAlpha(0.5f);
  titleText->shadowOffset = {0, -8};

  GameObject* close = Node("CloseButton", content, {430, 680}, {112, 112});
  AddSprite(close, "ui/close.png");
  panel->CloseButton = close->AddComponent<Button>();

  GameObject* wheel = Node("RotateObj", content, {0, kWheelY}, {kWheelSize, kWheelSize});
  // Pieces added under this object become part of the cached picture, so anything that must not
  // turn belongs under Content instead.
  wheel->AddComponent<CachedLayer>();
  panel->RotateObj = wheel;
  // The disc: a gold rim round a deep face.
  GameObject* disc = Node("WheelDisc", wheel, {0, 0}, {kWheelSize, kWheelSize});
  GameObject* face = Node("Face", disc, {0, 0}, {kWheelSize - 40, kWheelSize - 40});
  Image* faceImage = AddImage(face, kDisc, ImageShape::Circle);
  faceImage->outlineWidth = 34;
  faceImage->outlineColor = kRim;
  faceImage->raycastTarget = false;
  panel->WheelDisc = disc;
  for (int k = 0; k < 8; ++k) {
    // Pegs and spokes stand half a step past their cell, on the border with the next one.
    // TurntableNeedle counts pegs from its own constants, the first at 22.5 degrees and then one
    // every 45, and not from these objects, so CellAngle has to agree with them.
    const float cellAngle = CellAngle * k, pegAngle = cellAngle + CellAngle / 2;
    // A spoke 290 long centred at 215 runs from 70 to 360, which tucks its inner end under the
    // hub, whose radius is 85.
    GameObject* spoke = Node("Spoke" + std::to_string(k), wheel, Polar(pegAngle, 215), {6, 290});
    spoke->rect().localRotationZ = pegAngle;
    AddImage(spoke, Color(1, 1, 1, 0.35f))->raycastTarget = false;
    GameObject* peg = Node("Peg" + std::to_string(k), wheel, Polar(pegAngle, kPegRadius), {26, 26});
    AddImage(peg, Color::FromHex(0xFFF3C4), ImageShape::Circle)->raycastTarget = false;
  }
  for (int k = 0; k < 8; ++k) {
    TurntableItem* item = TurntableItem::Build(wheel, k, CellAngle * k, kCellRadius);
    // Pushed in order of k, so an index in the list is also the cell's place counted
    // counterclockwise from the top.
    panel->m_TurntableItemList.push_back(item);
  }
  // Points into the list just filled, so it has to follow the loop. Index 2 is the cell at twice
  // CellAngle.
  panel->TurntableMoneyItem = panel->m_TurntableItemList[2];

  GameObject* hub = Node("CenterImage", content, {0, kWheelY}, {170, 170});
  Image* hubImage = AddImage(hub, kRim, ImageShape::Circle);
  hubImage->outlineWidth = 10;
  hubImage->outlineColor = Color::White();
  hubImage->raycastTarget = false;
  GameObject* star = Node("Star", hub, {0, 0}, {104, 104});
  AddSprite(star, "ui/star.png")->raycastTarget = false;
  panel->CenterImage = hub;

  GameObject* needle = Node("PlateNeedle", content, {0, kWheelY + kWheelSize / 2 - 6}, {120, 120});
  // With the pivot three quarters of the way up, a flick swings the long lower part, which reaches
  // over the pegs, while the top moves little.
  needle->rect().pivot = {0.5f, 0.75f};
  AddSprite(needle, "ui/wheel_pointer.png")->raycastTarget = false;
  auto* pointer = needle->AddComponent<TurntableNeedle>();
  // The needle reads the rotation of this very object; while the pointer is null, its LateUpdate
  // returns at once and counts no pegs.
  pointer->m_Wheel = wheel;
  panel->PlateNeedle = pointer;

  // The result card over the wheel's place.
  GameObject* card = Node("SuccessPan", content, {0, kWheelY}, {720, 600});
  Image* cardImage = AddImage(card, Theme::Panel, ImageShape::RoundedRect, 60);
  cardImage->outlineWidth = 8;
  cardImage->outlineColor = kRim;
  panel->SuccessPan = card;
  GameObject* won = Node("Won", card, {0, 225}, {600, 90});
  AddText(won, "YOU WON", 66, Theme::TextDark);
  panel->m_CoinsImage = ResultIcon("CoinsImage", card, "ui/coin.png");
  panel->m_ShuffleImage = ResultIcon("ShuffleImage", card, "ui/prop_shuffle.png");
  panel->m_HintLetterImage = ResultIcon("HintLetterImage", card, "ui/prop_hint_letter.png");
  panel->m_HintZadaImage = ResultIcon("HintZadaImage", card, "ui/prop_hint_word.png");
  GameObject* amount = Node("SuccessText", card, {0, -190}, {600, 120});
  panel->SuccessText = AddText(amount, "", 104, Theme::Accent);
  panel->SuccessText->wrap = false;

  // All four buttons share this row. COLLECT spans -435 to -15 and x2 spans 15 to 435, while SPIN
  // and SPIN AGAIN are centred and overlap both. Build leaves all four active, so the choice of
  // which to show is not made here.
  constexpr float kButtonsY = -520;
  const Color green = Color::FromHex(0x34B36B), purple = Color::FromHex(0x7A5CD6);
  panel->RotateButton = PanelButton("RotateButton", content, "SPIN", {0, kButtonsY}, {560, 170}, Theme::Accent);
  panel->ColletTextButton = PanelButton("ColletTextButton", content, "COLLECT", {-225, kButtonsY}, {420, 160}, green);
  panel->WatchAdButton =
      PanelButton("WatchAdButton", content, "x2", {225, kButtonsY}, {420, 160}, purple, &panel->RateText, "RateText", true);
  panel->SpinAgainButton = PanelButton("SpinAgainButton", content, "SPIN AGAIN(2/2)", {0, kButtonsY}, {700, 160},
                                       purple, &panel->SpinAgainText, "SpinAgainText", true);
  return root;
}

void RegisterTurnTablePanel() { Resources::RegisterPrefab(UIPath::TurnTablePanel, &TurnTablePanel::Build); }
