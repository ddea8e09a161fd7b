/*
 * Runs the dictionary's carousel, where a strip of pages slides behind a clipped window and the
 * centre page shows the current word. Arrows and drags both set m_DragPassNum, the number of pages
 * the strip moves to the right, and change m_Index to match before a snap starts. The snap then
 * moves passed pages to the other end, refills them and slides the strip back to its resting
 * place. Since the strip always comes to rest at the same offset, the list can wrap without end.
 */
#include "puzzle/DictionaryPanel.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UiBuild.h"
#include "puzzle/PanelCard.h"
#include "puzzle/DicPage.h"
#include "services/analytics/AnalyticsManager.h"
#include "screens/Theme.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "services/audio/AudioModule.h"
#include "storage/DictExtra.h"

using namespace engine;
using namespace engine::UiBuild;

namespace {

// Within the renderer's cached-shape size, so the card is one copy a frame rather than geometry.
constexpr float kCardWidth = 940, kCardHeight = 1500;
constexpr float kPagesY = 10;
// Measured from the card's centre: -750 + 170 = -580.
constexpr float kBarY = -kCardHeight / 2 + 170;

// Changes A to Z only, so the bytes of accented letters pass through untouched.
std::string AsciiLower(std::string word) {
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return word;
}

// A round arrow button; `direction` -1 points left, +1 right.
Button* ArrowButton(const std::string& name, GameObject* parent, float x, float direction) {
  GameObject* o = Node(name, parent, {x, kBarY}, {130, 130});
  // The object's own image is the hit area; lip, face and chevron are drawn by children.
  AddImage(o, Color::Clear(), ImageShape::Circle);
  GameObject* lip = Node("Lip", o, {0, -8}, {130, 130});
  AddImage(lip, Theme::AccentDark, ImageShape::Circle)->raycastTarget = false;
  AddImage(Fill("Face", o), Theme::Accent, ImageShape::Circle)->raycastTarget = false;
  // A chevron of two rounded strokes meeting at its tip.
  for (float sign : {1.0f, -1.0f}) {
    GameObject* stroke = Node("Stroke", o, {-direction * 2, sign * 15}, {52, 16});
    // For direction 1 the upper stroke turns -45 and the lower one +45, so both run towards a tip
    // on the right; -1 mirrors them.
    stroke->rect().localRotationZ = -sign * direction * 45;
    AddImage(stroke, Color::White(), ImageShape::RoundedRect, 8)->raycastTarget = false;
  }
  return o->AddComponent<Button>();
}

}  // namespace

DictionaryPanel::DictionaryPanel() { ShowType = PanelShowType::Largen; }

void DictionaryPanel::Start() {
  Ref<DictionaryPanel> self(this);
  // Wraps a method as a listener that does nothing once the panel is gone, and skips buttons that
  // were not set.
  auto connect = [self](Button* button, void (DictionaryPanel::*method)()) {
    if (button)
      button->AddListener([self, method] {
        if (self) (self.Get()->*method)();
      });
  };
  connect(m_LeftBtn, &DictionaryPanel::OnClickLeftBtn);
  connect(m_RightBtn, &DictionaryPanel::OnClickRightBtn);
  connect(m_CloseBtn, &DictionaryPanel::OnClickCloseBtn);
  if (m_LicenceBtn) m_LicenceBtn->AddListener([] {
      AudioModule::Instance().PlayAudioEffect("click");
      UIManager::Instance().ShowUI(UIPath::DictionaryLicencePanel);
    });
  AnalyticsManager::SendNamed("Show_Game_Dictionary");
}

// The first parameter is the word list, reversed here; the optional second is the word to open at.
// For CAT, DOG, OWL the pages run OWL, DOG, CAT, and opening at CAT gives index 2. A parameter of
// another type is ignored, and a word not in the list leaves the index at 0.
void DictionaryPanel::OnShow(const UIParams& Parm) {
  // Screen width x 1250 / 1080, in the reference units drags are measured in.
  m_CanMoveSpeed = gameObject()->Size().x * 1250.0f / 1080.0f;
  m_PageSpacingX = PageWidth + PageSpacing;
  m_ZadaList.clear();
  if (!Parm.empty())
    if (const auto* words = std::any_cast<std::vector<std::string>>(&Parm[0])) m_ZadaList.assign(words->rbegin(), words->rend());
  m_DifDictionary.clear();
  // Needs the finished list, since one call fetches the definitions for all its words.
  for (WordDefinition& row : DictExtra::GetDefinitions(m_ZadaList)) m_DifDictionary[row.word] = std::move(row.definition);
  m_Index = 0;
  if (Parm.size() > 1)
    if (const auto* at = std::any_cast<std::string>(&Parm[1]); at && !at->empty()) {
      auto it = std::find(m_ZadaList.begin(), m_ZadaList.end(), *at);
      if (it != m_ZadaList.end()) m_Index = static_cast<int>(it - m_ZadaList.begin());
    }
  ShowPage();
}

// The second modulo handles negative indices: with 3 words, -1 gives 2 and 3 gives 0. An empty
// list returns 0 rather than dividing by zero.
int DictionaryPanel::Wrap(int index) const {
  const int n = static_cast<int>(m_ZadaList.size());
  return n == 0 ? 0 : ((index % n) + n) % n;
}

// The list must not be empty. A word without a definition passes an empty message, which brings up
// the spinner, and false makes a reused page drop its old text.
void DictionaryPanel::ShowWord(DicPage* page, int index) {
  const std::string& word = m_ZadaList[static_cast<size_t>(Wrap(index))];
  page->m_Word = word;
  page->UpdateMessage(GetDifinition(word).value_or(""), false);
}

// Page p sits at p * 880, so a strip at -1760 puts page 2 in the window.
void DictionaryPanel::LayoutPages() {
  for (size_t p = 0; p < m_DicPageList.size(); ++p)
    m_DicPageList[p]->gameObject()->rect().anchoredPosition = {static_cast<float>(p) * m_PageSpacingX, 0};
}

float DictionaryPanel::StripX() const { return m_PageParent->rect().anchoredPosition.x; }
void DictionaryPanel::SetStripX(float x) { m_PageParent->rect().anchoredPosition.x = x; }

// Resets the carousel around m_Index. An empty list hides pages, arrows and counter; a single word
// shows only the centre page.
void DictionaryPanel::ShowPage() {
  const bool any = !m_ZadaList.empty();
  if (m_PageNumText) m_PageNumText->gameObject()->SetActive(any);
  if (!any) {
    for (DicPage* page : m_DicPageList) page->gameObject()->SetActive(false);
    if (m_LeftBtn) m_LeftBtn->gameObject()->SetActive(false);
    if (m_RightBtn) m_RightBtn->gameObject()->SetActive(false);
    return;
  }
  LayoutPages();
  SetStripX(-2 * m_PageSpacingX);
  const bool many = m_ZadaList.size() > 1;
  // Arrows and drags both check this, so a single word stays put.
  m_CanMoveX = many;
  if (m_LeftBtn) m_LeftBtn->gameObject()->SetActive(many);
  if (m_RightBtn) m_RightBtn->gameObject()->SetActive(many);
  for (int p = 0; p < static_cast<int>(m_DicPageList.size()); ++p) {
    DicPage* page = m_DicPageList[static_cast<size_t>(p)];
    const bool shown = many || p == 2;
    page->gameObject()->SetActive(shown);
    // Indices wrap, so short lists repeat: two words at index 0 fill the five pages with words 0,
    // 1, 0, 1, 0.
    if (shown) ShowWord(page, m_Index - 2 + p);
  }
  UpdatePagePoint();
}

std::optional<std::string> DictionaryPanel::GetDifinition(const std::string& word) const {
  auto it = m_DifDictionary.find(word);
  if (it == m_DifDictionary.end()) return std::nullopt;
  return FormatMessage(word, it->second);
}

// Numbers the senses from 1: "a###b" gives the lines "1. a" and "2. b". The last sense has no
// separator after it and runs to the end of the string. An empty definition still gives a numbered
// line, so it counts as text and not as missing.
std::string DictionaryPanel::FormatMessage(const std::string& word, const std::string& definition) {
  std::string text = "<size=56>" + AsciiLower(word) + "</size>";
  int number = 1;
  for (size_t at = 0;;) {
    const size_t cut = definition.find("###", at);
    text += "\n" + std::to_string(number++) + ". " + definition.substr(at, cut == std::string::npos ? cut : cut - at);
    if (cut == std::string::npos) break;
    at = cut + 3;
  }
  text += "\n\n<size=" + std::to_string(CreditSize) + ">" + std::string(Credit) + "</size>\n";
  return text;
}

void DictionaryPanel::UpdatePagePoint() {
  if (m_PageNumText)
    m_PageNumText->text = std::to_string(m_Index + 1) + " / " + std::to_string(m_ZadaList.size());
}

// Going left shows the previous word, so the strip moves right: the pass is +1 while the index
// drops by one.
void DictionaryPanel::OnClickLeftBtn() {
  AudioModule::Instance().PlayAudioEffect("click");
  // A second step during a snap would change the pass count that the snap is working with.
  if (m_IsAutoMove || !m_CanMoveX) return;
  m_DragPassNum = 1;
  m_Index = Wrap(m_Index - 1);
  UpdatePagePoint();
  StartSnap(m_PageSpacingX);
}

void DictionaryPanel::OnClickRightBtn() {
  AudioModule::Instance().PlayAudioEffect("click");
  if (m_IsAutoMove || !m_CanMoveX) return;
  m_DragPassNum = -1;
  m_Index = Wrap(m_Index + 1);
  UpdatePagePoint();
  StartSnap(-m_PageSpacingX);
}

void DictionaryPanel::OnClickCloseBtn() {
  AudioModule::Instance().PlayAudioEffect("click");
  UIManager::Instance().CloseUI(this);
}

// Records where the strip and the clock stood. A refused drag leaves m_IsTouchPage unset, so its
// later moves and its end are ignored.
void DictionaryPanel::OnDragStart() {
  if (!m_CanMoveX || m_IsTouchPage || m_IsAutoMove) return;
  m_IsTouchPage = true;
  m_DragStartTime = Time::unscaledTime();
  m_DragPassNum = 0;
  m_TouchPos = m_PageParent->rect().anchoredPosition;
}

// Keeps the counter in step with the page nearest the centre. With a spacing of 880, a move of 500
// rounds to 1 and steps the index back by one; returning to 300 rounds to 0 and restores it.
void DictionaryPanel::FollowDrag(float moveX) {
  SetStripX(m_TouchPos.x + moveX);
  const int a = static_cast<int>(std::lround(moveX / m_PageSpacingX));
  if (a == m_DragPassNum) return;
  m_Index = Wrap(m_Index + m_DragPassNum - a);
  UpdatePagePoint();
  m_DragPassNum = a;
}

void DictionaryPanel::OnDragKeep(float moveX) {
  if (!m_IsTouchPage) return;
  FollowDrag(moveX);
}

// Settles a drag on a page. A drag too short to pass one still turns the page if it was fast
// enough: 200 units in 0.1 seconds is 2000 a second, above the limit of 1250 on a panel 1080 wide.
void DictionaryPanel::OnDragEnd(float moveX) {
  if (!m_IsTouchPage) return;
  m_IsTouchPage = false;
  FollowDrag(moveX);
  if (m_DragPassNum == 0) {
    // The lower bound keeps a drag that starts and ends at the same time from dividing by zero.
    const double seconds = std::max(1e-6, Time::unscaledTime() - m_DragStartTime);
    if (std::fabs(moveX) / seconds > m_CanMoveSpeed) {
      m_DragPassNum = moveX > 0 ? 1 : -1;
      m_Index = Wrap(m_Index - m_DragPassNum);
      UpdatePagePoint();
    }
  }
  // The distance still to go from where the finger let go: starting at -1760, a drag of 500 leaves
  // the strip at -1260, so one page to the right needs 380 more.
  StartSnap(m_TouchPos.x + m_PageSpacingX * static_cast<float>(m_DragPassNum) - StripX());
}

void DictionaryPanel::StartSnap(float distance) {
  StopCoroutine(m_SnapRoutine);
  m_SnapRoutine = StartCoroutine(Snap(distance));
}

// Slides the strip over SnapSeconds while m_IsAutoMove holds off new input. A touch on a page sets
// m_SnapCut, which ends the loop early.
Routine DictionaryPanel::Snap(float distance) {
  m_IsAutoMove = true;
  m_SnapCut = false;
  // Must come before the start is read, because recycling shifts the strip. In the example above
  // it goes from -1260 to -2140, and adding 380 ends at -1760. With a pass of 0 the strip just
  // slides back.
  if (m_DragPassNum != 0) UpdatePage();
  const float from = StripX();
  const float to = from + distance;
  float elapsed = 0;
  while (elapsed < SnapSeconds && !m_SnapCut) {
    co_await EndOfFrame();
    elapsed += Time::deltaTime();
    SetStripX(from + distance * std::min(1.0f, elapsed / SnapSeconds));
  }
  // Lands exactly on the target, whether the time ran out or a touch cut the slide short.
  SetStripX(to);
  m_IsAutoMove = false;
}

// Moves one page from end to end for each page passed and refills only those, since the others
// keep their words. m_Index must already be the new one: after a pass of -1 the first page becomes
// slot 4 and takes the word at m_Index + 2.
void DictionaryPanel::UpdatePage() {
  const int pass = m_DragPassNum;
  // A pass longer than the strip cycles pages more than once, but each slot needs filling only
  // once.
  const int moved = std::min(std::abs(pass), PageCount);
  for (int k = 0; k < std::abs(pass); ++k) {
    if (pass > 0) {
      DicPage* last = m_DicPageList.back();
      m_DicPageList.pop_back();
      m_DicPageList.insert(m_DicPageList.begin(), last);
      last->gameObject()->SetAsFirstSibling();
    } else {
      DicPage* first = m_DicPageList.front();
      m_DicPageList.erase(m_DicPageList.begin());
      m_DicPageList.push_back(first);
      first->gameObject()->SetAsLastSibling();
    }
  }
  for (int k = 0; k < moved; ++k) {
    const int p = pass > 0 ? k : PageCount - 1 - k;
    ShowWord(m_DicPageList[static_cast<size_t>(p)], m_Index - 2 + p);
  }
  LayoutPages();
  // Cancels the shift that the new layout gave the remaining pages, so nothing jumps on screen.
  // Clearing the pass afterwards keeps it from being applied twice.
  SetStripX(StripX() - static_cast<float>(pass) * m_PageSpacingX);
  m_DragPassNum = 0;
}

GameObject* DictionaryPanel::Build(GameObject* parent) {
  GameObject* root = Fill("DictionaryPanel", parent);
  auto* panel = root->AddComponent<DictionaryPanel>();
  GameObject* content = BuildPanelCard(root, {kCardWidth, kCardHeight});
  panel->m_Content = content;

  panel->m_CloseBtn = AddPanelHeader(content, "DICTIONARY", 150, "ui/dictionary.png");

  // The pages sit side by side on a strip inside a clipped window one page wide.
  GameObject* window = Node("PageView", content, {0, kPagesY}, {PageWidth + 20, PageHeight + 20});
  window->AddComponent<RectMask>();
  GameObject* strip = Node("PageParent", window, {0, 0}, {0, PageHeight});
  panel->m_PageParent = strip;
  Ref<DictionaryPanel> self(panel);
  // Pages are added from left to right, the order that LayoutPages and UpdatePage rely on.
  for (int p = 0; p < PageCount; ++p) {
    DicPage* page = DicPage::Build(strip, {PageWidth, PageHeight});
    page->OnDragStart = [self] {
      if (self) self->OnDragStart();
    };
    page->OnDragKeep = [self](float x) {
      if (self) self->OnDragKeep(x);
    };
    page->OnDragEnd = [self](float x) {
      if (self) self->OnDragEnd(x);
    };
    page->OnTouch = [self] {
      // The touch comes before any drag, and OnDragStart refuses to begin during a snap, so ending
      // it early lets the same finger take hold.
      if (self && self->m_IsAutoMove) self->m_SnapCut = true;
    };
    panel->m_DicPageList.push_back(page);
  }
  panel->LayoutPages();

  panel->m_LeftBtn = ArrowButton("LeftBtn", content, -300, -1);
  panel->m_RightBtn = ArrowButton("RightBtn", content, 300, 1);
  GameObject* counter = Node("PageNumText", content, {0, kBarY}, {360, 90});
  panel->m_PageNumText = AddText(counter, "", 56, Theme::TextDark);

  GameObject* licence = Node("LicenceBtn", content, {0, -kCardHeight / 2 + 62}, {700, 70});
  AddImage(licence, Color::Clear());
  Text* licenceText = AddText(Fill("Text", licence), "About the definitions (WordNet licence)", 36,
                              Theme::AccentDark, false);
  licenceText->raycastTarget = false;
  panel->m_LicenceBtn = licence->AddComponent<Button>();
  return root;
}

void RegisterDictionaryPanel() { Resources::RegisterPrefab(UIPath::DictionaryPanel, &DictionaryPanel::Build); }
