// The props on the real game, on a board the tests know (see scenario_files.h).
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlayProps : public PlayTest {};

// One coin short of the price opens the free-coins path and changes nothing; the price itself
// is spent exactly.
TEST_F(PlayProps, PricesWithoutProps) {
  // Each prop is played twice, once one coin short and once with exactly its price.
  struct Case {
    const char* prop;
    int price;
  };
  for (const Case c : {Case{"shuffle", 50}, Case{"letter", 100}, Case{"word", 200}}) {
    for (const bool enough : {false, true}) {
      SCOPED_TRACE(std::string(c.prop) + (enough ? " paid" : " short"));
      // SetUp() runs once per test, not per loop pass, so each case wipes the folder itself;
      // otherwise coins and board would carry over from the case before.
      fs::remove_all(DataDir());
      fs::create_directories(DataDir());
      // For the letter prop this gives 99 coins when short and 100 when paid. The script is then
      // handed a COINS value of 99 (nothing spent) or 0 (all spent).
      const int coins = enough ? c.price : c.price - 1;
      UseKnownBoard(coins);
      const GameRun run = Play("prop_price.zqs", {{"PROP", c.prop},
                                                  {"COINS", std::to_string(enough ? 0 : coins)},
                                                  {"SHOP", enough ? "panel-closed" : "panel-open"}});
      ASSERT_EQ(run.exitCode, 0) << run.output;
      const Json record = Json::parse(Record());
      const Json known = Json::parse(KnownBoard());
      if (!enough) {
        // Parsed JSON is compared, so key order and spacing don't matter, but a change to any
        // field of the record fails the test.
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
  // The 500 coins would pay for a shuffle at 50, so the run has both ways to pay and the script
  // can tell which one was used.
  SetInt("PropShuffleNum", 1);
  const GameRun run = Play("held_prop_first.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayProps, ShuffleKeepsFoundWordsRevealedLettersAndHints) {
  UseKnownBoard(1000);
  const GameRun run = Play("shuffle_keeps_progress.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  int revealed = 0;
  // Each comparison adds 0 or 1. Cells of a found word have State 2, so FIG's letters are not
  // counted and only the one revealed letter remains.
  for (const auto& [word, cells] : record["LetterDataDict"].items())
    for (const auto& cell : cells) revealed += cell["State"] == 1;
  EXPECT_EQ(revealed, 1);
  EXPECT_NE(record["CurHintZadaAnswer"], "");
  // Hint letters follow the hint word once one is shown.
  EXPECT_EQ(record["CurHintLetterAnswer"], record["CurHintZadaAnswer"]);
}

TEST_F(PlayProps, HintLettersCompleteAWord) {
  // With no coins, every hint letter must come from the ten held props.
  UseKnownBoard(0);
  SetInt("PropHintLetterNum", 10);
  // Whichever word the first hint picks, its letters come one by one and the last one finds it.
  const GameRun run = Play("hint_letters_complete_word.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  ASSERT_EQ(record["AnswerList"].size(), 1u);
  // The picked word isn't fixed, so it is read from the record and then used to look up its own
  // cells.
  const std::string found = record["AnswerList"][0];
  for (const auto& cell : record["LetterDataDict"][found]) EXPECT_EQ(cell["State"], 2);
  EXPECT_NE(record["CurHintLetterAnswer"], found);
}

TEST_F(PlayProps, HintLetterOnTheLastWordCompletesTheLevel) {
  UseKnownBoard(0);
  SetInt("PropHintLetterNum", 10);
  const GameRun run = Play("hint_letter_last_word.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Completing a level empties its record, so an empty string here means the level ended.
  EXPECT_EQ(Record(), "");
}

TEST_F(PlayProps, HintWordBannerSurvivesAReload) {
  // 200 is exactly the word hint's price, enough for one.
  UseKnownBoard(200);
  const GameRun first = Play("hint_word_shown.zqs");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string hint = Json::parse(Record())["CurHintZadaAnswer"];
  ASSERT_FALSE(hint.empty());
  // The second run uses the same data folder without reseeding, so the hint can only come from the
  // saved record. It is passed in because the word isn't known beforehand.
  const GameRun second = Play("hint_word_after_reload.zqs", {{"HINT", hint}});
  ASSERT_EQ(second.exitCode, 0) << second.output;
}

}  // namespace
}  // namespace zqplay
