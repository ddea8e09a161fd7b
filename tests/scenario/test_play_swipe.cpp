// The swipe on the real game, on a board the tests know (see test_play_harness.h).
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlaySwipe : public PlayTest {};

TEST_F(PlaySwipe, BackTrackingRemovesTheCellsAfterTheOneRevisited) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                       // A -> B -> C -> B drops C.
                       "drag-cells 0,0 0,1 0,2 0,1\nframes 2\nexpect swipe 0,0 0,1\nexpect sound letter_deselect_2\n"
                       "release-cell 0,1\nwait 0.5\n"
                       // A one-cell swipe cannot be back-tracked.
                       "clear-sounds\ndrag-cells 0,0\nframes 2\nexpect swipe 0,0\nexpect no-sound letter_deselect_1\n"
                       "release-cell 0,0\nwait 0.5\nexpect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, AFullScreenAdTakesThePointerFromTheBoard) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                       "ad wait-ready interstitial\nad interstitial\nframes 3\n"
                       "clear-sounds\ndrag-cells 1,0 1,1\nframes 2\nexpect no-sound letter_select_1\n"
                       "release-cell 1,1\nwait 4\ntap-on AdCloseBtn\nwait 1.5\n"
                       "drag-cells 1,0 1,1\nframes 2\nexpect sound letter_select_1\nrelease-cell 1,1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, SelectSoundsCountTheCells) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                       "drag-cells 1,0 1,1 1,2 1,3\nexpect sound letter_select_1\nexpect sound letter_select_4\n"
                       "release-cell 1,3\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlaySwipe, FoundCellsExtraWordsAndInvalidWords) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) +
                       "swipe-cells 1,3 1,2 1,1\nwait 0.6\nexpect extra TAG\nexpect extras 1\nexpect sound bonus_zada\n"
                       "clear-sounds\nswipe-cells 1,3 1,2 1,1\nwait 0.6\nexpect extras 1\nexpect sound bonus_zada_again\n"
                       "expect sound zada_invalid\n"
                       "clear-sounds\nswipe-cells 2,2 1,2 1,3\nwait 0.6\nexpect extras 1\nexpect sound zada_invalid\n"
                       "swipe FIG\nwait 0.6\nexpect sound answer_zada\n"
                       // Found cells take no part in a swipe: tracing FIG again touches nothing.
                       "clear-sounds\nswipe FIG\nwait 0.6\nexpect no-sound zada_invalid\nexpect no-sound answer_zada\n"
                       "expect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  EXPECT_EQ(record["ExtraList"], Json::array({"TAG"}));
}

TEST_F(PlaySwipe, QuickSwipeAllowance) {
  struct Case {
    const char* hold;
    bool found;
  };
  // FIG plus the A next to its G: under half a second FIG counts, held longer FIGA is judged.
  for (const Case c : {Case{"", true}, Case{" hold=0.6", false}}) {
    SCOPED_TRACE(c.hold);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    const std::string expect = c.found ? "expect found FIG\n" : "expect not-found FIG\n";
    const GameRun run = Play(std::string(kOpenLevel) + "swipe-cells 0,0 0,1 1,1 1,2" + c.hold + "\nwait 0.6\n" + expect +
                         "expect board-matches-record\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST_F(PlaySwipe, AnswerTracedOverOtherCellsRelaysTheBoardAtTheShufflePrice) {
  UseKnownBoard(200);
  const GameRun run = Play(std::string(kOpenLevel) + "swipe-cells 0,0 1,0 1,1\nwait 0.2\nexpect found FIG\n"
                                                 "wait 1\nexpect state Start\nexpect coins 150\n"
                                                 "expect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(Json::parse(Record())["AnswerList"], Json::array({"FIG"}));
}

TEST_F(PlaySwipe, RelayoutThatCannotBePaidOpensFreeCoinsAndLeavesTheBoard) {
  UseKnownBoard(0);
  const Json before = Json::parse(kKnownBoard);
  const GameRun run = Play(std::string(kOpenLevel) + "swipe-cells 0,0 1,0 1,1\nwait 1\nexpect found FIG\nexpect coins 0\n"
                                                 "expect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Prefabs/FreeCoinsPanel"), std::string::npos) << run.output;
  const Json after = Json::parse(Record());
  EXPECT_EQ(after["Row"], before["Row"]);
  EXPECT_EQ(after["Col"], before["Col"]);
  for (const auto& [word, cells] : before["LetterDataDict"].items())
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(after["LetterDataDict"][word][i]["Row"], cells[i]["Row"]) << word;
      EXPECT_EQ(after["LetterDataDict"][word][i]["Col"], cells[i]["Col"]) << word;
    }
}

TEST_F(PlaySwipe, ReturningFromThePauseJudgesTheSwipe) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) + "drag-cells 0,0 0,1 1,1\nframes 2\nexpect not-found FIG\n"
                                                 "app-pause\napp-resume\nwait 0.5\nexpect found FIG\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace zqplay
