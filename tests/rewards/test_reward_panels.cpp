// The daily reward and free-coins panels on the headless engine.
#include <gtest/gtest.h>

#include <vector>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "rewards/AddCoinInfo.h"
#include "rewards/DailyRewardPanel.h"
#include "rewards/FreeCoinsPanel.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/PanelFixture.h"

namespace {

// Takes the place of the coin counter on the bus: coin events are recorded in paid and credited to
// nobody, so a test can tell a coin payment from props added straight to the store.
class RewardPanelTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterDailyRewardPanel();
    RegisterFreeCoinsPanel();
    EventManager::Instance().RegisterEvent(EventName::UI_EVENT_COIN_ANIMATION, CoinListener());
  }
  void TearDown() override {
    // Removed before the base fixture is torn down, because the callback captures this fixture and
    // must not outlive it.
    EventManager::Instance().RemoveEvent(EventName::UI_EVENT_COIN_ANIMATION, CoinListener());
    PanelFixture::TearDown();
  }
  // Called once to register and once to remove, and each call builds a new callback. Lambdas
  // cannot be compared, so the owner and the "coins" key have to be the same both times for the
  // two to match.
  EventDelegateCallback CoinListener() {
    return EventDelegateCallback::Bind(this, "coins", [this](EventInfo& info) {
      // The pointer form of any_cast gives null for a value of another type, so such an event is
      // skipped instead of throwing.
      if (const auto* coins = std::any_cast<AddCoinInfo>(&info.Value)) paid.push_back(*coins);
    });
  }
  DailyRewardPanel* OpenDaily() {
    UIManager::Instance().ShowUI(UIPath::DailyRewardPanel);
    StepSeconds(0.5);
    return dynamic_cast<DailyRewardPanel*>(UIManager::Instance().GetUI(UIPath::DailyRewardPanel));
  }
  std::vector<AddCoinInfo> paid;
};

TEST_F(RewardPanelTest, DailyRewardCountsTheDayAsSoonAsItOpens) {
  PlayerPrefsUtil::SetBool(GameDefine::DailyRewardShow, true);
  ASSERT_TRUE(PlayerDataModule::Instance().CanShowDailyRewardDialog());
  DailyRewardPanel* panel = OpenDaily();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->m_RewardInfo.has_value());
  // Nothing has been collected yet: opening the panel is enough to use up the day.
  EXPECT_FALSE(PlayerDataModule::Instance().CanShowDailyRewardDialog());
  EXPECT_EQ(panel->m_NumText->text, "+" + std::to_string(panel->m_RewardInfo->Count));
  // Exactly the drawn reward's icon shows.
  int shown = 0;
  // The test does not fix which reward is drawn, so it counts the active icons instead of naming
  // one.
  for (auto* icon : {panel->m_CoinsImage, panel->m_ShuffleImage, panel->m_HintLetterImage, panel->m_HintZadaImage})
    shown += icon->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(RewardPanelTest, CollectPaysCoinsThroughTheCounterAndPropsDirectlyThenCloses) {
  struct Case {
    RewardType::Type type;
    int count;
    int coinEvents;
    int shuffles, letters, words;
  };
  const Case cases[] = {
      {RewardType::Type::Coin, 50, 1, 0, 0, 0},
      {RewardType::Type::Shuffle, 2, 0, 2, 0, 0},
      {RewardType::Type::HintLetter, 1, 0, 0, 1, 0},
      {RewardType::Type::HintZada, 1, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    PlayerDataModule& data = PlayerDataModule::Instance();
    // Prop counts carry over from one row to the next. UseProp returns false once none is left,
    // which ends the loop, and the checks below can then compare whole totals with the row's
    // numbers.
    for (PropType prop : {PropType::Shuffle, PropType::HintLetter, PropType::HintZada})
      while (data.UseProp(prop)) {}
    paid.clear();
    DailyRewardPanel* panel = OpenDaily();
    ASSERT_NE(panel, nullptr);
    // Replaces the reward drawn on opening, so this has to come after OpenDaily and before the tap
    // that pays it.
    panel->m_RewardInfo = RewardInfo{c.type, 0, c.count, 0};
    panel->CollectClick();
    panel->CollectClick();  // a second tap before the panel is gone pays nothing more
    StepSeconds(0.5);
    EXPECT_EQ(static_cast<int>(paid.size()), c.coinEvents);
    // Only the coin row sends an event; for props the list is empty and has no first entry to
    // read.
    if (!paid.empty()) EXPECT_EQ(paid[0].coin, c.count);
    EXPECT_EQ(data.PropShuffleNum(), c.shuffles);
    EXPECT_EQ(data.PropHintLetterNum(), c.letters);
    EXPECT_EQ(data.PropHintZadaNum(), c.words);
    // The panel must be gone before the next row, which opens it afresh and taps it again.
    EXPECT_EQ(UIManager::Instance().GetUI(UIPath::DailyRewardPanel), nullptr);
  }
}

TEST_F(RewardPanelTest, FreeCoinsWithoutAVideoSaysSoAndPaysNothing) {
  UIManager::Instance().ShowUI(UIPath::FreeCoinsPanel);
  StepSeconds(0.5);
  auto* panel = dynamic_cast<FreeCoinsPanel*>(UIManager::Instance().GetUI(UIPath::FreeCoinsPanel));
  ASSERT_NE(panel, nullptr);
  // The offer is shown even without a video; whether one is ready is looked at only on the tap,
  // which then leaves paid empty and puts up the message.
  EXPECT_EQ(panel->CoinText->text, "+50");
  panel->WatchAdClick();
  Step();
  EXPECT_TRUE(paid.empty());
  EXPECT_TRUE(UIManager::Instance().Message()->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::Instance().Message()->m_MessageText->text, FreeCoinsPanel::NotReadyMsg);
  panel->CloseClick();
  StepSeconds(0.5);
  EXPECT_EQ(UIManager::Instance().GetUI(UIPath::FreeCoinsPanel), nullptr);
}

}  // namespace
