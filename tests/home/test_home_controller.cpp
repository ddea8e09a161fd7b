// The home screen's controller on the headless engine: the entry and exit animations, the touch
// switch they raise and the daily reward offer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/EventName.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "home/HomeController.h"
#include "home/HomePrefab.h"
#include "rewards/DailyRewardPanel.h"
#include "rewards/FreeCoinsPanel.h"
#include "rewards/MakeMoneyButton.h"
#include "rewards/MoneyButton.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/PanelFixture.h"
#include "widgets/ButtonTouchEffect.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class HomeControllerTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterDailyRewardPanel();
    RegisterFreeCoinsPanel();
  }

  // The home screen built and given a frame to start; its set-up runs on the next frame.
  HomeController* BuildHome() {
    GameObject* ui = HomePrefab::Build(Root());
    Step();
    return ui->GetComponent<HomeController>();
  }

  // Where each moving button sits, by name.
  static std::map<std::string, Vector2> Places(HomeController* home) {
    return {{"settings", home->m_SettingBtn->rect().anchoredPosition},
            {"shop", home->m_ShopBtn->rect().anchoredPosition},
            {"theme", home->m_ThemeBtn->rect().anchoredPosition},
            {"cash", home->m_MakeMoneyBtn->rect().anchoredPosition}};
  }

  static void ExpectPlaces(const std::map<std::string, Vector2>& now, const std::map<std::string, Vector2>& want) {
    for (const auto& [name, place] : want) {
      EXPECT_NEAR(now.at(name).x, place.x, 0.01) << name;
      EXPECT_NEAR(now.at(name).y, place.y, 0.01) << name;
    }
  }

  static void ArmDailyReward() { PlayerPrefsUtil::SetBool(GameDefine::DailyRewardShow, true); }
};

TEST_F(HomeControllerTest, EntryAndExitMoveEveryButtonByItsOffsetAndBackWithoutDrift) {
  GameObject* ui = HomePrefab::Build(Root());
  auto* home = ui->GetComponent<HomeController>();
  const auto layout = Places(home);
  Step(2);  // started, then set up: everything at its off-screen start
  const std::map<std::string, float> offsets = {
      {"settings", -HomeController::kSettingOffset}, {"shop", HomeController::kSideOffset},
      {"theme", -HomeController::kSideOffset}, {"cash", HomeController::kSideOffset}};
  for (const auto& [name, dx] : offsets) EXPECT_NEAR(Places(home).at(name).x, layout.at(name).x + dx, 1) << name;
  EXPECT_NEAR(home->m_LevelBtn->rect().localScale.x, 0, 0.01);

  StepSeconds(1);
  ExpectPlaces(Places(home), layout);
  EXPECT_NEAR(home->m_LevelBtn->rect().localScale.x, 1, 0.01);

  // Leaving and coming back (the theme picker's round trip) ends where it started.
  bool left = false;
  home->TransitionAni([&left] { left = true; });
  StepSeconds(1);
  EXPECT_TRUE(left);
  EXPECT_NEAR(home->m_CanvasGroup->alpha, 0, 0.01);
  for (const auto& [name, dx] : offsets) EXPECT_NEAR(Places(home).at(name).x, layout.at(name).x + dx, 1) << name;
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_PLAY_HOME_ANI);
  StepSeconds(1);
  ExpectPlaces(Places(home), layout);
  EXPECT_NEAR(home->m_CanvasGroup->alpha, 1, 0.01);
}

TEST_F(HomeControllerTest, ExitRefusesTouchesBeforeAnythingMoves) {
  HomeController* home = BuildHome();
  StepSeconds(1);
  const auto before = Places(home);
  EventCounter refused(EventName::GAME_PLAY_CAN_CLICK_BUTTON);
  home->TransitionAni(nullptr);
  EXPECT_EQ(refused.count, 1);
  ExpectPlaces(Places(home), before);
  for (ButtonTouchEffect* button : {home->m_SettingBtn, home->m_LevelBtn, home->m_ThemeBtn})
    EXPECT_FALSE(button->IsCanTouch) << button->gameObject()->name();
  EXPECT_FALSE(home->m_ShopBtn->ShoppingButton->IsCanTouch);
}

TEST_F(HomeControllerTest, DailyRewardIsOfferedOnlyWhenDueAndTheShopIsClosed) {
  struct Case {
    bool due;
    bool shopOpen;
    bool offered;
  };
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    UIManager::Instance().CloseAllUI();
    Step();
    PlayerPrefsUtil::SetBool(GameDefine::DailyRewardShow, c.due);
    PlayerPrefsUtil::SetString(GameDefine::DailyRewardDate, "");
    GameObject* ui = HomePrefab::Build(Root());
    if (c.shopOpen) UIManager::Instance().ShowUI(UIPath::FreeCoinsPanel);
    StepSeconds(0.5);
    EXPECT_EQ(UIManager::Instance().GetUI(UIPath::DailyRewardPanel) != nullptr, c.offered)
        << "due " << c.due << ", shop open " << c.shopOpen;
    // Offered or not, a day that was offered is used up at once.
    if (c.offered) EXPECT_FALSE(PlayerDataModule::Instance().CanShowDailyRewardDialog());
    GameObject::Destroy(ui);
    Step();
  }
}

// Cash availability can change after the home screen has started (a login); the refresh follows it.
TEST_F(HomeControllerTest, CashButtonFollowsCashAvailabilityOnEveryRefresh) {
  HomeController* home = BuildHome();
  Step();
  EXPECT_FALSE(home->m_MakeMoneyBtn->gameObject()->activeSelf());
  PlayerPrefsUtil::SetInt(GameDefine::ShowBalance, 1);
  PlayerDataModule::Instance().SetCurrentLevel(4);
  EventManager::Instance().TriggerEvent(EventName::NET_LOGIN_SUCCESS);
  EXPECT_TRUE(home->m_MakeMoneyBtn->gameObject()->activeSelf());
  EXPECT_EQ(home->m_LevelText->text, "LEVEL 5");
}

}  // namespace
