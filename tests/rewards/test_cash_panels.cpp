/*
 * Checks which strings pass as a plain mail address, how amounts and level counts are worded, and
 * what the two cash panels show. The first tests call static or free functions and need no engine.
 * The rest run in a fixture that registers the reward panels, opens one by its path through the UI
 * manager and steps a frame before handing back the typed panel. The balance lives in the
 * PlayerDataModule singleton, so a starting balance has to be set before the panel opens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rewards/CashOutPanel.h"
#include "rewards/MailAddress.h"
#include "rewards/MakeMoneyPanel.h"
#include "rewards/RewardPanels.h"
#include "screens/UIPath.h"
#include "storage/PlayerDataModule.h"
#include "support/PanelFixture.h"

namespace {

TEST(MailAddressTest, OnlyAPlainAddressAndNothingElsePasses) {
  struct Case {
    const char* text;
    bool plain;
  };
  const std::vector<Case> cases = {
      {"me@mail.com", true},
      {"first.last+tag@sub.example.co.uk", true},
      {"o'neil@example.org", true},
      {"me@localhost", true},
      {"Me <me@mail.com>", false},
      {"<me@mail.com>", false},
      {"\"me\"@mail.com", false},
      {"me@mail.com (work)", false},
      {" me@mail.com", false},
      {"me@mail.com ", false},
      {"me@@mail.com", false},
      {"me@mail@com", false},
      {"@mail.com", false},
      {"me@", false},
      {".me@mail.com", false},
      {"me.@mail.com", false},
      {"m..e@mail.com", false},
      {"me@mail..com", false},
      {"me@-mail.com", false},
      {"me@mail.com.", false},
      {"m e@mail.com", false},
      {"me@ma_il.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainMailAddress(c.text), c.plain) << c.text;
  // 65 characters before the @ is one more than the 64 the mail standard allows there, so length
  // alone turns down an address whose characters are all plain.
  EXPECT_FALSE(IsPlainMailAddress(std::string(65, 'a') + "@mail.com"));
}

TEST(MakeMoneyPanelTest, LevelsLeftTakeThePluralFromTwo) {
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(1), "1 level left to get more!");
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(2), "2 levels left to get more!");
  // With no level left the text is empty, not "0 levels left".
  EXPECT_EQ(MakeMoneyPanel::LevelsLeftText(0), "");
  EXPECT_EQ(DollarText(Decimal::Parse("7.5").value()), "$7.50");
}

}  // namespace


namespace {

class CashPanelTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterRewardPanels();
  }
  // Gives null both when no panel is up at the path and when the one there has another type, so
  // callers assert on the result before using it.
  template <typename T>
  static T* Open(const char* path, const UIParams& params = {}) {
    UIManager::Instance().ShowUI(path, params);
    Step();
    return dynamic_cast<T*>(UIManager::Instance().GetUI(path));
  }
};

TEST_F(CashPanelTest, AnEarnedAmountIsCreditedAndShownWithTheNewBalance) {
  PlayerDataModule::Instance().UpdateBalance(Decimal::Parse("2.5").value());
  // Opening in this mode is what credits the amount: 2.50 is stored beforehand, 0.75 comes in as
  // the parameter, and both the store and the red text then say 3.25.
  auto* panel = Open<MakeMoneyPanel>(UIPath::MakeMoneyPanel,
                                     {std::any(MakeMoneyShowType::AddBalance), std::any(Decimal::Parse("0.75").value())});
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsAddBalance);
  EXPECT_EQ(PlayerDataModule::Instance().Balance(), Decimal::Parse("3.25").value());
  EXPECT_EQ(panel->m_MoneyBigText->text, "$0.75");
  EXPECT_EQ(panel->m_MoneyRedText->text, "BALANCE $3.25");
  EXPECT_FALSE(panel->m_CommonTipNode->activeSelf());
  EXPECT_TRUE(panel->m_AddBalanceTipNode->activeSelf());
  EXPECT_EQ(panel->m_CashOutTip->text, "You need to have $100 to exchange\nAmazon Gift Card or cash out with PayPal");
}

TEST_F(CashPanelTest, TheSendButtonWaitsForBothAddressesAndTheRulesScaleInAndOut) {
  auto* panel = Open<CashOutPanel>(UIPath::CashOutPanel, {std::any(false)});
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsPayPal);
  EXPECT_EQ(panel->AmazonBalance->text, "Redeem $100");
  EXPECT_EQ(panel->CashOutButtonText->text, "REDEEM");
  EXPECT_FALSE(panel->CashOutButton->interactable);
  EXPECT_EQ(panel->CashOutButtonText->color, CashOutPanel::DisabledTextColor);
  panel->Account->SetText("me@mail.com");
  // One valid address is not enough; the button stays off until the confirmation is filled in too.
  EXPECT_FALSE(panel->CashOutButton->interactable);
  panel->ConfirmAccount->SetText("me@mail.com");
  EXPECT_TRUE(panel->CashOutButton->interactable);
  EXPECT_EQ(panel->CashOutButtonText->color, engine::Color::White());

  panel->ShowRules(true);
  EXPECT_TRUE(panel->RulePanel->activeSelf());
  // Read before any step, so this is the scale the card starts from, not one partway through its
  // growth.
  EXPECT_FLOAT_EQ(panel->RuleCard->rect().localScale.x, 0.3f);
  StepSeconds(0.35);
  EXPECT_NEAR(panel->RuleCard->rect().localScale.x, 1, 1e-3f);
  EXPECT_NE(panel->RuleText->text.find("reaches $100."), std::string::npos);
  panel->ShowRules(false);
  StepSeconds(0.2);
  // Closing ends somewhere between 0.2 and 0.4 s. The panel has to stay active until then, or the
  // card would vanish without its shrinking being seen.
  EXPECT_TRUE(panel->RulePanel->activeSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(panel->RulePanel->activeSelf());
}

}  // namespace
