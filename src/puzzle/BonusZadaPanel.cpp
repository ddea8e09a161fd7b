/*
 * Shows the extra words a player has found and leads from them to the dictionary. OnShow copies
 * the word list into the panel and refreshes the scroll list, whose rows hold only an index and
 * read their word back from the panel. Tapping a row or the dictionary button does not open the
 * dictionary directly: it records the chosen word, raises a flag and closes the panel, and
 * OnCloseOver then opens the dictionary if the flag is set. Build creates the object tree and
 * fills the fields that the other methods use.
 */
#include "puzzle/BonusZadaPanel.h"

#include <any>

#include "core/WordText.h"
#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "puzzle/PanelCard.h"
#include "services/analytics/AnalyticsManager.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/audio/AudioModule.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

constexpr float kCardWidth = 920, kCardHeight = 1360;
// kListY is shared by the well, the view and the empty tip, so moving it keeps all three aligned.
constexpr float kListWidth = 800, kListHeight = 820, kListY = -60;
const Color kRowColor = Color::White();
const Color kDisabled = Color::FromHex(0xc9c4d6);

// Makes both the template cell and the rows created through MakeItem, so a change here reaches
// both.
BonusZadaItem* BuildRow(GameObject* parent, BonusZadaPanel* panel) {
  GameObject* row = Node("ExtraItem", parent, {0, 0}, {kListWidth - 20, BonusZadaPanel::RowHeight});
  // Corners well under half the height leave solid rows between them, which copy without blending.
  Image* pill = AddImage(row, kRowColor, ImageShape::RoundedRect, 32);
  pill->lipDepth = 6;
  pill->lipColor = Color::FromHex(0xd8d2e6);
  auto* item = row->AddComponent<BonusZadaItem>();
  item->Panel = panel;
  // The word box spans x = -340 to 280 and the icon starts at 281, so a long word shrinks to fit
  // instead of running under the icon.
  GameObject* word = Node("WordText", row, {-30, 2}, {kListWidth - 180, BonusZadaPanel::RowHeight - 20});
  item->WordText = AddText(word, "", 54, Theme::TextDark);
  item->WordText->wrap = false;
  item->WordText->bestFit = true;
  item->WordText->raycastTarget = false;
  GameObject* icon = Node("DictIcon", row, {kListWidth / 2 - 80, 0}, {78, 78});
  AddSprite(icon, "ui/dictionary.png")->raycastTarget = false;
  item->Btn = row->AddComponent<Button>();
  item->Btn->pressedScale = 0.97f;
  return item;
}

}  // namespace

void BonusZadaItem::Start() {
  // The listener tests its Ref before use. Index is read at tap time, so a row that has been
  // refreshed for another word reports the one it shows now.
  Ref<BonusZadaItem> self(this);
  if (Btn) Btn->AddListener([self] {
      if (self && self->Panel) self->Panel->OnClickWord(self->Index);
    });
}

void BonusZadaItem::RefreshItem(int Idx) {
  // Index is stored even when the range check below fails, in which case the old text stays;
  // OnClickWord checks the range again for that reason.
  Index = Idx;
  if (!Panel || !WordText || Idx < 0 || Idx >= static_cast<int>(Panel->m_ExtraList.size())) return;
  // Only the displayed text is upper-cased; m_ExtraList keeps the spelling it was given, and that
  // is what the dictionary receives.
  WordText->text = WordText::ToUpper(Panel->m_ExtraList[static_cast<size_t>(Idx)]);
}

BonusZadaPanel::BonusZadaPanel() {
  ShowType = PanelShowType::Largen;
}

void BonusZadaPanel::Start() {
  Ref<BonusZadaPanel> self(this);
  if (m_DictionaryBtn) m_DictionaryBtn->AddListener([self] {
      if (self) self->OnClickDictionaryBtn();
    });
  if (m_CloseBtn) m_CloseBtn->AddListener([self] {
      if (self) self->OnBackBtnClick();
    });
  m_IsShowDic = false;
  AnalyticsManager::SendNamed("Show_Game_ExtralZada");
}

void BonusZadaPanel::OnShow(const UIParams& Parm) {
  // Cleared first so that a missing or differently typed parameter gives an empty list, not the
  // words of an earlier showing. The pointer form of any_cast yields null on a type mismatch
  // instead of throwing.
  m_ExtraList.clear();
  if (!Parm.empty())
    if (const auto* list = std::any_cast<std::vector<std::string>>(&Parm[0])) m_ExtraList = *list;
  const int n = static_cast<int>(m_ExtraList.size());
  // Must come after m_ExtraList is filled, because RefreshItem reads the words from it.
  if (m_Parent) m_Parent->RefreshScrollView(0, n);
  if (m_EmptyTip) m_EmptyTip->SetActive(n == 0);
  // No words gives a blank label, 1 gives "1 word found" and 3 gives "3 words found".
  if (m_CountText)
    m_CountText->text = n == 0 ? "" : std::to_string(n) + (n == 1 ? " word found" : " words found");
  if (m_DictionaryBtn) {
    // Disabling the button and greying its parts go together, and both branches are set each time
    // so that a later showing with words restores the accent look.
    m_DictionaryBtn->interactable = n > 0;
    const Color fill = n > 0 ? Theme::Accent : kDisabled;
    GameObject* button = m_DictionaryBtn->gameObject();
    if (GameObject* face = button->FindChild("Face")) face->GetComponent<Image>()->color = fill;
    if (GameObject* lip = button->FindChild("Lip"))
      lip->GetComponent<Image>()->color = {fill.r * 0.7f, fill.g * 0.7f, fill.b * 0.7f, 1};
    if (GameObject* icon = button->FindChild("Icon")) icon->GetComponent<Image>()->color.a = n > 0 ? 1 : 0.55f;
  }
}

// Takes a position in m_ExtraList; one outside the list is ignored and the panel stays open.
void BonusZadaPanel::OnClickWord(int index) {
  if (index < 0 || index >= static_cast<int>(m_ExtraList.size())) return;
  m_IsShowDic = true;
  // Chosen before CloseUI, since OnCloseOver reads both the flag and the word.
  m_CheckedExtra = m_ExtraList[static_cast<size_t>(index)];
  UIManager::Instance().CloseUI(this);
}

void BonusZadaPanel::OnClickDictionaryBtn() {
  // Not usable on an empty list, whatever taps it.
  if (m_ExtraList.empty()) return;
  m_IsShowDic = true;
  // With no row picked, the dictionary starts at the first word of the list.
  m_CheckedExtra = m_ExtraList.front();
  UIManager::Instance().CloseUI(this);
}

// Leaves m_IsShowDic alone, so closing without having picked a word opens nothing afterwards.
void BonusZadaPanel::OnBackBtnClick() { UIManager::Instance().CloseUI(this); }

void BonusZadaPanel::OnCloseOver() {
  if (!m_IsShowDic) return;
  // The order matters to the receiver: the whole list first, then the word to start on.
  UIManager::Instance().ShowUI(UIPath::DictionaryPanel, {std::any(m_ExtraList), std::any(m_CheckedExtra)});
}

GameObject* BonusZadaPanel::Build(GameObject* parent) {
  GameObject* root = Fill("BonusZadaPanel", parent);
  auto* panel = root->AddComponent<BonusZadaPanel>();
  GameObject* content = BuildPanelCard(root, {kCardWidth, kCardHeight});
  panel->m_Content = content;

  panel->m_CloseBtn = AddPanelHeader(content, "EXTRA WORDS", 160, "ui/extra_words.png");
  GameObject* count = Node("CountText", content, {0, kCardHeight / 2 - 232}, {760, 60});
  panel->m_CountText = AddText(count, "", 40, Theme::TextDark.WithAlpha(0.65f), false);

  // The list: a clipped view whose content hangs from its top edge.
  GameObject* well = Node("ListWell", content, {0, kListY}, {kListWidth + 40, kListHeight + 40});
  AddImage(well, Color::FromHex(0xf1e7d8), ImageShape::RoundedRect, 44)->raycastTarget = false;
  GameObject* view = Node("ExtraList", content, {0, kListY}, {kListWidth, kListHeight});
  // The view itself takes touches, so a drag between rows still scrolls.
  AddImage(view, Color::Clear());
  view->AddComponent<RectMask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* listContent = Node("Content", view, {0, 0}, {kListWidth, 0});
  listContent->rect().anchorMin = listContent->rect().anchorMax = listContent->rect().pivot = {0.5f, 1};
  scroll->content = listContent;
  auto* list = view->AddComponent<LoopScrollRect>();
  list->ScrollRect = scroll;
  list->Spacing = RowSpacing;
  list->Top = 10;
  list->Bottom = 10;
  // The template needs the panel pointer like any other row; it is deactivated below so that it
  // does not appear as a blank entry.
  list->ItemCell = BuildRow(listContent, panel);
  list->MakeItem = [panel](GameObject* parent) { return BuildRow(parent, panel); };
  list->ItemCell->gameObject()->SetActive(false);
  panel->m_Parent = list;

  GameObject* empty = Node("EmptyTip", content, {0, kListY}, {kListWidth - 80, 300});
  Text* emptyText = AddText(empty, "No extra words yet.\nSpell any other word you see on the board!", 46,
                            Theme::TextDark.WithAlpha(0.6f), false);
  emptyText->lineSpacing = 1.2f;
  emptyText->raycastTarget = false;
  // Starts hidden; OnShow switches it on when the list is empty.
  empty->SetActive(false);
  panel->m_EmptyTip = empty;

  Button* dict = MakeButton("DictionaryBtn", content, "DICTIONARY", {0, -kCardHeight / 2 + 120}, {620, 150},
                            Theme::Accent, Color::White(), 60);
  // Moves the label right to make room for the icon, which covers x = -279 to -161 on a button
  // whose left edge is at -310.
  dict->gameObject()->FindChild("Text")->rect().anchoredPosition.x = 50;
  GameObject* dictIcon = Node("Icon", dict->gameObject(), {-220, 4}, {118, 118});
  AddSprite(dictIcon, "ui/dictionary.png")->raycastTarget = false;
  panel->m_DictionaryBtn = dict;
  return root;
}

// Ties the panel's path to Build, so this has to run before the panel is requested by that path.
void RegisterBonusZadaPanel() { Resources::RegisterPrefab(UIPath::ExtraZadaPanel, &BonusZadaPanel::Build); }
