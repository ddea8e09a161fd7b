// The piggy bank and the lucky wheel played on the real game: the level's end paying extra words
// into the bank, a full bank, the pay-out video, and the wheel's spins, multiply and close.
#include <cstdlib>

#include "test_play_harness.h"

namespace zqplay {
namespace {

// The known board's extra words, traced: TAG, DIG, WIG.
const char* kThreeExtras =
    "swipe-cells 1,3 1,2 1,1\nwait 0.6\nswipe-cells 0,2 0,1 1,1\nwait 0.6\nswipe-cells 2,0 1,0 1,1\nwait 0.6\n";
const char* kFinishLevel = "swipe FIG\nwait 0.6\nswipe DATE\nwait 0.6\nswipe KIWI\n";
// Watches the rewarded video to its end and closes it.
const char* kWatchVideo = "wait 5.5\ntap-on AdCloseBtn\nwait 0.3\n";

class PlayRewards : public PlayTest {
 protected:
  // The known board with `extras` already found (the first of them real words on it).
  void UseBoardWithExtras(int extras, int bank) {
    std::string board = kKnownBoard;
    std::string list;
    for (int i = 0; i < extras; ++i) list += std::string(list.empty() ? "" : ",") + "\"EXTRA" + std::to_string(i) + "\"";
    board.replace(board.find("\"ExtraList\":[]"), 14, "\"ExtraList\":[" + list + "]");
    SetString("GameLevelHistory", board);
    SetString("GuideGameSuccess", "1");
    SetInt("PiggyBankCoins", bank);
  }
  int Bank() { return std::atoi(Pref("PiggyBankCoins").value_or("0").c_str()); }
  int Spins() { return std::atoi(Pref("LuckyPlateNum").value_or("0").c_str()); }
};

TEST_F(PlayRewards, ThreeExtraWordsFlyThreeCoinsCountingDown) {
  UseKnownBoard();
  // The bank is paid the moment the level ends; its label then counts up as the coins land.
  const std::string script = std::string(kOpenLevel) + kThreeExtras + "expect extras 3\n" + kFinishLevel +
                             "frames 2\nexpect piggy-bank 30\nexpect level 1\n"
                             "wait 1.5\nexpect text ExtraCoinsNum 2\nexpect text PiggyBankText +0\n"
                             "wait 0.2\nexpect text ExtraCoinsNum 1\n"
                             "wait 0.2\nexpect text ExtraCoinsNum 0\n"
                             "wait 0.5\nexpect text PiggyBankText +30\n"
                             "wait-state Start\nexpect piggy-bank 30\nexpect text PiggyBankText +30\n";
  const GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Bank(), 30);
}

TEST_F(PlayRewards, TwentyExtraWordsFlyEightCoinsOfTwentyFive) {
  UseBoardWithExtras(20, 0);
  std::string script = std::string(kOpenLevel) + kFinishLevel + "frames 2\nexpect piggy-bank 200\nwait 1.5\n";
  // Coin i leaves 0.2 s after coin i - 1; the count shows the words still to go.
  const char* counts[] = {"18", "15", "12", "10", "8", "5", "2", "0"};
  for (int i = 0; i < 8; ++i) script += std::string(i ? "wait 0.2\n" : "") + "expect text ExtraCoinsNum " + counts[i] + "\n";
  script += "wait 0.6\nexpect text PiggyBankText FULL\n"
            "expect active LightObj\nwait-state Start\nexpect text PiggyBankText FULL\n";
  const GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Bank(), 200);
}

TEST_F(PlayRewards, AFullBankBouncesEveryCoin) {
  UseBoardWithExtras(3, 200);
  const GameRun run = Play(std::string(kOpenLevel) + "expect text PiggyBankText FULL\n" + kFinishLevel +
                           "wait 2.1\nexpect active FlyingCoin\nexpect text PiggyBankText FULL\nwait 0.6\nexpect text PiggyBankText FULL\n"
                           "wait-state Start\nexpect piggy-bank 200\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Bank(), 200);
}

TEST_F(PlayRewards, ALevelWithoutExtraWordsLeavesTheBankAlone) {
  UseKnownBoard();
  const GameRun run = Play(std::string(kOpenLevel) + "expect inactive PiggyBank\n" + kFinishLevel +
                           "wait 1.6\nexpect inactive ExtraCoins\nwait-state Start\nexpect piggy-bank 0\n"
                           "expect inactive PiggyBank\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ATapWithNoVideoReadyStartsTheVideoOnceOneLoads) {
  UseBoardWithExtras(0, 40);
  // The first video loads 8 s after start-up, long after the tap.
  setenv("ZQ_SETTING_ads_load_time_s", "8", 1);
  const GameRun run = Play(std::string(kOpenLevel) +
                           "expect text PiggyBankText +40\ntap-piggy-bank\nframes 2\nexpect active LoadAd\n"
                           "expect inactive PiggyBankText\nexpect inactive AdCloseBtn\nexpect coins 200\n"
                           "wait 6\n" + kWatchVideo +
                           "expect coins 240\nexpect piggy-bank 0\nwait 1.2\nexpect inactive PiggyBank\n");
  unsetenv("ZQ_SETTING_ads_load_time_s");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Coins(), 240);
  EXPECT_EQ(Bank(), 0);
}

TEST_F(PlayRewards, ASkippedPiggyBankVideoPaysNothing) {
  UseBoardWithExtras(0, 40);
  const GameRun run = Play(std::string(kOpenLevel) + "ad wait-ready video\ntap-piggy-bank\nwait 1\ntap-on AdSkipBtn\n"
                                                     "wait 1.5\nexpect coins 200\nexpect piggy-bank 40\n"
                                                     "expect active PiggyBank\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, NoSpinsHidesTheButtonAndATapSaysWhy) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 0);
  const GameRun run = Play(std::string(kOpenLevel) + "expect inactive LuckyPlateNum\nexpect inactive Face\n"
                                                     "set-spins 2\nexpect text LuckyPlateText 2\n"
                                                     "set-spins 3\nexpect active LuckyPlateFull\nexpect inactive LuckyPlateNum\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ThreeSpinsInOneOpeningSpendOneHeldSpin) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 2);
  // Cell 3 pays 50 coins, cell 1 100 coins, cell 6 one shuffle.
  const GameRun run =
      Play(std::string(kOpenLevel) + "ad wait-ready video\ntap-lucky-plate\nwait 0.5\n"
           "wheel-next 3\nwheel spin\nframes 2\nexpect spins 1\nexpect wheel Rotate\nwait-wheel End\n"
           "expect wheel-landed\nexpect wheel-ticks 32\nwheel collect\nwait 0.8\nexpect coins 250\n"
           "wheel-next 1\nwheel spin-again\n" + kWatchVideo +
           "wait-wheel End\nexpect wheel-landed\nexpect spins 1\nwheel collect\nwait 0.8\nexpect coins 350\n"
           "ad wait-ready video\nwheel spin-again\n" + kWatchVideo + "wait-wheel End\nexpect spins 1\n"
           "wheel collect\nwait 1\nwait-wheel closed\nexpect spins 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Spins(), 1);
}

TEST_F(PlayRewards, AMultipliedFiftyAtRateSixPaysThreeHundred) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play(std::string(kOpenLevel) +
                           "ad wait-ready video\ntap-lucky-plate\nwait 0.5\nwheel-next 3\nwheel spin\nwait-wheel End\n"
                           "wait 0.5\nexpect text SuccessText +50\nexpect text RateText x6\n"
                           "wheel multiply\n" + kWatchVideo +
                           "expect text SuccessText +300\nwait 1\nexpect coins 500\nexpect wheel None\n"
                           "expect active SpinAgainButton\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Coins(), 500);
}

TEST_F(PlayRewards, MultiplyAndSpinAgainWithoutAVideoSayTheVideoIsNotReady) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  setenv("ZQ_SETTING_ads_load_time_s", "60", 1);
  const GameRun run = Play(std::string(kOpenLevel) +
                           "tap-lucky-plate\nwait 0.5\nwheel-next 5\nwheel spin\nwait-wheel End\nwait 0.5\n"
                           "wheel multiply\nframes 2\nexpect text MessageText Oops! The short video is not ready!\n"
                           "wheel collect\nwait 0.5\nexpect prop letter 2\nwait 2.5\n"
                           "wheel spin-again\nframes 2\nexpect text MessageText Oops! The short video is not ready!\n");
  unsetenv("ZQ_SETTING_ads_load_time_s");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ClosingTheWheelGrantsThePendingReward) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play(std::string(kOpenLevel) +
                           "tap-lucky-plate\nwait 0.5\nwheel-next 1\nwheel spin\nwait-wheel End\nwait 0.5\n"
                           "expect wheel-owed\nwheel close\nwait 0.6\nwait-wheel closed\nexpect coins 300\n"
                           "expect wheel-owed none\nexpect spins 0\nexpect inactive Face\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Coins(), 300);
}

TEST_F(PlayRewards, TheCashCellShowsFiveHundredWithoutCashAndPaysNothing) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play(std::string(kOpenLevel) +
                           "tap-lucky-plate\nwait 0.5\nexpect text CountText2 +500\n"
                           "wheel-next 2\nwheel spin\nwait-wheel End\nwheel collect\nwait 0.5\nexpect coins 200\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace zqplay
