// The piggy bank and the lucky wheel played on the real game: the level's end paying extra words
// into the bank, a full bank, the pay-out video, and the wheel's spins, multiply and close.
#include <nlohmann/json.hpp>

#include <cstdlib>

#include "test_play_harness.h"

namespace zqplay {
namespace {

// Expected totals below are worked out from the seeded values: a bank or spin count without a row
// reads as 0, and coins without a row read as 200.
class PlayRewards : public PlayTest {
 protected:
  // The known board with `extras` words already in its extra-word list.
  void UseBoardWithExtras(int extras, int bank) {
    // The known board is extended rather than built anew, so its layout and answers stay the same.
    // PlayerCoin is left unset here, which makes Coins() start from 200.
    nlohmann::json board = nlohmann::json::parse(KnownBoard());
    for (int i = 0; i < extras; ++i) board["ExtraList"].push_back("EXTRA" + std::to_string(i));
    SetString("GameLevelHistory", board.dump());
    SetString("GuideGameSuccess", "1");
    SetInt("PiggyBankCoins", bank);
  }
  int Bank() { return std::atoi(Pref("PiggyBankCoins").value_or("0").c_str()); }
  int Spins() { return std::atoi(Pref("LuckyPlateNum").value_or("0").c_str()); }
};

TEST_F(PlayRewards, ThreeExtraWordsFlyThreeCoinsCountingDown) {
  UseKnownBoard();
  const GameRun run = Play("bank_three_extras.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Three words at 10 each, from an empty bank.
  EXPECT_EQ(Bank(), 30);
}

TEST_F(PlayRewards, TwentyExtraWordsFlyEightCoinsOfTwentyFive) {
  UseBoardWithExtras(20, 0);
  const GameRun run = Play("bank_twenty_extras.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Twenty words at 10 each make 200, which eight flying coins carry as 25 apiece.
  EXPECT_EQ(Bank(), 200);
}

TEST_F(PlayRewards, AFullBankBouncesEveryCoin) {
  UseBoardWithExtras(3, 200);
  const GameRun run = Play("bank_full_bounces.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Three more words would be worth 30, but the bank must stay at 200 and not reach 230.
  EXPECT_EQ(Bank(), 200);
}

TEST_F(PlayRewards, ALevelWithoutExtraWordsLeavesTheBankAlone) {
  UseKnownBoard();
  const GameRun run = Play("bank_without_extras.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ATapWithNoVideoReadyStartsTheVideoOnceOneLoads) {
  UseBoardWithExtras(0, 40);
  // The first video loads 8 s after start-up, long after the tap.
  setenv("ZQ_SETTING_ads_load_time_s", "8", 1);
  const GameRun run = Play("bank_video_loads_later.zqs");
  // The variable is removed before the assertion, because a failed ASSERT returns at once and
  // would leave the setting in place for later tests in this process.
  unsetenv("ZQ_SETTING_ads_load_time_s");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The default 200 plus the 40 from the bank, which must be empty afterwards.
  EXPECT_EQ(Coins(), 240);
  EXPECT_EQ(Bank(), 0);
}

TEST_F(PlayRewards, ASkippedPiggyBankVideoPaysNothing) {
  UseBoardWithExtras(0, 40);
  const GameRun run = Play("bank_video_skipped.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, TheButtonIsHiddenWithoutSpinsAndBadgesTheSpinsHeld) {
  UseKnownBoard();
  // Writes an explicit zero row, so the run doesn't depend on how a missing count is treated.
  SetInt("LuckyPlateNum", 0);
  const GameRun run = Play("wheel_button_badges.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ThreeSpinsInOneOpeningSpendOneHeldSpin) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 2);
  const GameRun run = Play("wheel_three_spins.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Two were held and one opening costs one, however many times the wheel turns in it: 2 - 1 = 1.
  EXPECT_EQ(Spins(), 1);
}

TEST_F(PlayRewards, AMultipliedFiftyAtRateSixPaysThreeHundred) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play("wheel_multiply.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // 200 at the start plus 50 x 6 = 300 makes 500.
  EXPECT_EQ(Coins(), 500);
}

TEST_F(PlayRewards, MultiplyAndSpinAgainWithoutAVideoSayTheVideoIsNotReady) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  // A load time of 60 s keeps videos from being ready while the script taps; as above, it is unset
  // before the assertion.
  setenv("ZQ_SETTING_ads_load_time_s", "60", 1);
  const GameRun run = Play("wheel_no_video.zqs");
  unsetenv("ZQ_SETTING_ads_load_time_s");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayRewards, ClosingTheWheelGrantsThePendingReward) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play("wheel_close_grants.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // 200 at the start plus a pending reward of 100. Losing the reward on close would leave 200,
  // granting it twice would give 400.
  EXPECT_EQ(Coins(), 300);
}

TEST_F(PlayRewards, TheCashCellShowsFiveHundredWithoutCashAndPaysNothing) {
  UseKnownBoard();
  SetInt("LuckyPlateNum", 1);
  const GameRun run = Play("wheel_cash_cell.zqs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace zqplay
