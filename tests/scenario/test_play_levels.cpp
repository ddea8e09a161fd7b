// The level flow played on the real game: three levels to completion, leaving and the back key.
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlayLevels : public PlayTest {};

TEST_F(PlayLevels, ThreeLevelsPlayedToTheEnd) {
  const GameRun run = Play("three_levels.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Pref("CurrentLevel").value_or(""), "3");
  EXPECT_EQ(Coins(), 200);
  // The fourth level's new record was saved as soon as it was made.
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["Level"], 3);
  EXPECT_TRUE(record["AnswerList"].empty());
  EXPECT_EQ(record["LetterDataDict"].size(), 3u);
}

TEST_F(PlayLevels, CompletionClearsTheRecordBeforeTheLevelAdvances) {
  UseKnownBoard();
  // Killed during the closing animation: the next start is the next level on a new board.
  const GameRun first = Play("completion_killed.zqs");
  ASSERT_EQ(first.exitCode, 128 + 9) << first.output;
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(Pref("CurrentLevel").value_or(""), "1");
  const GameRun second = Play("next_level_opens.zqs");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Json::parse(Record())["Level"], 1);
}

TEST_F(PlayLevels, CloseKeepsTheRecordAndGoesHome) {
  UseKnownBoard();
  const GameRun run = Play("close_goes_home.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  EXPECT_EQ(Pref("CurrentLevel").value_or("0"), "0");
}

TEST_F(PlayLevels, BackKeyClosesTheLevelOnlyInStart) {
  UseKnownBoard();
  const GameRun run = Play("back_key_in_start_only.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayLevels, CloseWorksDuringTheOpening) {
  UseKnownBoard();
  const GameRun run = Play("close_during_opening.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayLevels, BackKeyDuringAFullScreenAdLeavesTheLevelOpen) {
  for (const char* script : {"back_during_interstitial.zqs", "back_during_rewarded.zqs"}) {
    SCOPED_TRACE(script);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    const GameRun run = Play(script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Pref("CurrentLevel").value_or("0"), "0");
  }
}

}  // namespace
}  // namespace zqplay
