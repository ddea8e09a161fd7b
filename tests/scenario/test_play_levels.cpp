// The level flow played on the real game: three levels to completion, leaving and the back key.
#include <nlohmann/json.hpp>

#include "test_play_harness.h"

namespace zqplay {
namespace {

using Json = nlohmann::json;

class PlayLevels : public PlayTest {};

TEST_F(PlayLevels, ThreeLevelsPlayedToTheEnd) {
  const std::string script = std::string(kOpenLevel) +
                             "expect level 0\nexpect text LevelText LEVEL 1\n"
                             "swipe FIG\nwait 0.6\nexpect found FIG\nswipe DATE\nwait 0.6\nswipe KIWI\n"
                             "expect state GameComplete\nexpect level 1\n"
                             "wait-state Start\nexpect text LevelText LEVEL 2\nexpect text ThemeTitle FARM ANIMALS\n"
                             "expect not-found COW\n"
                             "swipe COW\nwait 0.6\nswipe CALF\nwait 0.6\nswipe DUCK\nexpect level 2\n"
                             "wait-state Start\nexpect coins 200\n"
                             "swipe CAT\nwait 0.6\nswipe DOG\nwait 0.6\nswipe FISH\nexpect level 3\n"
                             "wait-state Start\nexpect text LevelText LEVEL 4\nexpect coins 200\n";
  const GameRun run = Play(script);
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
  const GameRun first = Play(std::string(kOpenLevel) + "swipe FIG\nwait 0.6\nswipe DATE\nwait 0.6\nswipe KIWI\n"
                                                   "frames 10\ncrash\n");
  ASSERT_EQ(first.exitCode, 128 + 9) << first.output;
  EXPECT_EQ(Record(), "");
  EXPECT_EQ(Pref("CurrentLevel").value_or(""), "1");
  const GameRun second = Play(std::string(kOpenLevel) + "expect text LevelText LEVEL 2\nexpect board-matches-record\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Json::parse(Record())["Level"], 1);
}

TEST_F(PlayLevels, CloseKeepsTheRecordAndGoesHome) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) + "swipe FIG\nwait 0.6\ntap-on CloseBtn\nexpect state GameClose\n"
                                                 "wait 1\nexpect scene Home\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Json record = Json::parse(Record());
  EXPECT_EQ(record["AnswerList"], Json::array({"FIG"}));
  EXPECT_EQ(Pref("CurrentLevel").value_or("0"), "0");
}

TEST_F(PlayLevels, BackKeyClosesTheLevelOnlyInStart) {
  UseKnownBoard();
  const GameRun run = Play(
      "wait 3\nopen-game\nwait 0.3\nexpect state ShowTheme\nkey escape\nframes 2\nexpect state ShowTheme\n"
      "wait-state Start\nprop letter\nexpect state UsePropAni\nkey escape\nframes 2\nexpect state UsePropAni\n"
      "wait-state Start\nkey escape\nframes 2\nexpect state GameClose\nwait 1\nexpect scene Home\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayLevels, CloseWorksDuringTheOpening) {
  UseKnownBoard();
  const GameRun run = Play("wait 3\nopen-game\nwait 1.15\nexpect state ShowTheme\ntap-on CloseBtn\nframes 2\nexpect state GameClose\n"
                       "wait 2\nexpect scene Home\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace zqplay
