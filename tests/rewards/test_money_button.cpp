/*
 * Follows a coin reward from the event bus to the counter's text. The counter listens for the coin
 * event, credits the store at once if asked to, launches coins, and brings its text up to the
 * stored total only when they have arrived. Stored and shown totals therefore differ for a while,
 * and the tests read them separately, stepping time to land just before or just after each change.
 * Small gains, decreases and capped totals are set directly, while larger gains count up through a
 * tween.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/MoneyButton.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/GameFixture.h"
#include "widgets/ButtonTouchEffect.h"

using engine::GameObject;

namespace {

struct MoneyCase {
  int money;
  const char* shown;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoneyCase; without it a failing case is printed as raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.money; }

class MoneyStrTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyStrTest, DigitsBelowTheCapAndACappedTextAbove) {
  EXPECT_EQ(MoneyButton::GetMoneyStr(GetParam().money), GetParam().shown);
}

// 99999 and 100000 sit on either side of the cap: the last total shown in digits and the first
// shown as "99999+".
INSTANTIATE_TEST_SUITE_P(Values, MoneyStrTest,
                         ::testing::Values(MoneyCase{0, "0"}, MoneyCase{200, "200"}, MoneyCase{99999, "99999"},
                                           MoneyCase{100000, "99999+"}, MoneyCase{2000000000, "99999+"}));

class MoneyButtonTest : public zqtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeAudioManager();
    root = MoneyButton::Build(Root());
    counter = root->GetComponent<MoneyButton>();
    Step();
  }
  // The stored total, which can run ahead of Shown() while coins are in the air.
  static int Coin() { return PlayerDataModule::Instance().Coin(); }
  std::string Shown() const { return counter->CoinText->text; }
  // Counts the coins under the parent whether active or not, so those still waiting for their
  // launch are included.
  int Flying() const { return counter->m_CoinCollectParent->childCount(); }
  // Goes through the bus instead of calling the counter, so a reward has an effect only while some
  // counter is listening.
  static void Reward(int coins, bool credit = true) {
    EventManager::Instance().TriggerEvent(EventName::UI_EVENT_COIN_ANIMATION,
                                          AddCoinInfo({100, -300, 0}, coins, credit));
  }

  GameObject* root = nullptr;
  MoneyButton* counter = nullptr;
};

TEST_F(MoneyButtonTest, BuildsTheCounterTreeAndShowsTheStoredCoins) {
  EXPECT_EQ(root->name(), "MoneyBtn");
  EXPECT_NE(root->FindChild("CoinText"), nullptr);
  EXPECT_EQ(Shown(), std::to_string(GameDefine::DefaultPlayerCoin));
  EXPECT_FALSE(counter->m_CoinObj->activeSelf());
}

TEST_F(MoneyButtonTest, SmallRewardJumpsToTheTotalOnceTheCoinsHaveArrived) {
  Reward(15);
  // The store starts at the default of 200, so 15 more makes 215 at once.
  EXPECT_EQ(Coin(), 215);
  EXPECT_EQ(Shown(), "200");  // credited now, shown after the burst
  EXPECT_EQ(Flying(), 8);
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/coin_collect_start");

  StepSeconds(0.85);
  EXPECT_EQ(Shown(), "200");
  StepSeconds(0.1);  // 8 x 0.05 s of launches, then 0.5 s
  EXPECT_EQ(Shown(), "215");
  // A gain of 15 is written in one go; the gain of 50 in the next test starts the tween instead.
  EXPECT_FALSE(counter->tweener.IsActive());
}

TEST_F(MoneyButtonTest, LargeRewardCountsUpOverOneSecond) {
  Reward(50);
  // The coins take 8 x 0.05 + 0.5 = 0.9 s, so at 0.95 s the count-up has only just begun.
  StepSeconds(0.95);
  ASSERT_TRUE(counter->tweener.IsActive());
  StepSeconds(0.5);
  // About 0.55 s into the one-second count, so the text must lie strictly between the old total
  // and the new. Another 0.6 s takes it past the end.
  const int halfway = std::stoi(Shown());
  EXPECT_GT(halfway, 200);
  EXPECT_LT(halfway, 250);
  StepSeconds(0.6);
  EXPECT_EQ(Shown(), "250");
  EXPECT_FALSE(counter->tweener.IsActive());
}

TEST_F(MoneyButtonTest, CoinsFlyToTheIconAndAreDestroyedOnArrival) {
  const long before = Effects();
  Reward(15);
  StepSeconds(0.06);
  int visible = 0;
  // All eight coins hang under the parent from the start, but each is activated only at its
  // launch, so the active ones are those already flying.
  for (const auto& coin : counter->m_CoinCollectParent->children()) visible += coin->activeSelf() ? 1 : 0;
  EXPECT_EQ(visible, 1);  // one launch every 0.05 s
  StepSeconds(1.2);
  EXPECT_EQ(Flying(), 0);
  // One start sound and one arrival sound per coin.
  EXPECT_EQ(Effects() - before, 9);
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/coin_collect");
}

TEST_F(MoneyButtonTest, HiddenCounterCreditsAndShowsAtOnceWithoutCoins) {
  root->SetActive(false);
  // The effect total keeps growing through the test, so it is compared with a reading taken before
  // the reward.
  const long before = Effects();
  Reward(50);
  EXPECT_EQ(Coin(), 250);
  EXPECT_EQ(Shown(), "250");
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(Effects(), before);
}

TEST_F(MoneyButtonTest, RewardWithoutCreditFliesCoinsOnly) {
  Reward(40, false);
  EXPECT_EQ(Coin(), 200);
  // The number of coins does not follow the amount: 15 and 40 both send eight.
  EXPECT_EQ(Flying(), 8);
  StepSeconds(2);
  EXPECT_EQ(Shown(), "200");
}

TEST_F(MoneyButtonTest, CappedTextIsAlwaysSetDirectly) {
  // Written straight to the preferences, so nothing on screen changes until the refresh event
  // makes the counter read the store again.
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, 100000);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  StepSeconds(1.1);  // counts up from 200 first
  EXPECT_EQ(Shown(), "99999+");
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, 100100);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  // 100000 and 100100 are both shown as "99999+", so there are no digits to count through and no
  // tween may start.
  EXPECT_FALSE(counter->tweener.IsActive());
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, 500);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  EXPECT_EQ(Shown(), "500");
}

TEST_F(MoneyButtonTest, NewUpdateReplacesARunningCountUpAndDecreasesJump) {
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, 1200);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  StepSeconds(0.3);
  ASSERT_TRUE(counter->tweener.IsActive());
  PlayerPrefsUtil::SetInt(GameDefine::PlayerCoin, 100);
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_REFRESH_MONEY_NUM);
  EXPECT_EQ(Shown(), "100");
  EXPECT_FALSE(counter->tweener.IsActive());
  // Waits past the time when the replaced count-up to 1200 would have ended, to show that it no
  // longer writes to the text.
  StepSeconds(1.2);
  EXPECT_EQ(Shown(), "100");
}

TEST_F(MoneyButtonTest, EveryCounterHearsTheRefreshAndTheCompletionFollows) {
  GameObject* other = MoneyButton::Build(Root());
  Step();
  bool completed = false;
  PlayerDataModule::Instance().UpdateMoney(5, false);
  // Two coins with a 0.2 s flight arrive after 2 x 0.05 + 0.2 = 0.3 s. At 0.32 s both counters
  // show 205, though only this one was animated, and the callback has yet to run.
  counter->StartCoinAnimationUpDialog({0, 0, 0}, 2, 0.2f, [&completed] { completed = true; }, true);
  StepSeconds(0.32);
  EXPECT_EQ(Shown(), "205");
  EXPECT_EQ(other->GetComponent<MoneyButton>()->CoinText->text, "205");
  EXPECT_FALSE(completed);
  StepSeconds(0.32);
  EXPECT_TRUE(completed);
}

TEST_F(MoneyButtonTest, ShopButtonFollowsTheBusSwitch) {
  int shops = 0;
  counter->AddListener([&shops] { ++shops; });
  engine::Button* shop = counter->ShoppingButton->m_Btn;
  shop->Click();
  EXPECT_EQ(shops, 1);
  StepSeconds(0.4);
  EventManager::Instance().TriggerEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, false);
  shop->Click();
  EXPECT_EQ(shops, 1);
  EventManager::Instance().TriggerEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, true);
  // The click made while the switch was off is dropped, not kept for later, so the count goes from
  // 1 to 2 and not to 3.
  shop->Click();
  EXPECT_EQ(shops, 2);
}

TEST_F(MoneyButtonTest, DestroyedCounterLeavesTheBus) {
  GameObject::Destroy(root);
  Step();
  // A listener left behind would still point at the destroyed counter when the next event is sent.
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::UI_EVENT_COIN_ANIMATION), 0u);
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::UI_EVENT_REFRESH_MONEY_NUM), 0u);
  // Crediting is done by the counter's listener, not by the sender, so without a counter the store
  // stays at 200.
  Reward(10);  // nobody credits it
  EXPECT_EQ(Coin(), 200);
}

}  // namespace
