// The extra-word list and the dictionary panel on their own: how many rows a long list keeps
// alive while it is scrolled, the page text, and the pages of words without a definition.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "puzzle/BonusZadaPanel.h"
#include "puzzle/DicPage.h"
#include "puzzle/DictionaryPanel.h"
#include "screens/UIPath.h"
#include "support/PanelFixture.h"

using engine::GameObject;

namespace {

// Both panels are registered before each test, so that the UI manager can open them by path.
class WordsPanels : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterBonusZadaPanel();
    RegisterDictionaryPanel();
  }
  static std::vector<std::string> Words(int n) {
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) words.push_back("WORD" + std::to_string(i));
    return words;
  }
  // Inactive rows are counted too, so rows that are hidden but kept cannot slip past the limit.
  static int RowObjects(const BonusZadaPanel* panel) {
    std::vector<BonusZadaItem*> rows;
    panel->gameObject()->GetComponentsInChildren(rows, /*includeInactive=*/true);
    return static_cast<int>(rows.size());
  }
  // A finger dragging the list up by `dy` over a third of a second, then letting go.
  void DragList(BonusZadaPanel* panel, float dy) {
    // Starts half the distance below the list's position and ends half above it: a drag of 700
    // runs from -350 to +350.
    const engine::Vector2 at = panel->m_Parent->gameObject()->WorldPosition() - engine::Vector2{0, dy / 2};
    Press(at);
    for (int i = 1; i <= 20; ++i) MoveTo(at + engine::Vector2{0, dy * static_cast<float>(i) / 20});
    Release(at + engine::Vector2{0, dy});
  }
};

TEST_F(WordsPanels, FiveHundredExtraWordsScrollWithTheVisibleRowsPlusOne) {
  UIManager::Instance().ShowUI(UIPath::ExtraZadaPanel, {std::any(Words(500))});
  StepSeconds(0.5);
  auto* panel = dynamic_cast<BonusZadaPanel*>(UIManager::Instance().GetUI(UIPath::ExtraZadaPanel));
  ASSERT_NE(panel, nullptr);
  LoopScrollRect* list = panel->m_Parent;
  // The extra row covers a list stopped between two rows. A view 2.5 rows high rounds up to 3, but
  // scrolled by 0.75 of a row it touches four.
  const int visible = static_cast<int>(std::ceil(list->gameObject()->Size().y / list->LineHeight()));
  EXPECT_EQ(list->VisualNums, visible + 1);
  EXPECT_EQ(RowObjects(panel), visible + 1);

  // A few real drags with their glide, then on to the end a row a frame.
  int lastShown = 0;
  // Rows are reused for other words, so the highest index seen so far is kept here and not read
  // from the rows at the end.
  auto note = [&] {
    for (LoopScrollRectItem* row : list->VisualItems) lastShown = std::max(lastShown, static_cast<BonusZadaItem*>(row)->Index);
  };
  for (int drag = 0; drag < 4; ++drag) {
    DragList(panel, 700);
    StepSeconds(0.3);
    ASSERT_LE(RowObjects(panel), visible + 1);
    note();
  }
  EXPECT_GT(lastShown, 3 * visible);
  GameObject* content = list->ScrollRect->content;
  // The furthest scroll position: the content's height less the part that fits in the view.
  const float end = content->rect().sizeDelta.y - list->gameObject()->Size().y;
  while (content->rect().anchoredPosition.y < end) {
    // Moves by less than one row a frame, so no row is jumped over between two looks, and stops
    // exactly at the end.
    content->rect().anchoredPosition.y = std::min(end, content->rect().anchoredPosition.y + list->LineHeight() * 0.9f);
    Step();
    ASSERT_LE(RowObjects(panel), visible + 1);
    note();
  }
  // Indexes start at 0, so the last of 500 words is 499.
  EXPECT_EQ(lastShown, 499);
  StepSeconds(2);
  EXPECT_EQ(static_cast<BonusZadaItem*>(list->VisualItems.back())->WordText->text, "WORD499");
  EXPECT_EQ(RowObjects(panel), visible + 1);
}

TEST_F(WordsPanels, PageTextNumbersEachSenseAndEndsWithTheCredit) {
  struct Case {
    const char* word;
    const char* definition;
    const char* text;
  };
  const Case cases[] = {
      {"TAG", "(n.) A label###(v.) Attach a label to",
       "<size=56>tag</size>\n1. (n.) A label\n2. (v.) Attach a label to\n\n<size=34>Definitions from WordNet 3.0</size>\n"},
      {"FIG", "(n.) A fruit", "<size=56>fig</size>\n1. (n.) A fruit\n\n<size=34>Definitions from WordNet 3.0</size>\n"},
  };
  // The definition's senses are split at "###" and numbered from 1, even when there is only one.
  // The word is shown in lower case.
  for (const Case& c : cases) EXPECT_EQ(DictionaryPanel::FormatMessage(c.word, c.definition), c.text) << c.word;
}

TEST_F(WordsPanels, WordsWithoutADefinitionShowTheSpinnerAndTheListIsNewestFirst) {
  // No content database here: no word has a definition.
  UIManager::Instance().ShowUI(UIPath::DictionaryPanel,
                               {std::any(std::vector<std::string>{"ONE", "TWO", "THREE"}), std::any(std::string("ONE"))});
  StepSeconds(0.5);
  auto* panel = dynamic_cast<DictionaryPanel*>(UIManager::Instance().GetUI(UIPath::DictionaryPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_ZadaList, (std::vector<std::string>{"THREE", "TWO", "ONE"}));
  // The list is reversed for display, so ONE, handed over first, moves to index 2. The page text
  // counts from 1 and reads "3 / 3".
  EXPECT_EQ(panel->m_Index, 2);
  EXPECT_EQ(panel->m_PageNumText->text, "3 / 3");
  for (DicPage* page : panel->m_DicPageList) {
    EXPECT_TRUE(page->m_Loading->activeSelf()) << page->m_Word;
    EXPECT_FALSE(page->m_Message->gameObject()->activeSelf()) << page->m_Word;
  }
  // An unknown page word falls back to the first page.
  UIManager::Instance().CloseUI(UIPath::DictionaryPanel);
  // Gives the closed panel time to go before the same path is opened again.
  StepSeconds(0.5);
  UIManager::Instance().ShowUI(UIPath::DictionaryPanel,
                               {std::any(std::vector<std::string>{"ONE", "TWO"}), std::any(std::string("SIX"))});
  // Looked up again, because the earlier pointer belongs to the panel that was closed.
  panel = dynamic_cast<DictionaryPanel*>(UIManager::Instance().GetUI(UIPath::DictionaryPanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_Index, 0);
  EXPECT_EQ(panel->m_PageNumText->text, "1 / 2");
}

}  // namespace
