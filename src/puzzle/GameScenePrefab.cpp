/*
 * Assembles the play screen's object tree in code and stores the parts in a GameScene's fields.
 * Small helpers produce the repeated shapes, and Build calls them from the top row down to the
 * prop bar, the reward widgets, the level-complete panel and the pointer feedback. Creation order
 * matters twice: later siblings are drawn over earlier ones, and the coin collector is wired to a
 * piggy bank and an extra-word button that must already exist. Cells, line bands and the wheel
 * token are not built here but handed over as functions for the scene to call.
 */
#include "puzzle/GameScenePrefab.h"

#include "engine/UiBuild.h"
#include "core/BoardMetrics.h"
#include "puzzle/GameColors.h"
#include "puzzle/ExtraZadaBtn.h"
#include "puzzle/GameCompletePanel.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LineSpace.h"
#include "puzzle/TextPreview.h"
#include "rewards/ExtraCoinsCollector.h"
#include "rewards/LuckyPlateButton.h"
#include "rewards/MoneyButton.h"
#include "rewards/PiggyBank.h"
#include "rewards/Turntable.h"
#include "screens/Theme.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Measured from the canvas top and shared by the close, dictionary and money items. A 112-high
// button centred at -84 runs from 28 to 140 units below the edge.
constexpr float kTopRowY = -84;
constexpr float kPropSize = 178;

// Both anchors are set to one point, so the element keeps the given size and follows that point of
// its parent when the screen size changes. With anchor {0, 1}, for example, it stays by the top
// left corner.
GameObject* Anchored(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                     Vector2 size) {
  GameObject* o = Node(name, parent, position, size);
  o->rect().anchorMin = o->rect().anchorMax = anchor;
  o->rect().pivot = pivot;
  return o;
}

// Wrapping is off and best fit is on, so a long title stays on one line and shrinks to its box
// instead of breaking.
Text* ShadowText(GameObject* o, const std::string& text, float size) {
  Text* t = AddText(o, text, size, Color::White());
  t->shadowColor = GameColors::TitleShadow;
  t->shadowOffset = {0, -6};
  t->wrap = false;
  t->bestFit = true;
  return t;
}

// The pieces of a prop button that change during play. The count text is a child of `has`, so
// hiding the badge hides the number with it.
struct PropParts {
  Button* button;
  Text* count;
  GameObject* has;
  GameObject* none;
};

// Builds one round prop button with both of its states in place, the count badge and the price
// tag. Neither is hidden here: ShowCount later switches one on and the other off. The price is
// written once and does not change with the count.
PropParts PropButton(const std::string& name, GameObject* bar, float x, const std::string& icon, int price) {
  GameObject* o = Node(name, bar, {x, 0}, {kPropSize, kPropSize});
  GameObject* shadow = Node("Shadow", o, {0, -9}, {kPropSize - 8, kPropSize - 8});
  AddImage(shadow, Color(0, 0, 0, 0.18f), ImageShape::Circle)->raycastTarget = false;
  AddSprite(o, icon);
  auto* button = o->AddComponent<Button>();
  button->pressedScale = 0.92f;

  // Centred at 62 with a size of 70, the badge reaches 97 on both axes, 8 past the button's half
  // size of 89, so it overhangs the top right corner.
  GameObject* has = Node("HasProp", o, {62, 62}, {70, 70});
  Image* badge = AddImage(has, Color::FromHex(0xe5484d), ImageShape::Circle);
  badge->outlineWidth = 5;
  badge->outlineColor = Color::White();
  // Decorations refuse the pointer so that a press on them still counts for the button underneath.
  badge->raycastTarget = false;
  GameObject* countText = Fill("CountText", has);
  Text* count = AddText(countText, "", 40, Color::White());
  count->wrap = false;
  count->bestFit = true;

  GameObject* none = Node("NoHasProp", o, {0, -82}, {150, 58});
  Image* tag = AddImage(none, Color::White(), ImageShape::RoundedRect, 29);
  tag->raycastTarget = false;
  tag->outlineWidth = 3;
  tag->outlineColor = Color(0, 0, 0, 0.08f);
  // Inside the 150-wide tag the coin covers x from -69 to -19 and the price box from -22 to 58. A
  // wider price shrinks to fit instead of running out of the tag.
  GameObject* coin = Node("Coin", none, {-44, 0}, {50, 50});
  AddSprite(coin, "ui/coin.png")->raycastTarget = false;
  GameObject* priceText = Node("Price", none, {18, 1}, {80, 50});
  Text* p = AddText(priceText, std::to_string(price), 38, GameColors::DefaultTextColor);
  p->wrap = false;
  p->bestFit = true;
  return {button, count, has, none};
}

}  // namespace

GameObject* GameScenePrefab::BuildTurntable(GameObject* cell) { return Turntable::Build(cell)->gameObject(); }

// The controller is added first and its fields are filled step by step, so it is complete only
// when this returns. `root` must outlive nothing but the call itself as far as this function goes,
// since it keeps no pointer to it.
GameScene* GameScenePrefab::Build(GameObject* root, ThemeSwapController* themes) {
  GameObject* canvas = Fill("GameCanvas", root);
  canvas->AddComponent<Canvas>()->sortingLayer = SortingLayer::UI;
  auto* scene = canvas->AddComponent<GameScene>();

  // ---- top row ----
  GameObject* close = Anchored("CloseBtn", canvas, {0, 1}, {0.5f, 0.5f}, {GameScene::CloseBtnDefaultX, kTopRowY},
                               {112, 112});
  AddSprite(close, "ui/close.png");
  close->AddComponent<Button>();
  scene->CloseBtn = close;

  GameObject* dict = Anchored("ZadaOnlineBtn", canvas, {0, 1}, {0.5f, 0.5f},
                              {GameScene::ZadaOnLineBtnDefaultX, kTopRowY}, {112, 112});
  AddSprite(dict, "ui/dictionary.png");
  dict->AddComponent<Button>();
  scene->ZadaOnlineBtn = dict;

  GameObject* level = Anchored("LevelText", canvas, {0.5f, 1}, {0.5f, 0.5f}, {0, GameScene::LevelTextDefaultY},
                               {420, 90});
  scene->LevelText = ShadowText(level, "LEVEL 1", 56);

  // The pivot is on the right edge, so the 360 units of width extend to the left of the anchored
  // point.
  GameObject* money = Anchored("MoneyButton", canvas, {1, 1}, {1, 0.5f}, {GameScene::MoneyButtonDefaultX, kTopRowY},
                               {360, 110});
  GameObject* counter = MoneyButton::Build(money);
  counter->rect().anchoredPosition = {-22, 0};
  if (auto* mb = counter->GetComponent<MoneyButton>()) {
    // The listener holds a Ref and tests it, so a press that arrives after the scene is gone does
    // nothing.
    Ref<GameScene> self(scene);
    mb->AddListener([self] {
      if (self) self->OnClickShopBtn();
    });
  }
  scene->MoneyButton = money;

  GameObject* themeRoot = Anchored("ThemeRoot", canvas, {0.5f, 1}, {0.5f, 0.5f}, {0, -220}, {1000, 110});
  GameObject* title = Node("ThemeTitle", themeRoot, {0, 0}, {980, 110});
  scene->ThemeTitle = ShadowText(title, "", 72);

  GameObject* previewHolder = Anchored("TextPreviewRoot", canvas, {0.5f, 1}, {0.5f, 0.5f}, {0, -352}, {1000, 150});
  scene->TextPreview = TextPreview::Build(previewHolder);

  // ---- board: cells, and the bands drawn over the gaps between them ----
  scene->LetterParent =
      Node("LetterParent", canvas, {0, -70}, {BoardMetrics::BoardAreaWidth, BoardMetrics::BoardAreaHeight});
  // Shares the centre (0, -70) with LetterParent, so the same local position means the same spot
  // in both. Move one and the other has to move too.
  scene->LineSpaceParent = Node("LineSpaceParent", canvas, {0, -70}, {1010, 1060});
  // Stored as functions because the number of cells and bands depends on the level. Nothing is
  // created until the scene calls them with a parent.
  scene->LetterCellPrefab = [](GameObject* parent) { return LetterCell::Build(parent); };
  scene->LineSpacePrefab = [](GameObject* parent) { return LineSpace::Build(parent); };
  scene->m_TurntablePrefab = [](GameObject* cell) { return BuildTurntable(cell); };

  // ---- prop bar ----
  GameObject* bottom = Anchored("Bottom", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, GameScene::BottomDefaultY},
                                {1080, 240});
  // Centres 230 apart and buttons 178 wide leave 52 units between neighbours.
  PropParts shuffle = PropButton("PropShuffleBtn", bottom, -230, "ui/prop_shuffle.png", LevelProgress::ShufflePrice);
  PropParts letter = PropButton("PropHintLetterBtn", bottom, 0, "ui/prop_hint_letter.png", LevelProgress::HintLetterPrice);
  PropParts word = PropButton("PropHintZadaBtn", bottom, 230, "ui/prop_hint_word.png", LevelProgress::HintZadaPrice);
  // PropButton gives its children the same names each time, so they are renamed here to tell the
  // three props apart in the tree.
  shuffle.count->gameObject()->SetName("ShuffleCountText");
  shuffle.has->SetName("HasPropShuffle");
  shuffle.none->SetName("NoHasPropShuffle");
  letter.count->gameObject()->SetName("PropHintLetterCountText");
  letter.has->SetName("HasPropHintLetter");
  letter.none->SetName("NoHasPropHintLetter");
  word.count->gameObject()->SetName("PropHintZadaCountText");
  word.has->SetName("HasPropHintZada");
  word.none->SetName("NoHasPropHintZada");
  scene->Bottom = bottom;
  scene->PropShuffleBtn = shuffle.button;
  scene->ShuffleCountText = shuffle.count;
  scene->HasPropShuffle = shuffle.has;
  scene->NoHasPropShuffle = shuffle.none;
  scene->PropHintLetterBtn = letter.button;
  scene->PropHintLetterCountText = letter.count;
  scene->HasPropHintLetter = letter.has;
  scene->NoHasPropHintLetter = letter.none;
  scene->PropHintZadaBtn = word.button;
  scene->PropHintZadaCountText = word.count;
  scene->HasPropHintZada = word.has;
  scene->NoHasPropHintZada = word.none;
  // Has to be built before the coin collector below, which borrows its effect layer and number
  // text.
  scene->m_ExtraZadaBtn = ExtraZadaBtn::Build(canvas);

  // ---- the piggy bank at the bottom right, and the level-end coins flying into it from the
  // extra-word button's place at the bottom left ----
  GameObject* bankRow = Anchored("PiggyBankRoot", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, 350}, {0, 0});
  scene->m_PiggyBank = PiggyBank::Build(bankRow);
  GameObject* extraRow = Anchored("ExtraZadaRoot", canvas, {0.5f, 0}, {0.5f, 0.5f}, {0, -90}, {0, 0});
  scene->m_ExtraCoins = ExtraCoinsCollector::Build(extraRow, {-440, 240});
  scene->m_ExtraCoins->m_PiggyBank = scene->m_PiggyBank;
  // The level-end coins leave from the extra-word button and count down on it.
  scene->m_ExtraCoins->m_EffectRect = scene->m_ExtraZadaBtn->EffectLayer();
  scene->m_ExtraCoins->m_NumText = scene->m_ExtraZadaBtn->m_NumText;
  // Cleared after Build, together with the two assignments above, so that the collector works on
  // the real button and not on a substitute.
  scene->m_ExtraCoins->m_StandIn = nullptr;
  GameObject* luckyRow = Anchored("LuckyPlateRoot", canvas, {1, 0}, {0.5f, 0.5f}, {-100, 350}, {0, 0});
  scene->m_LuckyPlateBtn = LuckyPlateButton::Build(luckyRow)->gameObject();

  // ---- the level-complete panel, over the play screen; the top row stays above it and works
  // (close, the dictionary, and the coin counter the chapter box pays into) ----
  GameObject* complete = GameCompletePanel::Build(canvas);
  // The panel was just added as the last child. Moving an earlier sibling to the panel's index
  // shifts the panel down by one, so the item lands right after it and is drawn on top. The index
  // is read again on each pass because every move changes it.
  for (GameObject* top : {close, dict, money}) top->SetSiblingIndex(complete->GetSiblingIndex());
  scene->GameCompletePanel = complete->GetComponent<GameCompletePanel>();
  scene->GameCompletePanel->m_GameScene = scene;
  scene->GameCompletePanel->m_Themes = themes;

  // ---- pointer feedback and the guide's hand, above everything else on this screen ----
  GameObject* particle = Node("TouchLetterParticle", canvas, {0, 0}, {64, 64});
  AddImage(particle, Color(1, 1, 1, 0.45f), ImageShape::Circle)->raycastTarget = false;
  // Starts hidden. The swipe code shows it at the pointer and hides it when the pointer leaves the
  // cells or is released.
  particle->SetActive(false);
  scene->TouchLetterParticle = particle;

  GameObject* finger = Node("Finger", canvas, {0, 0}, {10, 10});
  // The picture hangs off a small holder, so the scene moves Finger to a target while the hand is
  // drawn to its lower right. Centred at y -64 with height 150, its top edge is 11 above the
  // holder's centre.
  GameObject* hand = Node("Hand", finger, {32, -64}, {150, 150});
  AddSprite(hand, "ui/hand.png")->raycastTarget = false;
  finger->SetActive(false);
  scene->Finger = finger;
  return scene;
}
