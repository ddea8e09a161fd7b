// Killed at any moment of a paying moment — a level's end with extra words, a wheel spin, a
// piggy-bank pay-out — the game restarts with exactly what was earned: never less, never twice.
#include <cstdlib>

#include "test_play_harness.h"

namespace zqplay {
namespace {

class RewardsKill : public PlayTest {
 protected:
  int Int(const std::string& key, int def = 0) { return std::atoi(Pref(key).value_or(std::to_string(def)).c_str()); }
  // Restarts into the play screen and lets it settle, as a player coming back would.
  void Restart() {
    const GameRun resumed = Play(std::string(kOpenLevel) + "wait 0.5\n");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  }
};

TEST_F(RewardsKill, ALevelsEndWithExtraWords) {
  const std::string play = std::string(kOpenLevel) +
                           "swipe-cells 1,3 1,2 1,1\nwait 0.6\nswipe-cells 0,2 0,1 1,1\nwait 0.6\n"
                           "swipe FIG\nwait 0.6\nswipe DATE\nwait 0.6\nswipe KIWI\n";
  // From the last word's release: the closing animation, the coins' flight, the next level.
  for (int frames : {0, 1, 40, 75, 100, 130, 200}) {
    SCOPED_TRACE("killed " + std::to_string(frames) + " frames after the last word");
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    SetInt("PiggyBankCoins", 15);
    const GameRun killed = Play(play + "frames " + std::to_string(frames) + "\ncrash\n");
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    // Whether the kill came before or after the level's end was stored, the restart finishes it.
    EXPECT_EQ(Int("CurrentLevel"), 1);
    EXPECT_EQ(Int("PiggyBankCoins"), 35);
    EXPECT_EQ(Coins(), 200);
  }
}

TEST_F(RewardsKill, AWheelSpin) {
  // Cell 3 pays 50 coins. From the spin's tap: the wheel turning, stopping, the result card, the
  // collect and after it.
  const std::string spin = std::string(kOpenLevel) + "tap-lucky-plate\nwait 0.5\nwheel-next 3\nwheel spin\n";
  struct Moment {
    std::string then;
    int frames;
  };
  for (const Moment& m : {Moment{"", 0}, Moment{"", 2}, Moment{"", 100}, Moment{"wait-wheel End\n", 20},
                          Moment{"wait-wheel End\nwait 0.5\nwheel collect\n", 0},
                          Moment{"wait-wheel End\nwait 0.5\nwheel collect\n", 30}}) {
    SCOPED_TRACE("killed " + std::to_string(m.frames) + " frames after: spin " + m.then);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    SetInt("LuckyPlateNum", 2);
    const GameRun killed = Play(spin + m.then + "frames " + std::to_string(m.frames) + "\ncrash\n");
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    EXPECT_EQ(Int("LuckyPlateNum"), 1);
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(Pref("LuckyPlatePending").value_or(""), "");
  }
}

TEST_F(RewardsKill, APiggyBankPayOut) {
  const std::string tap = std::string(kOpenLevel) + "ad wait-ready video\ntap-piggy-bank\nwait 3\n";
  // Before the video's end, just after it, during the bank's flight and after it.
  struct Moment {
    int frames;
    int coins, bank;
  };
  for (const Moment m : {Moment{0, 200, 60}, Moment{150, 260, 0}, Moment{185, 260, 0}, Moment{260, 260, 0}}) {
    SCOPED_TRACE("killed " + std::to_string(m.frames) + " frames after 3 s of the video");
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    UseKnownBoard();
    SetInt("PiggyBankCoins", 60);
    const GameRun killed = Play(tap + "frames " + std::to_string(m.frames) + "\ncrash\n");
    ASSERT_EQ(killed.exitCode, 128 + 9) << killed.output;
    Restart();
    EXPECT_EQ(Coins(), m.coins);
    EXPECT_EQ(Int("PiggyBankCoins"), m.bank);
  }
}

}  // namespace
}  // namespace zqplay
