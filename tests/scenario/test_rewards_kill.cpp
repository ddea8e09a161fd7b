// Killed at any moment of a paying moment — a level's end with extra words, a wheel spin, a
// piggy-bank pay-out — the game restarts with exactly what was earned: never less, never twice.
#include <cstdlib>

#include "test_play_harness.h"

namespace zqplay {
namespace {

class RewardsKill : public PlayTest {
 protected:
  int Int(const std::string& key, int def = 0) { return std::atoi(Pref(key).value_or(std::to_string(def)).c_str()); }
  void Restart() {
    const GameRun resumed = Play("restart_settled.zqs");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  }
  void FreshData() {
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
  }
};

TEST_F(RewardsKill, ALevelsEndWithExtraWords) {
  // From the last word's release: the closing animation, the coins' flight, the next level.
  for (int frames : {0, 1, 40, 75, 100, 130, 200}) {
    SCOPED_TRACE("killed " + std::to_string(frames) + " frames after the last word");
    FreshData();
    SetInt("PiggyBankCoins", 15);
    const GameRun killed = Play("level_end_killed.zqs", {{"FRAMES", std::to_string(frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    // Whether the kill came before or after the level's end was stored, the restart finishes it.
    EXPECT_EQ(Int("CurrentLevel"), 1);
    EXPECT_EQ(Int("PiggyBankCoins"), 35);
    EXPECT_EQ(Coins(), 200);
  }
}

TEST_F(RewardsKill, AWheelSpin) {
  // The spin to a 50-coin cell, step by step (scripts/wheel_steps/): the wheel turning, stopped
  // with its result card, and the collect and after it.
  struct Moment {
    int step;
    int frames;
  };
  for (const Moment m : {Moment{1, 0}, Moment{1, 2}, Moment{1, 100}, Moment{2, 20}, Moment{3, 0}, Moment{3, 30}}) {
    SCOPED_TRACE("killed " + std::to_string(m.frames) + " frames after step " + std::to_string(m.step));
    FreshData();
    SetInt("LuckyPlateNum", 2);
    const GameRun killed =
        Play("wheel_spin_killed.zqs", {{"STEP", std::to_string(m.step)}, {"FRAMES", std::to_string(m.frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    EXPECT_EQ(Int("LuckyPlateNum"), 1);
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(Pref("LuckyPlatePending").value_or(""), "");
  }
}

TEST_F(RewardsKill, APiggyBankPayOut) {
  // Before the video's end, just after it, during the bank's flight and after it.
  struct Moment {
    int frames;
    int coins, bank;
  };
  for (const Moment m : {Moment{0, 200, 60}, Moment{150, 260, 0}, Moment{185, 260, 0}, Moment{260, 260, 0}}) {
    SCOPED_TRACE("killed " + std::to_string(m.frames) + " frames after 3 s of the video");
    FreshData();
    SetInt("PiggyBankCoins", 60);
    const GameRun killed = Play("bank_payout_killed.zqs", {{"FRAMES", std::to_string(m.frames)}});
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    EXPECT_EQ(Coins(), m.coins);
    EXPECT_EQ(Int("PiggyBankCoins"), m.bank);
  }
}

}  // namespace
}  // namespace zqplay
