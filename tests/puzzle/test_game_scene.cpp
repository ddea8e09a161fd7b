// The play screen's pure rules (connectors, swipe judgement) and its small views driven by the
// engine: connector corner shading, cell animations, the preview strip (its hint word, its shake).
#include <gtest/gtest.h>

#include "core/ExtensionMethod.h"
#include "engine/Tweens.h"
#include "puzzle/LetterCell.h"
#include "puzzle/LineSpace.h"
#include "puzzle/LineSpaceLayout.h"
#include "puzzle/SwipeRules.h"
#include "puzzle/TextPreview.h"
#include "support/EngineFixture.h"

namespace {

using LineSpaceLayout::CellPos;

// Cells are row and column, with rows counted downwards. A word of n cells has n - 1 connectors,
// and a corner is expected where the direction changes.
TEST(LineSpaceLayoutTest, StraightWordsAndTurns) {
  struct Case {
    const char* name;
    std::vector<CellPos> cells;
    std::vector<bool> shadow;
    std::vector<LineSpaceLayout::Corner> corners;
  };
  // In each turn the first number of the expected corner is the index of the horizontal connector.
  // "right then up" lays connector 0 flat and expects 0; "up then right" lays connector 1 flat and
  // expects 1.
  const std::vector<Case> cases = {
      {"horizontal", {{1, 0}, {1, 1}, {1, 2}}, {true, true}, {}},
      {"vertical", {{0, 1}, {1, 1}, {2, 1}}, {false, false}, {}},
      {"right then up", {{1, 0}, {1, 1}, {0, 1}}, {true, false}, {{0, 0, 2}}},
      {"up then right", {{1, 0}, {0, 0}, {0, 1}}, {false, true}, {{1, 1, 0}}},
      {"left then down", {{0, 2}, {0, 1}, {1, 1}}, {true, false}, {{0, 1, 0}}},
      {"down then left", {{0, 2}, {1, 2}, {1, 1}}, {false, true}, {{1, 0, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LineSpaceLayout::Plan plan = LineSpaceLayout::Build(c.cells);
    // The sizes are checked fatally because the loop below indexes both lists by the same counter.
    ASSERT_EQ(plan.connectors.size(), c.shadow.size());
    for (size_t i = 0; i < c.shadow.size(); ++i) {
      EXPECT_EQ(plan.connectors[i].shadow, c.shadow[i]);
      // Only horizontal connectors carry a shadow, so the two flags are opposites.
      EXPECT_EQ(plan.connectors[i].vertical, !c.shadow[i]);
    }
    ASSERT_EQ(plan.corners.size(), c.corners.size());
    for (size_t i = 0; i < c.corners.size(); ++i) {
      EXPECT_EQ(plan.corners[i].target, c.corners[i].target);
      EXPECT_EQ(plan.corners[i].black, c.corners[i].black);
      EXPECT_EQ(plan.corners[i].white, c.corners[i].white);
    }
  }
}

TEST(LineSpaceLayoutTest, OffsetsPointAtTheNextCell) {
  // Walks once around a 2 x 2 block and ends where it began, so the five cells give four
  // connectors, one for each direction.
  const auto plan = LineSpaceLayout::Build({{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}});
  ASSERT_EQ(plan.connectors.size(), 4u);
  EXPECT_EQ(plan.connectors[0].dx, 1);   // right
  EXPECT_EQ(plan.connectors[1].dy, -1);  // down (y grows upwards)
  EXPECT_EQ(plan.connectors[2].dx, -1);  // left
  EXPECT_EQ(plan.connectors[3].dy, 1);   // up
  // A single cell has no neighbour to connect to.
  EXPECT_TRUE(LineSpaceLayout::Build({{0, 0}}).connectors.empty());
}

TEST(SwipeRulesTest, Judgement) {
  // Stands in for the level's answers. FIG is contained in FIGS, which lets the cases tell a whole
  // match from one with the last letter dropped.
  const auto keys = [](const std::string& w) { return w == "FIG" || w == "AT" || w == "FIGS"; };
  struct Case {
    std::vector<std::string> letters;
    float time;
    std::string word;
    bool answer;
    bool dropLast;
  };
  // The word in the verdict is the one to act on: already shortened when the last cell is dropped,
  // but complete when the trace is rejected, so FIGA held for 0.5 s comes back as FIGA.
  const std::vector<Case> cases = {
      {{"F", "I", "G"}, 2.0f, "FIG", true, false},
      {{"F", "I", "G", "S"}, 0.1f, "FIGS", true, false},   // a whole answer wins over the allowance
      {{"F", "I", "G", "A"}, 0.49f, "FIG", true, true},    // quick: the last cell was too many
      {{"F", "I", "G", "A"}, 0.5f, "FIGA", false, false},  // held long enough: judged as traced
      {{"A", "T", "E"}, 0.1f, "AT", true, true},           // three cells may give a two-letter answer
      {{"A", "X"}, 0.1f, "AX", false, false},              // two cells never
  };
  for (const Case& c : cases) {
    const SwipeRules::Verdict v = SwipeRules::Judge(c.letters, c.time, keys);
    EXPECT_EQ(v.word, c.word);
    EXPECT_EQ(v.isAnswer, c.answer) << c.word;
    EXPECT_EQ(v.dropLast, c.dropLast) << c.word;
  }
}

TEST(SwipeRulesTest, AdjacencyAndSounds) {
  // Neighbours differ by one step in row or column. From (1,1), the cell (2,2) is two steps away,
  // (1,3) is two as well and the cell itself is zero, so all three are refused.
  EXPECT_TRUE(SwipeRules::IsAdjacent(1, 1, 1, 2));
  EXPECT_TRUE(SwipeRules::IsAdjacent(1, 1, 0, 1));
  EXPECT_FALSE(SwipeRules::IsAdjacent(1, 1, 2, 2));
  EXPECT_FALSE(SwipeRules::IsAdjacent(1, 1, 1, 1));
  EXPECT_FALSE(SwipeRules::IsAdjacent(1, 1, 1, 3));
  EXPECT_EQ(SwipeRules::SelectSound(1), "letter_select_1");
  // The number wraps round instead of running on: 7 gives sound 0 and 9 gives sound 2, which fits
  // the remainder of a division by 7.
  EXPECT_EQ(SwipeRules::SelectSound(7), "letter_select_0");
  EXPECT_EQ(SwipeRules::DeselectSound(9), "letter_deselect_2");
}

class GameViewsTest : public zqtest::EngineFixture {
 protected:
  void TearDown() override {
    // The tweens are reached through a global call and not owned by the fixture, so what is still
    // running is dropped before the base teardown.
    engine::Tweens().Clear();
    EngineFixture::TearDown();
  }
  // One frame steps the engine and then moves the tweens on by 1/60 s, so 30 frames are half a
  // second of animation.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Step();
      engine::Tweens().Update(1.0f / 60, 1.0f / 60);
    }
  }
};

TEST_F(GameViewsTest, CornerShadingOnBothEndsCoversTheOtherEnd) {
  engine::GameObject* o = LineSpace::Build(Root());
  auto* line = o->GetComponent<LineSpace>();
  line->Refresh(engine::Color::FromHex(0x56a1d5), true);
  EXPECT_TRUE(line->Shadow->gameObject()->activeSelf());
  // The triangle is switched on and off through its parent object, so the parent's state is the
  // one to check.
  EXPECT_FALSE(line->BlackTriangleShadow->gameObject()->parent()->activeSelf());

  line->RefreshTriangleShadow(2, 0);
  EXPECT_EQ(line->BlackTriangleShadowDir, 2);
  // Direction 2 shows the triangle mirrored, by a scale of -1 on its parent.
  EXPECT_EQ(line->BlackTriangleShadow->gameObject()->parent()->rect().localScale.x, -1);
  EXPECT_TRUE(line->BlackTriangleShadowMask->gameObject()->activeSelf());
  EXPECT_FALSE(line->BlackShadowRightMask->gameObject()->activeSelf());

  // A second call does not replace the first direction, which stays 2. It swaps the masks instead:
  // the right one goes on and the triangle's own goes off.
  line->RefreshTriangleShadow(1, 0);  // the other end turns too
  EXPECT_EQ(line->BlackTriangleShadowDir, 2);
  EXPECT_TRUE(line->BlackShadowRightMask->gameObject()->activeSelf());
  EXPECT_FALSE(line->BlackTriangleShadowMask->gameObject()->activeSelf());

  line->Refresh(engine::Color::White(), false);  // reused from the pool: back to a plain piece
  EXPECT_EQ(line->BlackTriangleShadowDir, 0);
  EXPECT_FALSE(line->Shadow->gameObject()->activeSelf());
  EXPECT_FALSE(line->BlackShadowRightMask->gameObject()->activeSelf());
}

TEST_F(GameViewsTest, ANewAnimationCompletesThePreviousOne) {
  engine::GameObject* o = LetterCell::Build(Root());
  auto* cell = o->GetComponent<LetterCell>();
  cell->Init(LetterData{u'A', "AT", LetterState::Normal, 0, 0, std::nullopt}, 0.5f);
  EXPECT_FALSE(cell->IsColored());
  const engine::Color red = engine::Color::FromHex(0xd6444e);
  int done = 0;
  // This callback adds 1 and the one of the shake adds 10, so the sum tells which have run: 1
  // after the interruption, 11 at the end. A callback run twice would show as well.
  cell->AnswerLetter(1.0f, red, [&] { ++done; });
  Frames(3);
  EXPECT_EQ(done, 0);
  // The error shake starts at once and first applies the revealed letter's colour.
  cell->AnswerError(0, [&] { done += 10; });
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(cell->IsColored());
  EXPECT_EQ(cell->State(), LetterState::LetterShow);
  Frames(30);
  EXPECT_EQ(done, 11);
  EXPECT_TRUE(cell->IsColored());  // a revealed letter keeps its fill after a rejected word
  // The shake must end upright, with no rotation left over.
  EXPECT_EQ(o->rect().localRotationZ, 0);
}

TEST_F(GameViewsTest, RejectedPlainCellGoesBackToPlain) {
  engine::GameObject* o = LetterCell::Build(Root());
  auto* cell = o->GetComponent<LetterCell>();
  cell->Init(LetterData{u'B', "BE", LetterState::Normal, 0, 0, std::nullopt}, 1);
  // Fills the cell as a plain letter under a swipe would be, so the test can see the fill go away
  // again.
  cell->RefreshColor(true, engine::Color::FromHex(0x9cc654));
  cell->AnswerError(0.04f);
  // About 0.67 s, enough for the animation to finish.
  Frames(40);
  EXPECT_FALSE(cell->IsColored());
  EXPECT_EQ(cell->LetterText->color, cell->DefaultTextColor);
}

TEST_F(GameViewsTest, ThePreviewStripReturnsToTheHintWordItIsHanded) {
  auto* preview = TextPreview::Build(Root());
  // The three probes read which part of the strip is showing: the banner with the hint word, the
  // pill with the spelt word, or the level's line.
  auto banner = [preview] { return preview->ZadaTipPropGameObject->activeSelf(); };
  auto pill = [preview] { return preview->SwipeLetterTip->gameObject()->activeSelf(); };
  auto themeLine = [preview] { return preview->GameThemeText->gameObject()->parent()->activeSelf(); };

  preview->SetHintZadaAnswer("CAT");
  preview->ShowPropHintZadaAnser();
  EXPECT_TRUE(banner());
  EXPECT_EQ(preview->ZadaTipPropText->text, "CAT");
  EXPECT_FALSE(themeLine());

  preview->SetText("DO", engine::Color::FromHex(0xd6444e));  // the word being spelt covers the banner
  EXPECT_TRUE(pill());
  EXPECT_FALSE(banner());
  // The hint word is still set, so when the pill has faded the strip goes back to the banner and
  // not to the level's line.
  preview->FadeOut(false);
  Frames(60);
  EXPECT_FALSE(pill());
  EXPECT_TRUE(banner());
  EXPECT_EQ(preview->ZadaTipPropText->text, "CAT");

  // The hint word found: the strip goes back to the level's line.
  preview->SetHintZadaAnswer("");
  // The hint was cleared before this word is shown and faded, so the fade finds no hint word to
  // return to.
  preview->SetText("CAT", engine::Color::FromHex(0xd6444e));
  preview->FadeOut(true);
  Frames(30);
  EXPECT_FALSE(pill());
  EXPECT_FALSE(banner());
  EXPECT_TRUE(themeLine());
}

TEST_F(GameViewsTest, ShakeOfThePreviewPill) {
  engine::GameObject* pill = Make("Pill");
  // Starts away from zero, so a shake that used absolute positions or ended at 0 would be noticed.
  pill->rect().anchoredPosition.x = 10;
  bool finished = false;
  auto seq = DoShakeLocalPosX(pill, 0.64f, 40, 0.6f, [&] { finished = true; });
  // Nine swings plus the two half steps: 0.64 s in all.
  EXPECT_NEAR(seq.Duration(), 0.64f, 1e-4f);
  // Starting values that the first sample replaces: the pill moves between about -14 and 50.
  float highest = 0, lowest = 100;
  // The limit of 60 frames is one second, well past the 0.64 s of the shake. A sequence that never
  // ended would fail the check below instead of looping forever.
  for (int i = 0; i < 60 && !finished; ++i) {
    Frames(1);
    highest = std::max(highest, pill->rect().anchoredPosition.x);
    lowest = std::min(lowest, pill->rect().anchoredPosition.x);
  }
  EXPECT_TRUE(finished);
  EXPECT_FLOAT_EQ(pill->rect().anchoredPosition.x, 10);
  // The first swing goes the full 40 to the right, 10 + 40 = 50, and the next one back is scaled
  // by 0.6, 10 - 24 = -14. The tolerance is there because positions are read once a frame and can
  // miss the peak.
  EXPECT_NEAR(highest, 50, 1.5f);
  EXPECT_NEAR(lowest, -14, 1.5f);
}

}  // namespace
