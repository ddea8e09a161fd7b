/*
 * Shows the themes as a scrolling grid and lets the player pick one. OnShow notes the current
 * theme and hands the grid a fill callback; the grid then calls FillItem with a cell and an index,
 * and the theme at that index goes to ThemeItem::InitUI. A click on an unlocked cell gives its
 * theme to ThemeSwapController and closes the panel. The list and the current theme come from that
 * controller, so without it the grid stays unfilled. Start raises the effect layer and OnCloseOver
 * sets it back.
 */
#include "rewards/ThemePanel.h"

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/UiBuild.h"
#include "rewards/PanelFrame.h"
#include "rewards/ThemeSwapController.h"
#include "screens/EffectLayerManager.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioModule.h"
#include "storage/PlayerDataModule.h"
#include "widgets/ButtonTouchEffect.h"
#include "widgets/CircularScrollRect.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr Vector2 kCell{260, 470};
constexpr float kSpacing = 40;
constexpr int kColumns = 3;
// The preview is 24 narrower than the cell, so 12 of the frame shows at each side.
constexpr Vector2 kPreview{236, 420};

void Send(const char* event, const std::map<std::string, std::string>& parameters = {}) {
  AnalyticsManager::SendNamed(event, parameters);
}

}  // namespace

void ThemeItem::InitUI(const ThemeData& data, const std::string& currentThemeId) {
  // The copy lets Click work without the list or an index.
  m_ThemeData = data;
  m_Unlocked = PlayerDataModule::Instance().CurrentLevel() >= data.CompleteLevel;
  // The state objects are switched on or off every time, so the outcome does not depend on what
  // the cell showed before.
  if (BgImage) {
    BgImage->gameObject()->SetActive(m_Unlocked);
    if (m_Unlocked && ThemeSwapController::CheckInstance())
      BgImage->sprite = ThemeSwapController::Instance().GetThemeSmallBG(data.PreviewPath).value_or("");
  }
  // Exactly one of the three marks ends up on: locked wins even for the current theme, then
  // Selected, then UnLock for the rest.
  const bool selected = m_Unlocked && data.ThemeId == currentThemeId;
  if (Selected) Selected->SetActive(selected);
  if (UnLock) UnLock->SetActive(m_Unlocked && !selected);
  if (Locked) Locked->SetActive(!m_Unlocked);
  if (LevelText) {
    LevelText->gameObject()->SetActive(!m_Unlocked);
    LevelText->text = "Complete\nLevel " + std::to_string(data.CompleteLevel);
  }
}

void ThemeItem::Click() {
  // The button stays live on locked cells, so the refusal happens here.
  if (!m_Unlocked) return;
  AudioModule::Instance().PlayAudioEffect("click");
  Send("Click_ThemeDialog_ThemeBtn", {{"ThemeId", m_ThemeData.ThemeId}});
  // Handed over before the close, as m_ThemeData lives in this cell.
  if (ThemeSwapController::CheckInstance()) ThemeSwapController::Instance().CheckedTheme(m_ThemeData);
  UIManager::Instance().CloseUI(UIPath::ThemePanel);
}

GameObject* ThemeItem::Build(GameObject* parent) {
  GameObject* root = Node("ThemeItem", parent, {0, 0}, kCell);
  // The frame is the hit area of the whole cell.
  Image* frame = AddImage(root, Color::White(), ImageShape::RoundedRect, 34);
  frame->outlineWidth = 4;
  frame->outlineColor = Color(0, 0, 0, 0.06f);
  GameObject* well = Node("Well", root, {0, 0}, kPreview);
  AddImage(well, Color(0.55f, 0.52f, 0.66f, 1), ImageShape::RoundedRect, 24)->raycastTarget = false;
  GameObject* bg = Node("BgImage", root, {0, 0}, kPreview);
  Image* bgImage = AddImage(bg, Color::White());
  bgImage->raycastTarget = false;

  // Picked: a ribbon and a tick badge; unlocked but not picked: a "USE" tag.
  GameObject* selected = Node("Selected", root, {0, 0}, kCell);
  Image* ring = AddImage(selected, Color::Clear(), ImageShape::RoundedRect, 34);
  ring->outlineWidth = 12;
  ring->outlineColor = Theme::Accent;
  ring->raycastTarget = false;
  // Sits at y -195, the same height as the UnLock tag; InitUI never shows both.
  GameObject* badge = Node("Tick", selected, {0, -kCell.y / 2 + 40}, {210, 70});
  AddImage(badge, Theme::Accent, ImageShape::RoundedRect, 35)->raycastTarget = false;
  AddText(Fill("Label", badge), "IN USE", 38, Color::White());
  GameObject* unlock = Node("UnLock", root, {0, -kCell.y / 2 + 40}, {170, 70});
  Image* tag = AddImage(unlock, Color(1, 1, 1, 0.92f), ImageShape::RoundedRect, 35);
  tag->raycastTarget = false;
  AddText(Fill("Label", unlock), "USE", 38, Theme::TextDark);

  // Locked: a padlock over the dark well and the level that opens it.
  GameObject* locked = Node("Locked", root, {0, 70}, {110, 130});
  GameObject* shackle = Node("Shackle", locked, {0, 30}, {80, 90});
  Image* shackleImage = AddImage(shackle, Color::Clear(), ImageShape::RoundedRect, 40);
  shackleImage->outlineWidth = 16;
  shackleImage->outlineColor = Color(1, 1, 1, 0.9f);
  shackleImage->raycastTarget = false;
  GameObject* body = Node("Body", locked, {0, -22}, {110, 84});
  AddImage(body, Color(1, 1, 1, 0.95f), ImageShape::RoundedRect, 18)->raycastTarget = false;
  GameObject* hole = Node("Keyhole", body, {0, 4}, {22, 34});
  AddImage(hole, Color(0.55f, 0.52f, 0.66f, 1), ImageShape::RoundedRect, 11)->raycastTarget = false;
  GameObject* levelText = Node("LevelText", root, {0, -90}, {230, 140});
  Text* level = AddText(levelText, "", 42, Color::White());
  level->lineSpacing = 1.1f;
  level->shadowColor = Color(0, 0, 0, 0.25f);
  level->shadowOffset = {0, -3};

  auto* item = root->AddComponent<ThemeItem>();
  item->BgImage = bgImage;
  item->LevelText = level;
  item->Selected = selected;
  item->UnLock = unlock;
  item->Locked = locked;
  auto* button = root->AddComponent<Button>();
  button->pressedScale = 0.96f;
  Ref<ThemeItem> self(item);
  button->AddListener([self] {
    if (self) self->Click();
  });
  return root;
}

ThemePanel::ThemePanel() {
  EscapeType = WindowEscapeType::Close;
  ShowType = PanelShowType::Largen;
}

void ThemePanel::Start() {
  Ref<ThemePanel> self(this);
  if (CloseButton) ButtonTouchEffect::Get(CloseButton)->AddListener([self] {
      if (!self) return;
      Send("Click_ThemeDialog_Close");
      UIManager::Instance().CloseUI(self.Get());
    });
  // Paired with OnCloseOver, which puts the layer back to Default.
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->SetCanvasLayer(SortingLayer::UpUI);
}

void ThemePanel::OnShow(const UIParams&) {
  Send("Show_ThemeDialog");
  if (!Grid || !ThemeSwapController::CheckInstance()) return;
  // Must be set before ShowList, since FillItem compares every cell with it.
  m_ShownThemeId = ThemeSwapController::Instance().CurrentThemeId();
  Ref<ThemePanel> self(this);
  // The callback has to be in place before ShowList asks for cells.
  Grid->Init([self](GameObject* cell, int index) {
    if (self) self->FillItem(cell, index);
  });
  Grid->ShowList(static_cast<int>(ThemeSwapController::Instance().GetThemeDataList().size()), 0);
}

void ThemePanel::FillItem(GameObject* cell, int index) {
  const auto& list = ThemeSwapController::Instance().GetThemeDataList();
  auto* item = cell->GetComponent<ThemeItem>();
  // An index outside the list leaves the cell as it was.
  if (!item || index < 0 || index >= static_cast<int>(list.size())) return;
  item->InitUI(list[index], m_ShownThemeId);
}

void ThemePanel::OnCloseOver() {
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->SetCanvasLayer(SortingLayer::Default);
  if (EventManager::CheckInstance()) EventManager::Instance().TriggerEvent(EventName::UI_EVENT_PLAY_HOME_ANI);
}

GameObject* ThemePanel::Build(GameObject* parent) {
  PanelFrame frame = BuildPanelFrame("ThemePanel", parent, "THEMES", 1400);
  // Width is 3 * 260 + 2 * 40 = 860, which leaves 50 on each side of the 960 card. Height 1110
  // centred at -95 reaches from 460 down to -650, under the title's lower edge at 545 and 50 above
  // the card's bottom.
  GameObject* view = Node("Grid", frame.content, {0, -95}, {kColumns * kCell.x + (kColumns - 1) * kSpacing, 1110});
  view->AddComponent<RectMask>();
  // The view's own image takes the drags between cells.
  AddImage(view, Color::Clear());
  GameObject* content = Node("ItemsTransform", view, {0, 0}, view->rect().sizeDelta);
  // Carries only the cell's size; the visible cells are made by ThemeItem::Build through
  // m_CellPrefab.
  GameObject* cellTemplate = Node("ThemeItemPrefab", view, {0, 0}, kCell);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = true;
  scroll->horizontal = false;
  auto* grid = view->AddComponent<CircularScrollRect>();
  grid->m_CellGameObject = cellTemplate;
  grid->m_CellPrefab = &ThemeItem::Build;
  // The list scrolls vertically, and m_Row takes the number of cells side by side.
  grid->m_Row = kColumns;
  grid->m_Spacing = kSpacing;
  grid->Top = 20;
  grid->Bottom = 20;

  // The panel sits on the root with the dim, while m_Content is the card alone, the part the entry
  // animation moves.
  auto* panel = frame.root->AddComponent<ThemePanel>();
  panel->m_Content = frame.content;
  panel->CloseButton = frame.close;
  panel->ItemsTransform = content;
  panel->Grid = grid;
  return frame.root;
}

void ThemePanel::Register() { Resources::RegisterPrefab(UIPath::ThemePanel, &ThemePanel::Build); }
