// The swipe on the real game, on a board the scripts know (see scenario_files.h).
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlaySwipe : public PlayTest {};

// Nothing is read back from the preferences here: the script makes the checks, and a failed one
// shows up as a non-zero exit code.
TEST_F(PlaySwipe, BackTrackingRemovesTheCellsAfterTheOneRevisited) {
  UseKnownBoard();
  const GameRun run = Play("back_tracking.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, AFullScreenAdTakesThePointerFromTheBoard) {
  UseKnownBoard();
  const GameRun run = Play("ad_takes_pointer.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, SelectSoundsCountTheCells) {
  UseKnownBoard();
  const GameRun run = Play("select_sounds.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, FoundCellsExtraWordsAndInvalidWords) {
  UseKnownBoard();
  const GameRun run = Play("found_extra_invalid.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  // Comparing whole arrays also proves that nothing else was stored: the invalid word appears in
  // neither list, and neither word is entered twice.
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  EXPECT_EQ(record["ExtraList"], Json::array({"TAG"}));
}

TEST_F(PlaySwipe, QuickSwipeAllowance) {
  // The same trace is played with two hold times; RESULT tells the script which outcome to expect.
  struct Case {
    const char* hold;
    bool found;
  };
  // FIG plus the A next to its G: under half a second FIG counts, held longer FIGA is judged.
  for (const Case c : {Case{"0", true}, Case{"0.6", false}}) {
    SCOPED_TRACE(c.hold);
    // Without a fresh folder the second case would start on a board where FIG is already found.
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    const GameRun run = Play("quick_swipe.zqs", {{"HOLD", c.hold}, {"RESULT", c.found ? "found" : "not-found"}});
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(PlaySwipe, AnswerTracedOverOtherCellsRelaysTheBoardAtTheShufflePrice) {
  UseKnownBoard(200);
  const GameRun run = Play("relay_at_shuffle_price.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The relayout costs the same 50 as a shuffle: 200 - 50 = 150.
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(Json::parse(Record())["AnswerList"], Json::array({"FIG"}));
}

TEST_F(PlaySwipe, RelayoutThatCannotBePaidOpensFreeCoinsAndLeavesTheBoard) {
  // Zero coins cannot cover the price of 50, which forces the unpaid path.
  UseKnownBoard(0);
  const Json before = Json::parse(KnownBoard());
  const GameRun run = Play("relay_unpaid.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json after = Json::parse(Record());
  EXPECT_EQ(after["Row"], before["Row"]);
  EXPECT_EQ(after["Col"], before["Col"]);
  // Only the board's size and each letter's position are compared, so other fields of the record
  // may differ. The loop walks the original words and matches cells by index, so a letter that
  // moved fails with its word named.
  for (const auto& [word, cells] : before["LetterDataDict"].items())
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(after["LetterDataDict"][word][i]["Row"], cells[i]["Row"]) << word;
      EXPECT_EQ(after["LetterDataDict"][word][i]["Col"], cells[i]["Col"]) << word;
    }
}

TEST_F(PlaySwipe, ReturningFromThePauseJudgesTheSwipe) {
  UseKnownBoard();
  const GameRun run = Play("pause_judges_swipe.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, ASecondFingerDuringASwipeChangesNothing) {
  UseKnownBoard();
  const GameRun run = Play("second_finger.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Exactly one FIG: the second finger must neither break the swipe nor have the word judged
  // twice.
  EXPECT_EQ(Json::parse(Record())["AnswerList"], Json::array({"FIG"}));
}

TEST_F(PlaySwipe, APressAndReleaseInOneFrameIsJudgedAndLeavesNothingOnScreen) {
  UseKnownBoard();
  const GameRun run = Play("same_frame_tap.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The tap is judged but must leave no trace, so the whole record, including found words, extra
  // words and hints, has to equal the seeded one.
  EXPECT_EQ(Json::parse(Record()), Json::parse(KnownBoard()));
}

}  // namespace
}  // namespace zqplay
