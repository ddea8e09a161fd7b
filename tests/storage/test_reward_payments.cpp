// The payments that move several keys at once: a wheel reward owed from its spin to its payment,
// a level's end paying the piggy bank, and the bank's pay-out.
#include <gtest/gtest.h>

#include <optional>

#include "PlayerDataFixture.h"
#include "storage/GameDefine.h"
#include "storage/RewardPayments.h"

namespace {

using T = RewardType::Type;

// Adds a simulated restart to the player data fixture, so tests can tell what is kept in the store
// from what lives only in memory.
class RewardPaymentsTest : public PlayerDataTest {
 protected:
  // A new run of the game on the same store, as after a kill: nothing held in memory survives.
  void Restart() {
    // The module goes first, while its store is still open. After the reopening, Module() has to
    // work from what the file holds.
    module.reset();
    engine::Preferences::Close();
    ASSERT_TRUE(engine::Preferences::Open(dir / "prefs.sqlite"));
  }
};

TEST_F(RewardPaymentsTest, AWonRewardIsOwedUntilPaidAndPaidOnce) {
  // Adding the difference brings the coins to 200 whatever the starting balance, so the sums below
  // can use plain numbers.
  Module().UpdateMoney(200 - Module().Coin(), false);
  const RewardInfo fifty{T::Coin, 3, 50, 6};
  RewardPayments::WinLuckyPlateReward(fifty, /*spendSpin=*/false);
  // Starting from true proves that the call writes the flag, since the check expects false.
  bool multiplied = true;
  EXPECT_EQ(RewardPayments::PendingLuckyPlateReward(&multiplied), fifty);
  EXPECT_FALSE(multiplied);
  EXPECT_EQ(Module().Coin(), 200);  // owed, not paid

  EXPECT_EQ(RewardPayments::PayLuckyPlateReward(Module()), fifty);
  EXPECT_EQ(Module().Coin(), 250);
  EXPECT_EQ(RewardPayments::PendingLuckyPlateReward(), std::nullopt);
  // The first payment removed the debt, so a second one finds nothing and leaves the coins at 250.
  EXPECT_EQ(RewardPayments::PayLuckyPlateReward(Module()), std::nullopt);
  EXPECT_EQ(Module().Coin(), 250);
}

// The fourth value of a reward is its rate: 50 coins at rate 6 pay 300, which takes 200 to 500. A
// second multiplication would make it 1800, so it is refused while the reward is already
// multiplied.
TEST_F(RewardPaymentsTest, AMultipliedRewardPaysRateTimesOnlyOnce) {
  Module().UpdateMoney(200 - Module().Coin(), false);
  EXPECT_FALSE(RewardPayments::MultiplyLuckyPlateReward());  // nothing owed
  RewardPayments::WinLuckyPlateReward({T::Coin, 3, 50, 6}, false);
  EXPECT_TRUE(RewardPayments::MultiplyLuckyPlateReward());
  EXPECT_FALSE(RewardPayments::MultiplyLuckyPlateReward());  // already multiplied: not 36 times
  bool multiplied = false;
  ASSERT_TRUE(RewardPayments::PendingLuckyPlateReward(&multiplied));
  EXPECT_TRUE(multiplied);

  const std::optional<RewardInfo> paid = RewardPayments::PayLuckyPlateReward(Module());
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->Count, 300);
  EXPECT_EQ(Module().Coin(), 500);
}

// Without a multiplication the rate is ignored: two letters at rate 2 add two, not four. The cash
// cell is still returned as paid, so a result does not mean that a balance changed.
TEST_F(RewardPaymentsTest, APropRewardAddsPropsAndTheCashCellPaysNothing) {
  Module().UpdateMoney(200 - Module().Coin(), false);
  const int letters = Module().GetPropNum(PropType::HintLetter);
  RewardPayments::WinLuckyPlateReward({T::HintLetter, 5, 2, 2}, false);
  RewardPayments::PayLuckyPlateReward(Module());
  EXPECT_EQ(Module().GetPropNum(PropType::HintLetter), letters + 2);

  RewardPayments::WinLuckyPlateReward({T::Money, 2, 9, 0}, false);
  EXPECT_TRUE(RewardPayments::PayLuckyPlateReward(Module()));
  EXPECT_EQ(Module().Coin(), 200);
  EXPECT_EQ(Module().GetPropNum(PropType::HintLetter), letters + 2);
}

TEST_F(RewardPaymentsTest, TheFirstSpinSpendsAHeldSpinWithItsReward) {
  // Sets the held spins to exactly 2, so the spending win leaves 1 and the other win leaves that 1
  // alone.
  Module().AddLuckyPlateNum(2 - Module().LuckyPlateNum(), false);
  RewardPayments::WinLuckyPlateReward({T::Coin, 1, 100, 3}, /*spendSpin=*/true);
  EXPECT_EQ(Module().LuckyPlateNum(), 1);
  // Settles the first reward, so the second win starts with nothing owed.
  RewardPayments::PayLuckyPlateReward(Module());
  RewardPayments::WinLuckyPlateReward({T::Coin, 1, 100, 3}, /*spendSpin=*/false);  // a spin again by video
  EXPECT_EQ(Module().LuckyPlateNum(), 1);
}

TEST_F(RewardPaymentsTest, ARewardOwedAtAKillIsPaidAtTheNextStart) {
  Module().UpdateMoney(200 - Module().Coin(), false);
  for (const bool multiplied : {false, true}) {
    SCOPED_TRACE(multiplied ? "multiplied" : "plain");
    // The balance carries over between passes, from 200 to 250 and then 550, so each pass measures
    // from its own start.
    const int before = Module().Coin();
    RewardPayments::WinLuckyPlateReward({T::Coin, 3, 50, 6}, false);
    if (multiplied) RewardPayments::MultiplyLuckyPlateReward();
    // Both the reward and its multiplied mark must be in the store by now, or the payment after
    // the restart would be missing or only 50.
    Restart();
    ASSERT_TRUE(RewardPayments::PendingLuckyPlateReward());
    RewardPayments::PayLuckyPlateReward(Module());  // what the start does
    EXPECT_EQ(Module().Coin(), before + (multiplied ? 300 : 50));
    // The second restart shows that the settled state was stored too. If it were not, the reward
    // would be paid again.
    Restart();
    EXPECT_EQ(RewardPayments::PayLuckyPlateReward(Module()), std::nullopt);
    EXPECT_EQ(Module().Coin(), before + (multiplied ? 300 : 50));
  }
}

// CompleteLevel returns what the bank held before this level's words were added. With 190 held,
// three words add 30, but the bank stops at its capacity of 200. The level number rises by one
// even when the bank is full or no word was found.
TEST_F(RewardPaymentsTest, ALevelsEndPaysTheBankTenPerExtraWordUpToItsCapacity) {
  struct Case {
    int bank, words, after;
  };
  for (const Case c : {Case{0, 0, 0}, Case{0, 3, 30}, Case{15, 2, 35}, Case{0, 20, 200}, Case{190, 3, 200},
                       Case{200, 3, 200}}) {
    SCOPED_TRACE(std::to_string(c.bank) + " + " + std::to_string(c.words) + " words");
    Module().SetPiggyBankCoins(c.bank);
    const int level = Module().CurrentLevel();
    EXPECT_EQ(RewardPayments::CompleteLevel(Module(), c.words), c.bank);
    EXPECT_EQ(Module().PiggyBankCoins(), c.after);
    EXPECT_EQ(Module().CurrentLevel(), level + 1);
  }
}

// The return value is the amount moved. An empty bank gives 0 and leaves the coins unchanged, so
// repeating the call is harmless.
TEST_F(RewardPaymentsTest, ThePayOutMovesTheWholeBankIntoTheCoinsOnce) {
  Module().UpdateMoney(200 - Module().Coin(), false);
  Module().SetPiggyBankCoins(60);
  EXPECT_EQ(RewardPayments::PayOutPiggyBank(Module()), 60);
  EXPECT_EQ(Module().Coin(), 260);
  EXPECT_EQ(Module().PiggyBankCoins(), 0);
  EXPECT_EQ(RewardPayments::PayOutPiggyBank(Module()), 0);
  EXPECT_EQ(Module().Coin(), 260);
}

}  // namespace
