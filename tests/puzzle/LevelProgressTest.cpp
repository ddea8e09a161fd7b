// The level record's rules without a window: what each change writes and saves, which word and
// letter a hint goes to, and what a prop costs.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/GameColors.h"
#include "puzzle/LevelProgress.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataFixture.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

namespace {

const engine::Color kRed = engine::Color::FromHex(0xd6444e);
const engine::Color kBlue = engine::Color::FromHex(0x56a1d5);
// The level number matters as much as the words: records made here carry 4, and loading with level
// 5 and the same words must find nothing.
const PuzzleLevel kLevel{4, "Animals", "CAT|DOG|EMU"};

// Lays the word left to right on one row from column 0, so a cell's column equals its letter's
// index. The cells are hidden and carry no colour, and each holds the whole word as its answer.
std::vector<LetterData> Word(const std::string& word, int32_t row) {
  std::vector<LetterData> cells;
  for (int32_t i = 0; i < static_cast<int32_t>(word.size()); ++i)
    cells.push_back({static_cast<char16_t>(word[static_cast<size_t>(i)]), word, LetterState::Normal, row, i, std::nullopt});
  return cells;
}

// CAT, DOG and EMU on rows 0, 1 and 2 of a 3 x 3 board.
LevelHistory ThreeWords() {
  LevelHistory h(kLevel.level);
  // The board size is a real limit: a cell moved to column 7 by a later case counts as off the
  // board.
  h.Row = h.Col = 3;
  // The order of insertion matters. Tests expect keys and open words as CAT, DOG, EMU, and the
  // pickers First and Last rely on it to land on CAT and EMU.
  h.LetterDataDict.Set("CAT", Word("CAT", 0));
  h.LetterDataDict.Set("DOG", Word("DOG", 1));
  h.LetterDataDict.Set("EMU", Word("EMU", 2));
  // One colour per answer, taken by how many words have been found and not by which word it is.
  h.ColorList = {"#D6444E", "#56A1D5", "#9CC654"};
  return h;
}

// Returns a reference into the record, so assigning through it changes the record without a save.
// The answer must be in the record and the index inside the word, since neither is checked.
LetterData& Cell(LevelHistory& h, const std::string& answer, size_t i) { return (*h.LetterDataDict.Find(answer))[i]; }

int Last(int count) { return count - 1; }
int First(int) { return 0; }

// Each test starts with the three words in memory and no saves, so the size of the save list tells
// how often the code under test has written.
class LevelProgressTest : public PlayerDataTest {
 protected:
  void SetUp() override {
    PlayerDataTest::SetUp();
    // The callback stores a copy of the record. Later changes to the one in memory leave earlier
    // saves alone, which is what makes comparing the two meaningful.
    progress.emplace(Module(), [this](const LevelHistory& h) { saves.push_back(h); });
    // Assigned straight to the field, so it does not go through the save callback and the list of
    // saves stays empty.
    progress->History = ThreeWords();
  }
  void TearDown() override {
    // Destroyed ahead of the base teardown because it was built on the module that the base
    // fixture provides.
    progress.reset();
    PlayerDataTest::TearDown();
  }

  // The record as saved last, which must be the record in memory.
  const LevelHistory& Saved() const { return saves.back(); }

  // Filled by the save callback. Saved() reads the last element, so a test must have caused a save
  // before calling it.
  std::vector<LevelHistory> saves;
  // Optional because it can be built only once the base SetUp has run, not when the fixture object
  // is constructed.
  std::optional<LevelProgress> progress;
};

TEST_F(LevelProgressTest, ANewLevelIsLaidOutAndSavedAtOnceAStoredOneResumes) {
  // A fixed seed makes the generated board the same on each run.
  engine::Random::Seed(7);
  progress->Begin(kLevel, std::nullopt);
  // A fatal check, since the next line reads the last save and there would be none to read if this
  // failed.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(Saved(), progress->History);
  EXPECT_EQ(progress->History.Level, kLevel.level);
  EXPECT_EQ(progress->History.LetterDataDict.Keys(), (std::vector<std::string>{"CAT", "DOG", "EMU"}));
  EXPECT_EQ(progress->History.ColorList.size(), 3u);
  EXPECT_TRUE(progress->History.AnswerList.empty());
  LevelProgress::SaveToPreferences(progress->History);
  // The generated record is written to the preferences and read back; equality shows that nothing
  // is lost on the way.
  EXPECT_EQ(LevelProgress::LoadFromPreferences(kLevel), progress->History);  // a record that passes the checks

  // The stored record differs from a new one by a found word, so a fresh layout could not be
  // mistaken for a resumed one.
  LevelHistory stored = ThreeWords();
  stored.AnswerList = {"DOG"};
  progress->Begin(kLevel, stored);
  EXPECT_EQ(progress->History, stored);
  EXPECT_EQ(saves.size(), 1u);  // resuming writes nothing
}

TEST_F(LevelProgressTest, SaveLetterRevealsOneCellAndSaves) {
  progress->SaveLetter("DOG", 1, kRed);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(Saved(), progress->History);
  EXPECT_EQ(Cell(progress->History, "DOG", 1).State, LetterState::LetterShow);
  EXPECT_EQ(Cell(progress->History, "DOG", 1).ColorStr, GameColors::ToHex(kRed));
  EXPECT_EQ(Cell(progress->History, "DOG", 0).State, LetterState::Normal);

  // Nothing to reveal: nothing changes and nothing is written.
  for (auto [answer, index] : {std::pair{"DOG", -1}, std::pair{"DOG", 3}, std::pair{"OWL", 0}}) {
    // Index -1 lies before the word, 3 is one past the last cell of DOG, and OWL is no answer of
    // the record. The single earlier save still equals the record only if none of these calls
    // touched it.
    progress->SaveLetter(answer, index, kBlue);
    EXPECT_EQ(progress->History, Saved()) << answer << " " << index;
  }
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(LevelProgressTest, SaveAnswerMarksTheWordAndClearsItsHints) {
  // The two hints sit on different words, so clearing the one on DOG can be told apart from
  // clearing both.
  progress->History.CurHintZadaAnswer = "DOG";
  progress->History.CurHintLetterAnswer = "EMU";
  EXPECT_TRUE(progress->SaveAnswer("DOG", kBlue));
  EXPECT_EQ(progress->History.AnswerList, std::vector<std::string>{"DOG"});
  for (const LetterData& d : *progress->History.LetterDataDict.Find("DOG")) {
    EXPECT_EQ(d.State, LetterState::ZadaShow);
    EXPECT_EQ(d.ColorStr, GameColors::ToHex(kBlue));
  }
  EXPECT_EQ(progress->History.CurHintZadaAnswer, "");
  EXPECT_EQ(progress->History.CurHintLetterAnswer, "EMU");  // a hint on another word stays
  EXPECT_EQ(Saved(), progress->History);

  progress->History.CurHintLetterAnswer = "EMU";
  EXPECT_TRUE(progress->SaveAnswer("EMU", kRed));
  EXPECT_EQ(progress->History.CurHintLetterAnswer, "");

  // Found again, or no answer at all: the list keeps each answer once.
  EXPECT_FALSE(progress->SaveAnswer("DOG", kRed));
  EXPECT_FALSE(progress->SaveAnswer("OWL", kRed));
  EXPECT_EQ(progress->History.AnswerList, (std::vector<std::string>{"DOG", "EMU"}));
  // The repeated DOG was passed red, yet the cells keep the blue of the first find: a refused
  // answer does not recolour.
  EXPECT_EQ(Cell(progress->History, "DOG", 0).ColorStr, GameColors::ToHex(kBlue));
}

TEST_F(LevelProgressTest, AnExtraWordCountsOnce) {
  EXPECT_FALSE(progress->HasExtra("ACT"));
  // Extra words are kept in upper case and looked up without regard to case: "act" is stored as
  // "ACT", "Act" then matches it, and "ACT" is refused as a repeat.
  EXPECT_TRUE(progress->SaveExtralZada("act"));
  EXPECT_EQ(progress->History.ExtraList, std::vector<std::string>{"ACT"});
  EXPECT_EQ(Saved(), progress->History);
  EXPECT_TRUE(progress->HasExtra("Act"));
  EXPECT_FALSE(progress->SaveExtralZada("ACT"));
  EXPECT_EQ(progress->History.ExtraList, std::vector<std::string>{"ACT"});
  // Only the first call saved; the refused repeat wrote nothing.
  EXPECT_EQ(saves.size(), 1u);
}

TEST_F(LevelProgressTest, OpenWordsFoundWordsAndCompletion) {
  EXPECT_EQ(progress->GetNoAnswerList(), (std::vector<std::string>{"CAT", "DOG", "EMU"}));
  progress->SaveAnswer("DOG", kRed);
  EXPECT_TRUE(progress->IsFound("DOG"));
  EXPECT_FALSE(progress->IsFound("CAT"));
  // Unlike the lookup of extra words, this one is case-sensitive.
  EXPECT_FALSE(progress->IsFound("dog"));
  EXPECT_EQ(progress->GetNoAnswerList(), (std::vector<std::string>{"CAT", "EMU"}));  // map order
  progress->SaveAnswer("CAT", kRed);
  EXPECT_FALSE(progress->IsComplete());
  progress->SaveAnswer("EMU", kRed);
  EXPECT_TRUE(progress->GetNoAnswerList().empty());
  EXPECT_TRUE(progress->IsComplete());

  // A list as long as the answers is not complete when it names something else.
  progress->History.AnswerList = {"CAT", "DOG", "OWL"};
  EXPECT_FALSE(progress->IsComplete());
}

TEST_F(LevelProgressTest, NextAnswerColourFollowsTheFoundCount) {
  const engine::Color fallback = engine::Color::White();
  // The found count is the index into the colour list: none found gives entry 0. The hex text
  // gains an alpha part on the way back, so "#D6444E" reads "#D6444EFF".
  EXPECT_EQ(GameColors::ToHex(progress->NextAnswerColor(fallback)), "#D6444EFF");
  progress->SaveAnswer("EMU", kRed);
  // EMU is the third word of the record but the first one found, so the next colour is entry 1.
  EXPECT_EQ(GameColors::ToHex(progress->NextAnswerColor(fallback)), "#56A1D5FF");
  progress->SaveAnswer("CAT", kRed);
  progress->SaveAnswer("DOG", kRed);
  // Three found words would give index 3, past the end of a list of three, so the last entry,
  // index 2, is used.
  EXPECT_EQ(GameColors::ToHex(progress->NextAnswerColor(fallback)), "#9CC654FF");  // stays on the last
  progress->History.ColorList.clear();
  EXPECT_EQ(progress->NextAnswerColor(fallback), fallback);
}

TEST_F(LevelProgressTest, PayingUsesAPropThenCoinsThenRefuses) {
  struct Case {
    PropType type;
    int props, coins;
    LevelProgress::Payment paid;
    int propsAfter, coinsAfter;
  };
  using P = LevelProgress::Payment;
  // The cases sit on the edges of each price. Shuffle is paid with 50 coins and refused at 49, a
  // letter costs 100 and is refused at 99, and 201 coins leave 1 after a word hint, so that one
  // costs 200. A held prop goes first and leaves the coins alone: 2 props and 500 coins become 1
  // and 500.
  const std::vector<Case> cases = {
      {PropType::Shuffle, 1, 0, P::Prop, 0, 0},
      {PropType::Shuffle, 0, 50, P::Coins, 0, 0},
      {PropType::Shuffle, 0, 49, P::Refused, 0, 49},
      {PropType::HintLetter, 2, 500, P::Prop, 1, 500},
      {PropType::HintLetter, 0, 100, P::Coins, 0, 0},
      {PropType::HintLetter, 0, 99, P::Refused, 0, 99},
      {PropType::HintZada, 0, 201, P::Coins, 0, 1},
      {PropType::HintZada, 0, 199, P::Refused, 0, 199},
  };
  PlayerDataModule& data = Module();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prop " << static_cast<int>(c.type) << ", " << c.props << " held, "
                                    << c.coins << " coins");
    while (data.GetPropNum(c.type) > 0) data.UseProp(c.type);
    // The cases share one player record, so the props left from the previous case are used up
    // before the exact number is added.
    data.AddProp(c.type, c.props, false);
    // The call takes a difference, not a total. After the case that ends on 500 coins, setting 100
    // passes -400.
    data.UpdateMoney(c.coins - data.Coin(), false);
    EXPECT_EQ(progress->PayProp(c.type), c.paid);
    EXPECT_EQ(data.GetPropNum(c.type), c.propsAfter);
    EXPECT_EQ(data.Coin(), c.coinsAfter);
  }
  EXPECT_TRUE(saves.empty());  // paying is no change of the record
}

TEST_F(LevelProgressTest, HintLetterTarget) {
  // An empty answer means that no hint is expected; the index is then a filler and is not
  // compared.
  struct Case {
    const char* name;
    std::function<void(LevelHistory&)> setUp;
    LevelProgress::Pick pick;
    std::optional<std::string> answer;
    int index;
    bool final;
  };
  // The cases pin down the order of choice: the hint word first, then the word being revealed,
  // then an open word drawn by the picker. Inside the word it is the first hidden letter with a
  // cell on the board.
  const std::vector<Case> cases = {
      {"an open word drawn", [](LevelHistory&) {}, Last, "EMU", 0, false},
      {"found words are not drawn",
       [](LevelHistory& h) {
         // The list and the cell states change together, as SaveAnswer would leave them.
         h.AnswerList = {"CAT"};
         for (LetterData& d : *h.LetterDataDict.Find("CAT")) d.State = LetterState::ZadaShow;
       },
       First, "DOG", 0, false},
      {"the word being revealed", [](LevelHistory& h) { h.CurHintLetterAnswer = "EMU"; }, First, "EMU", 0, false},
      {"the hint word before the word being revealed",
       [](LevelHistory& h) {
         h.CurHintLetterAnswer = "EMU";
         h.CurHintZadaAnswer = "DOG";
       },
       First, "DOG", 0, false},
      {"a hint on no answer is passed over", [](LevelHistory& h) { h.CurHintZadaAnswer = "OWL"; }, First, "CAT", 0,
       false},
      {"the next hidden letter",
       [](LevelHistory& h) {
         h.CurHintLetterAnswer = "CAT";
         Cell(h, "CAT", 0).State = LetterState::LetterShow;
       },
       First, "CAT", 1, false},
      {"the last hidden letter finds the word",
       [](LevelHistory& h) {
         h.CurHintLetterAnswer = "CAT";
         // Only the middle letter is still hidden, so revealing index 1 completes the word and the
         // hint is marked final.
         Cell(h, "CAT", 0).State = Cell(h, "CAT", 2).State = LetterState::LetterShow;
       },
       First, "CAT", 1, true},
      {"a cell off the board has no view to reveal",
       [](LevelHistory& h) {
         h.CurHintLetterAnswer = "CAT";
         // Column 7 is outside the three columns, so index 0 is skipped although it is hidden. The
         // hint on index 1 is not final, because index 2 is hidden too.
         Cell(h, "CAT", 0).Col = 7;
       },
       First, "CAT", 1, false},
      {"nothing hidden in the hint word",
       [](LevelHistory& h) {
         // All letters of DOG are shown but the word is not in the answer list. The choice stops
         // at the hint word and does not move on to CAT or EMU.
         h.CurHintZadaAnswer = "DOG";
         for (LetterData& d : *h.LetterDataDict.Find("DOG")) d.State = LetterState::LetterShow;
       },
       First, std::nullopt, -1, false},
      {"every word found",
       [](LevelHistory& h) {
         h.AnswerList = {"CAT", "DOG", "EMU"};
         for (auto& entry : h.LetterDataDict)
           for (LetterData& d : entry.second) d.State = LetterState::ZadaShow;
       },
       First, std::nullopt, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt for each case, so the changes of one setup cannot leak into the next.
    progress->History = ThreeWords();
    c.setUp(progress->History);
    const std::optional<LevelProgress::LetterHint> hint = progress->HintLetterTarget(c.pick);
    ASSERT_EQ(hint.has_value(), c.answer.has_value());
    if (!hint) continue;
    EXPECT_EQ(hint->Answer, *c.answer);
    EXPECT_EQ(hint->Index, c.index);
    EXPECT_EQ(hint->Final, c.final);
  }
  EXPECT_TRUE(saves.empty());  // choosing changes nothing
}

TEST_F(LevelProgressTest, HintZadaTarget) {
  EXPECT_EQ(progress->HintZadaTarget(Last), "EMU");
  progress->History.CurHintLetterAnswer = "CAT";
  EXPECT_EQ(progress->HintZadaTarget(Last), "CAT");  // the word being revealed
  // OWL is no answer, so it is ignored and the picker draws from the open words again.
  progress->History.CurHintLetterAnswer = "OWL";
  EXPECT_EQ(progress->HintZadaTarget(First), "CAT");

  progress->SetHintZadaAnswer("DOG");
  EXPECT_EQ(Saved().CurHintZadaAnswer, "DOG");
  EXPECT_EQ(progress->HintZadaTarget(First), std::nullopt);  // one hint word at a time
  // Finding DOG clears the hint on it, which lets a new hint word be chosen. With CAT found as
  // well, only EMU is left for the picker.
  progress->SaveAnswer("DOG", kRed);
  progress->SaveAnswer("CAT", kRed);
  EXPECT_EQ(progress->HintZadaTarget(First), "EMU");
  progress->SaveAnswer("EMU", kRed);
  EXPECT_EQ(progress->HintZadaTarget(First), std::nullopt);
}

TEST_F(LevelProgressTest, RevealedLettersTakeTheNextColour) {
  // This field decides whose letters are recoloured; without it neither word would count as the
  // one being revealed.
  progress->History.CurHintLetterAnswer = "CAT";
  progress->SaveLetter("CAT", 0, kRed);
  progress->SaveLetter("CAT", 1, kRed);
  progress->SaveLetter("DOG", 0, kRed);  // revealed, but not the word being revealed
  progress->SetTipLetterColor(kBlue);
  EXPECT_EQ(Cell(progress->History, "CAT", 0).ColorStr, GameColors::ToHex(kBlue));
  EXPECT_EQ(Cell(progress->History, "CAT", 1).ColorStr, GameColors::ToHex(kBlue));
  // A letter that is still hidden gets no colour.
  EXPECT_EQ(Cell(progress->History, "CAT", 2).ColorStr, std::nullopt);
  EXPECT_EQ(Cell(progress->History, "DOG", 0).ColorStr, GameColors::ToHex(kRed));
  EXPECT_EQ(Saved(), progress->History);
}

TEST_F(LevelProgressTest, ANewLayoutMovesCellsAndKeepsTheirLook) {
  // Gives the record something to lose: a found word in red and a single blue letter, the T of
  // CAT.
  progress->SaveAnswer("DOG", kRed);
  progress->SaveLetter("CAT", 2, kBlue);
  LevelHistory before = progress->History;
  BoardLayout layout;
  layout.RowSize = 3;
  layout.ColumnSize = 4;
  // The layout lists the words in another order than the record and puts each on a new row, so
  // both the key order and the moved rows are put to the test.
  for (const auto& [answer, row] : {std::pair{"EMU", 0}, std::pair{"CAT", 1}, std::pair{"DOG", 2}}) {
    std::vector<LetterData> cells = Word(answer, row);
    // Shifted one column to the right: the words take columns 1 to 3, which still fit the width of
    // 4.
    for (LetterData& d : cells) ++d.Col;
    layout.Cells.Set(answer, cells);
  }
  progress->ApplyLayout(layout);
  EXPECT_EQ(progress->History.Row, 3);
  EXPECT_EQ(progress->History.Col, 4);
  EXPECT_EQ(progress->History.LetterDataDict.Keys(), before.LetterDataDict.Keys());  // the record's order stays
  for (const auto& [answer, cells] : progress->History.LetterDataDict) {
    const std::vector<LetterData>& placed = *layout.Cells.Find(answer);
    const std::vector<LetterData>& old = *before.LetterDataDict.Find(answer);
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].Row, placed[i].Row) << answer << i;
      EXPECT_EQ(cells[i].Col, placed[i].Col) << answer << i;
      // The cells of the layout are hidden and without colour, so copying them whole instead of
      // just their positions would fail here and on the next check.
      EXPECT_EQ(cells[i].State, old[i].State) << answer << i;
      EXPECT_EQ(cells[i].ColorStr, old[i].ColorStr) << answer << i;
    }
  }
  EXPECT_EQ(progress->History.AnswerList, before.AnswerList);
  EXPECT_EQ(Saved(), progress->History);
}

TEST_F(LevelProgressTest, TheGameStoreKeepsTheRecordUnderItsKey) {
  progress->SaveAnswer("CAT", kRed);
  LevelProgress::SaveToPreferences(progress->History);
  EXPECT_FALSE(PlayerPrefsUtil::GetString(GameDefine::GameLevelHistory).empty());
  EXPECT_EQ(LevelProgress::LoadFromPreferences(kLevel), progress->History);
  // The words are the same and only the level number differs, which is enough for the stored
  // record to be turned down.
  EXPECT_EQ(LevelProgress::LoadFromPreferences(PuzzleLevel{5, "Animals", "CAT|DOG|EMU"}), std::nullopt);
  PlayerPrefsUtil::SetString(GameDefine::GameLevelHistory, "");
  EXPECT_EQ(LevelProgress::LoadFromPreferences(kLevel), std::nullopt);

  // Written again because the store was just blanked; otherwise the check after clearing would
  // pass without clearing anything.
  LevelProgress::SaveToPreferences(progress->History);
  LevelProgress::ClearPreferences();
  EXPECT_EQ(LevelProgress::LoadFromPreferences(kLevel), std::nullopt);
}

}  // namespace
