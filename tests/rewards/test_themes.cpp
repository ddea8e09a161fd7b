/*
 * Covers themes from the JSON table to the screen: which entries the parser keeps, which theme the
 * completed levels unlock, and how a change of skin reaches images, the effect layer and the
 * picker. The controller is the centre. It looks up the stored theme id in the table, answers the
 * unlock queries and broadcasts a skin change to its listeners. The fixture makes a controller for
 * each test, and completed levels and the stored id go through the shared player data and
 * preferences. Tests with timed animations step the clock to points between the phases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <string>
#include <vector>

#include "core/EventName.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "rewards/RewardPanels.h"
#include "rewards/ThemeCompleteUI.h"
#include "rewards/ThemeData.h"
#include "rewards/ThemePanel.h"
#include "rewards/ThemeSwapBase.h"
#include "rewards/ThemeSwapController.h"
#include "screens/EffectLayerManager.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/LogCapture.h"
#include "support/PanelFixture.h"
#include "widgets/CircularScrollRect.h"

using engine::GameObject;

namespace {

// Each row is placed after a valid entry at level 10, so the list ends up with two entries or one:
// a bad entry is dropped without losing its neighbours. The row at level 5 is well formed and
// falls only because 5 is below 10. Skin numbers 5 and 6 mark the upper limit, and a number
// written as a string is not converted.
TEST(ThemeTableTest, KeepsOnlyEntriesWithSafeIdsSkinsAndAscendingLevels) {
  struct Case {
    const char* entry;
    bool kept;
  };
  const std::vector<Case> cases = {
      {R"({"ThemeId":"bg_9","PreviewPath":"theme_bg_9","UiId":5,"CompleteLevel":30})", true},
      {R"({"ThemeId":"../../prefs","PreviewPath":"p","UiId":1,"CompleteLevel":30})", false},
      {R"({"ThemeId":"bg 9","PreviewPath":"p","UiId":1,"CompleteLevel":30})", false},
      {R"({"ThemeId":"bg_9","PreviewPath":"../p","UiId":1,"CompleteLevel":30})", false},
      {R"({"ThemeId":"","PreviewPath":"p","UiId":1,"CompleteLevel":30})", false},
      {R"({"ThemeId":"bg_9","PreviewPath":"p","UiId":6,"CompleteLevel":30})", false},
      {R"({"ThemeId":"bg_9","PreviewPath":"p","UiId":0,"CompleteLevel":30})", false},
      {R"({"ThemeId":"bg_9","PreviewPath":"p","UiId":"2","CompleteLevel":30})", false},
      {R"({"ThemeId":"bg_9","PreviewPath":"p","UiId":2,"CompleteLevel":5})", false},  // below the one before
      {R"({"ThemeId":7,"PreviewPath":"p","UiId":2,"CompleteLevel":30})", false},
      {R"("bg_9")", false},
  };
  for (const Case& c : cases) {
    const std::string json = std::string(R"({"ThemeDataList":[{"ThemeId":"bg_1","PreviewPath":"theme_bg_1","UiId":1,)"
                                         R"("CompleteLevel":10},)") + c.entry + "]}";
    auto list = ParseThemeList(json);
    ASSERT_TRUE(list) << c.entry;
    EXPECT_EQ(list->ThemeDataList.size(), c.kept ? 2u : 1u) << c.entry;
  }
  // Here the whole table is refused: text that is not JSON, a list with no entries, and an object
  // where the array should be.
  EXPECT_FALSE(ParseThemeList("not json"));
  EXPECT_FALSE(ParseThemeList(R"({"ThemeDataList":[]})"));
  EXPECT_FALSE(ParseThemeList(R"({"ThemeDataList":{}})"));
}

TEST(ThemeTableTest, ThePackagedTableSpreadsItsThemesOverTheCatalogue) {
  auto text = engine::Resources::LoadText(ThemeSwapController::ThemeDataPath);
  ASSERT_TRUE(text);
  auto list = ParseThemeList(*text);
  ASSERT_TRUE(list);
  const auto& themes = list->ThemeDataList;
  ASSERT_GE(themes.size(), 8u);
  EXPECT_EQ(themes[0].ThemeId, "bg_1");
  // The first theme needs no completed level, so there is one to use from the start. The
  // thresholds 0, 20 and 50 are also what the unlock and picker tests below count on.
  EXPECT_EQ(themes[0].CompleteLevel, 0);
  EXPECT_EQ(themes[1].CompleteLevel, 20);
  EXPECT_EQ(themes[2].CompleteLevel, 50);
  EXPECT_GT(themes.back().CompleteLevel, 500);
  for (const ThemeData& t : themes) {
    // The id and the preview path name files in different folders, so a new table entry needs both
    // pictures.
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::Resource("EffectLayer/bg/" + t.ThemeId + ".png"))) << t.ThemeId;
    EXPECT_TRUE(std::filesystem::exists(engine::Paths::Resource("ui/" + t.PreviewPath + ".png"))) << t.PreviewPath;
  }
}

class ThemeTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterRewardPanels();
    controller = ThemeSwapController::Make();
  }
  static void SetCompleted(int levels) { PlayerDataModule::Instance().SetCurrentLevel(levels); }
  // The raw preference, without the controller's fallback; "(unset)" tells a missing key from any
  // stored id.
  static std::string Stored() { return PlayerPrefsUtil::GetString(GameDefine::CurrentThemeId, "(unset)"); }
  ThemeSwapController* controller = nullptr;
};

TEST_F(ThemeTest, AFreshInstallUsesTheFirstThemeAndItsSkin) {
  EXPECT_EQ(controller->CurrentThemeId(), "bg_1");
  EXPECT_EQ(controller->CurrentThemeType(), ThemeType::Theme_1);
  EXPECT_EQ(controller->GetSprite(ThemeUIItem::ZadaDialogBG), "ui/skin/skin1_dialog_bg.png");
  EXPECT_EQ(controller->GetColor(ThemeUIItem::CommonCircleBtn), engine::Color::White());
  EXPECT_EQ(controller->GetThemeSmallBG("theme_bg_2"), "ui/theme_bg_2.png");
  // A preview with no picture gives an empty result, not a path that would fail later on loading.
  EXPECT_FALSE(controller->GetThemeSmallBG("theme_bg_99"));
}

// The stored id is only compared with the ids in the table. One that matches none resolves to
// bg_1, and the effect path is built from that resolved theme, so the stored text itself never
// becomes part of a file name.
TEST_F(ThemeTest, AnUnknownOrUnsafeStoredIdCountsAsTheFirstThemeAndNeverReachesAPath) {
  EffectLayerManager::Build(Root(), controller);
  Step();
  for (const char* stored : {"bg_404", "../../../etc/passwd", "bg_2/../bg_3", ""}) {
    PlayerPrefsUtil::SetString(GameDefine::CurrentThemeId, stored);
    EXPECT_EQ(controller->CurrentThemeId(), "bg_1") << stored;
  }
  EffectLayerManager::Instance->LoadCurrentThemeEffectLayer(false);
  EXPECT_EQ(EffectLayerManager::Instance->CurShowEffectPath, "bg/bg_1");
}

TEST_F(ThemeTest, UnlockQueriesFollowTheCompletedLevels) {
  // A threshold counts as reached when the completed levels equal it: 19 still gives the theme of
  // level 0, and 20 gives the next one.
  SetCompleted(19);
  EXPECT_EQ(controller->GetCurrentLevelThemeData()->ThemeId, "bg_1");
  SetCompleted(20);
  EXPECT_EQ(controller->GetCurrentLevelThemeData()->ThemeId, "bg_2");
  // Finds the first threshold at or above the given level, so both 5 and 20 lead to 20. Past the
  // last threshold there is none.
  EXPECT_EQ(controller->GetNextUnLockThemeLevel(5)->CompleteLevel, 20);
  EXPECT_EQ(controller->GetNextUnLockThemeLevel(20)->CompleteLevel, 20);
  EXPECT_FALSE(controller->GetNextUnLockThemeLevel(0));  // no theme before the first
  EXPECT_FALSE(controller->GetNextUnLockThemeLevel(100000));
  // Looks the other way and leaves out the level itself: 21 gives 20, but 20 gives 0, and nothing
  // lies below 0.
  EXPECT_EQ(controller->GetUnLockThemeLevel(21)->CompleteLevel, 20);
  EXPECT_EQ(controller->GetUnLockThemeLevel(20)->CompleteLevel, 0);
  EXPECT_FALSE(controller->GetUnLockThemeLevel(0));
}

TEST_F(ThemeTest, APickedOlderThemeHoldsUntilTheNextCompletionPutsTheNewestBack) {
  SetCompleted(25);
  EXPECT_TRUE(controller->UpdateTheme());
  EXPECT_EQ(Stored(), "bg_2");
  EXPECT_EQ(controller->CurrentThemeType(), ThemeType::Theme_2);
  // The result tells whether the theme changed; a second call at the same level finds nothing to
  // do.
  EXPECT_FALSE(controller->UpdateTheme());

  controller->CheckedTheme(controller->GetThemeData("bg_1"));
  EXPECT_EQ(Stored(), "bg_1");
  EXPECT_EQ(controller->CurrentThemeType(), ThemeType::Theme_1);

  // Level 26 reaches no new threshold, yet the update switches back to bg_2. One more completed
  // level is enough to end the player's own pick.
  SetCompleted(26);
  EXPECT_TRUE(controller->UpdateTheme());
  EXPECT_EQ(Stored(), "bg_2");
}

TEST_F(ThemeTest, SkinnedImagesFollowEveryBroadcastWhileTheyLive) {
  GameObject* object = Make("Button");
  auto* image = engine::UiBuild::AddImage(object, engine::Color::White());
  auto* skin = object->AddComponent<ThemeImage>();
  // Set before the first step, by the end of which the image already has the sprite for this item.
  skin->m_ThemeItem = ThemeUIItem::CommonFilletBtn;
  Step();
  EXPECT_EQ(image->sprite, "ui/skin/skin1_fillet_btn.png");
  // Taken while the image is listening and before the test adds its own listener. That one is
  // removed again, so after the image is destroyed the count must be exactly one lower.
  const size_t listeners = controller->ThemeSwapEvent.Count();

  int broadcasts = 0;
  // The address of the counter serves as the listener's key, and Remove needs the same address.
  controller->ThemeSwapEvent.Add(&broadcasts, [&] { ++broadcasts; });
  controller->SwapTheme(1);  // the skin in force: nothing is sent
  EXPECT_EQ(broadcasts, 0);
  controller->SwapTheme(4);
  EXPECT_EQ(broadcasts, 1);
  EXPECT_EQ(image->sprite, "ui/skin/skin4_fillet_btn.png");
  controller->ThemeSwapEvent.Remove(&broadcasts);

  GameObject::Destroy(object);
  Step();
  EXPECT_EQ(controller->ThemeSwapEvent.Count(), listeners - 1);
}

TEST_F(ThemeTest, ASkinSetOfTheWrongLengthIsRefusedWithItsError) {
  GameObject* object = Make("Skins");
  auto* skins = object->AddComponent<ThemeUIList>();
  skins->m_ThemeList.resize(4);
  // Has to exist before Init, which logs the error.
  LogCapture log;
  skins->Init();
  EXPECT_TRUE(log.Contains("m_ThemeItemList.Count error."));
  // After the refused Init a lookup gives an empty name instead of reaching into a list of the
  // wrong length.
  EXPECT_EQ(skins->GetSprite(ThemeType::Theme_1, ThemeUIItem::CommonCircleBtn), "");
}

TEST_F(ThemeTest, ThePickerAtTwentyLevelsShowsTwoUnlockedThemesAndTheThirdLocked) {
  EffectLayerManager::Build(Root(), controller);
  // Twenty is exactly the second threshold, so the second theme is unlocked and the third, at 50,
  // is not. The stored theme does not move with it, which is why the first cell is still the
  // selected one.
  SetCompleted(20);
  UIManager::Instance().ShowUI(UIPath::ThemePanel);
  Step(2);
  auto* panel = dynamic_cast<ThemePanel*>(UIManager::Instance().GetUI(UIPath::ThemePanel));
  ASSERT_NE(panel, nullptr);
  // The effect layer is raised while the picker is open and has to drop back to Default when it
  // closes, as checked at the end.
  EXPECT_EQ(EffectLayerManager::Instance->Canvas->sortingLayer, engine::SortingLayer::UpUI);
  // A reference into the panel's grid, so neither it nor the item helper may be used once the
  // click below has closed the panel.
  const auto& cells = panel->Grid->CellInfos();
  ASSERT_EQ(cells.size(), controller->GetThemeDataList().size());
  auto item = [&](int i) { return cells[i].obj->GetComponent<ThemeItem>(); };
  EXPECT_TRUE(item(0)->IsUnlocked());
  EXPECT_TRUE(item(0)->Selected->activeSelf());
  EXPECT_TRUE(item(1)->IsUnlocked());
  EXPECT_TRUE(item(1)->UnLock->activeSelf());
  EXPECT_FALSE(item(2)->IsUnlocked());
  EXPECT_FALSE(item(2)->BgImage->gameObject()->activeSelf());
  EXPECT_EQ(item(2)->LevelText->text, "Complete\nLevel 50");
  // Only the rows in view hold a cell.
  EXPECT_EQ(cells.back().obj, nullptr);

  // Created after the panel has opened, so the count of one belongs to the pick and the close
  // alone.
  EventCounter homeAni(EventName::UI_EVENT_PLAY_HOME_ANI);
  // One tap on an unlocked cell both stores its theme and closes the panel; no separate
  // confirmation follows.
  item(1)->Click();
  StepSeconds(1);
  EXPECT_EQ(controller->CurrentThemeId(), "bg_2");
  EXPECT_EQ(UIManager::Instance().GetUI(UIPath::ThemePanel), nullptr);
  EXPECT_EQ(EffectLayerManager::Instance->Canvas->sortingLayer, engine::SortingLayer::Default);
  EXPECT_EQ(homeAni.count, 1);
}

TEST_F(ThemeTest, TheUnlockAnimationMovesFromItsStartPosesTheShortWayThenPlaysThePanelsTween) {
  GameObject* view = Make("ThemeCompleteUI");
  auto* ui = view->AddComponent<ThemeCompleteUI>();
  ui->m_Rect = Make("Rect", view);
  ui->m_ThemeRect = Make("ThemeRect", view);
  ui->m_RectStartPos = {0, -200};
  ui->m_RectStartScale = 0.5f;
  ui->m_ThemeStartPos = {40, 0};
  // From 350 to the final 10 the short way is 20 degrees forward through 360; plain interpolation
  // between the two numbers would swing 340 degrees back.
  ui->m_ThemeStartEuler = {0, 0, 350};
  ui->m_RectShowPos = {0, 60};
  ui->m_RectShowScale = 1.2f;
  ui->m_ThemeShowPos = {0, 120};
  ui->m_ThemeShowEuler = {0, 0, 10};
  ui->Init();
  EXPECT_EQ(ui->m_Rect->rect().anchoredPosition, (engine::Vector2{0, -200}));
  EXPECT_FLOAT_EQ(ui->m_Rect->rect().localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(ui->m_ThemeRect->rect().localRotationZ, 350);
  // Moved off the start pose on purpose: if the second Init placed things again, this would return
  // to {0, -200}.
  ui->m_Rect->rect().anchoredPosition = {9, 9};
  ui->Init();  // already started: nothing moves
  EXPECT_EQ(ui->m_Rect->rect().anchoredPosition, (engine::Vector2{9, 9}));

  GameObject* bar = Make("Bar", view);
  // Handed over to be played after the moves, so it must not start running on its own when it is
  // made.
  auto then = engine::DOScale(bar, 2.0f, 0.5f);
  ui->ShowThemeUnlockAni(then);
  StepSeconds(0.5);
  EXPECT_FALSE(ui->m_IsStart);
  // Halfway the picture is turning forward through 360, not back through 180.
  EXPECT_GT(ui->m_ThemeRect->rect().localRotationZ, 350);
  EXPECT_LT(ui->m_ThemeRect->rect().localRotationZ, 370);
  StepSeconds(0.6);
  EXPECT_NEAR(ui->m_Rect->rect().anchoredPosition.y, 60, 0.01f);
  EXPECT_NEAR(ui->m_Rect->rect().localScale.x, 1.2f, 1e-4f);
  EXPECT_NEAR(ui->m_ThemeRect->rect().anchoredPosition.y, 120, 0.01f);
  // The turn goes on past 360 and ends near 370, so the angle is reduced to one circle before it
  // is compared with 10.
  EXPECT_NEAR(std::fmod(ui->m_ThemeRect->rect().localRotationZ, 360.0f), 10, 0.01f);
  // 1.1 s have passed, more than twice this tween's 0.5 s, so a bar still short of 2 shows that
  // the tween waited for the moves to end.
  EXPECT_LT(bar->rect().localScale.x, 2.0f);  // the panel's tween follows the moves
  StepSeconds(0.5);
  EXPECT_NEAR(bar->rect().localScale.x, 2.0f, 1e-4f);
  // The same turn in reverse: from 10 to 350 the plain difference is 340, and taking off a full
  // circle leaves -20.
  EXPECT_FLOAT_EQ(ThemeCompleteUI::ShortestTurn(10, 350), -20);
}

}  // namespace
