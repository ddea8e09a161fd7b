// The props on the real game, on a board the tests know (see test_play_harness.h).
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlayProps : public PlayTest {};

// One coin short of the price opens the free-coins path and changes nothing; the price itself
// is spent exactly.
TEST_F(PlayProps, PricesWithoutProps) {
  struct Case {
    const char* prop;
    int price;
  };
  for (const Case c : {Case{"shuffle", 50}, Case{"letter", 100}, Case{"word", 200}}) {
    for (const bool enough : {false, true}) {
      SCOPED_TRACE(std::string(c.prop) + (enough ? " paid" : " short"));
      fs::remove_all(DataDir());
      fs::create_directories(DataDir());
      const int coins = enough ? c.price : c.price - 1;
      UseKnownBoard(coins);
      const GameRun run = Play(std::string(kOpenLevel) + "prop " + c.prop + "\nwait 0.7\nexpect state Start\n" +
                           "expect coins " + std::to_string(enough ? 0 : coins) + "\nexpect board-matches-record\n");
      ASSERT_EQ(run.exitCode, 0) << run.output;
      const bool panel = run.output.find("Prefabs/FreeCoinsPanel") != std::string::npos;
      EXPECT_EQ(panel, !enough) << run.output;
      const Json record = Json::parse(Record());
      const Json known = Json::parse(kKnownBoard);
      if (!enough) {
        EXPECT_EQ(record, known);
      } else if (std::string(c.prop) == "letter") {
        EXPECT_NE(record["CurHintLetterAnswer"], "");
      } else if (std::string(c.prop) == "word") {
        EXPECT_NE(record["CurHintZadaAnswer"], "");
      }
    }
  }
}

TEST_F(PlayProps, AHeldPropIsSpentBeforeCoins) {
  UseKnownBoard(500);
  SetInt("PropShuffleNum", 1);
  const GameRun run = Play(std::string(kOpenLevel) + "expect active HasPropShuffle\nexpect text ShuffleCountText 1\n"
                                                 "prop shuffle\nwait 0.7\nexpect prop shuffle 0\nexpect coins 500\n"
                                                 "expect active NoHasPropShuffle\nexpect board-matches-record\n"
                                                 "prop shuffle\nwait 0.7\nexpect coins 450\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayProps, ShuffleKeepsFoundWordsRevealedLettersAndHints) {
  UseKnownBoard(1000);
  const GameRun run = Play(std::string(kOpenLevel) + "swipe FIG\nwait 0.6\nprop letter\nwait 0.6\nprop word\nwait 0.2\n"
                                                 "prop shuffle\nwait 0.7\nexpect found FIG\nexpect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  int revealed = 0;
  for (const auto& [word, cells] : record["LetterDataDict"].items())
    for (const auto& cell : cells) revealed += cell["State"] == 1;
  EXPECT_EQ(revealed, 1);
  EXPECT_NE(record["CurHintZadaAnswer"], "");
  // Hint letters follow the hint word once one is shown.
  EXPECT_EQ(record["CurHintLetterAnswer"], record["CurHintZadaAnswer"]);
}

TEST_F(PlayProps, HintLettersCompleteAWord) {
  UseKnownBoard(0);
  SetInt("PropHintLetterNum", 10);
  // Whichever word the first hint picks, its letters come one by one and the last one finds it.
  std::string script = kOpenLevel;
  for (int i = 0; i < 4; ++i) script += "prop letter\nwait 0.7\n";
  const GameRun run = Play(script + "expect board-matches-record\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  ASSERT_EQ(record["AnswerList"].size(), 1u);
  const std::string found = record["AnswerList"][0];
  for (const auto& cell : record["LetterDataDict"][found]) EXPECT_EQ(cell["State"], 2);
  EXPECT_NE(record["CurHintLetterAnswer"], found);
}

TEST_F(PlayProps, HintLetterOnTheLastWordCompletesTheLevel) {
  UseKnownBoard(0);
  SetInt("PropHintLetterNum", 10);
  const GameRun run = Play(std::string(kOpenLevel) + "swipe DATE\nwait 0.6\nswipe KIWI\nwait 0.6\n"
                                                 "prop letter\nwait 0.7\nprop letter\nwait 0.7\nprop letter\n"
                                                 "frames 2\nexpect state GameComplete\nexpect level 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Record(), "");
}

TEST_F(PlayProps, HintWordBannerSurvivesAReload) {
  UseKnownBoard(200);
  const GameRun first = Play(std::string(kOpenLevel) + "prop word\nwait 0.5\nexpect active ZadaTipPropGameObject\n"
                                                   "expect coins 0\nprop word\nexpect coins 0\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string hint = Json::parse(Record())["CurHintZadaAnswer"];
  ASSERT_FALSE(hint.empty());
  const GameRun second = Play(std::string(kOpenLevel) + "wait 0.5\nexpect active ZadaTipPropGameObject\n"
                          "expect text ZadaTipPropText " + hint + "\nexpect hint-word " + hint + "\n"
                          "swipe " + hint + "\nwait 0.6\nexpect hint-word none\nexpect inactive ZadaTipPropGameObject\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
}

}  // namespace
}  // namespace zqplay
