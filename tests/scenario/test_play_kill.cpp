// A killed game resumes the level exactly: the same board, found words, extra words, hints
// and coins, whatever moment the kill came at.
#include "test_play_harness.h"

namespace zqplay {
namespace {

class PlayKill : public PlayTest {};

TEST_F(PlayKill, EveryMomentResumesTheSameLevel) {
  // The play, step by step; the kill comes a few frames after step k.
  const std::vector<std::string> steps = {
      "swipe-cells 1,3 1,2 1,1\n", "swipe FIG\n", "prop word\n", "prop letter\n", "prop shuffle\n", "swipe DATE\n"};
  struct Moment {
    size_t after;
    int frames;
  };
  for (const Moment m : {Moment{0, 3}, Moment{1, 1}, Moment{2, 0}, Moment{3, 12}, Moment{4, 5}, Moment{5, 30}}) {
    SCOPED_TRACE("kill after step " + std::to_string(m.after) + " + " + std::to_string(m.frames) + " frames");
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard(1000);
    std::string script = kOpenLevel;
    for (size_t i = 0; i <= m.after; ++i) script += steps[i] + (i < m.after ? "wait 0.7\n" : "");
    script += "frames " + std::to_string(m.frames) + "\ncrash\n";
    const GameRun killed = Play(script);
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    const std::string record = Record();
    const int coins = Coins();
    ASSERT_FALSE(record.empty());

    const GameRun resumed = Play(std::string(kOpenLevel) + "expect board-matches-record\nwait 0.5\n");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(Coins(), coins);
  }
}

}  // namespace
}  // namespace zqplay
