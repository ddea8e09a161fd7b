// A killed game resumes the level exactly: the same board, found words, extra words, hints
// and coins, whatever moment the kill came at.
#include "test_play_harness.h"

namespace zqplay {
namespace {

class PlayKill : public PlayTest {};

TEST_F(PlayKill, EveryMomentResumesTheSameLevel) {
  // The play, step by step (scripts/kill_steps/); the kill comes a few frames after a step.
  struct Moment {
    int step;
    int frames;
  };
  for (const Moment m : {Moment{1, 3}, Moment{2, 1}, Moment{3, 0}, Moment{4, 12}, Moment{5, 5}, Moment{6, 30}}) {
    SCOPED_TRACE("kill after step " + std::to_string(m.step) + " + " + std::to_string(m.frames) + " frames");
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard(1000);
    const GameRun killed =
        Play("kill_during_play.zqs", {{"STEP", std::to_string(m.step)}, {"FRAMES", std::to_string(m.frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    const std::string record = Record();
    const int coins = Coins();
    ASSERT_FALSE(record.empty());

    const GameRun resumed = Play("resume_level.zqs");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(Coins(), coins);
  }
}

}  // namespace
}  // namespace zqplay
