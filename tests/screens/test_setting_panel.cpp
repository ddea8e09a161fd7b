// The settings dialog and the loading spinner on the headless engine.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/LoadingPanel.h"
#include "screens/SettingPanel.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/PanelFixture.h"
#include "widgets/SwitchAniButton.h"

using engine::GameObject;

namespace {

// Registers both panels, because ShowUI builds a panel from its path and would find nothing
// without this.
class SettingPanelTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    RegisterSettingPanel();
    RegisterLoadingPanel();
  }
  SettingPanel* Open() {
    UIManager::Instance().ShowUI(UIPath::SettingPanel);
    // Half a second lets the entry animation end before a test touches the panel.
    StepSeconds(0.5);
    return dynamic_cast<SettingPanel*>(UIManager::Instance().GetUI(UIPath::SettingPanel));
  }
};

TEST_F(SettingPanelTest, SwitchesShowTheStoredStatesAndTheVibrationRowStaysHidden) {
  struct Case {
    bool music, sound, vibrate;
  };
  // Over the three cases each switch is seen both on and off, and no two cases share a pattern, so
  // a switch wired to the wrong preference shows up.
  const Case cases[] = {{true, true, false}, {false, true, true}, {true, false, true}};
  for (const auto& c : cases) {
    PlayerPrefsUtil::SetBool(GameDefine::AudioMusicState, c.music);
    PlayerPrefsUtil::SetBool(GameDefine::AudioEffectState, c.sound);
    PlayerPrefsUtil::SetBool(GameDefine::VibrateState, c.vibrate);
    SettingPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_MusicSwitch->isOn, c.music);
    EXPECT_EQ(panel->m_SoundSwitch->isOn, c.sound);
    EXPECT_EQ(panel->m_Vibratewitch->isOn, c.vibrate);
    EXPECT_FALSE(panel->VibrateContent->activeInHierarchy()) << "vibrate " << c.vibrate;
    // The panel has to be gone before the next round; otherwise ShowUI would find the old one,
    // with its switches set from the previous case.
    UIManager::Instance().CloseUI(panel);
    StepSeconds(0.5);
  }
}

// Both switches start on, so the first click writes "0". The preference is read straight after the
// click, with no frame in between, and the empty default would expose a value that was never
// written.
TEST_F(SettingPanelTest, EachTapWritesItsPreferenceAtOnce) {
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->m_MusicSwitch->m_Btn->Click();
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::AudioMusicState, ""), "0");
  panel->m_SoundSwitch->m_Btn->Click();
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::AudioEffectState, ""), "0");
  StepSeconds(0.5);  // the handle's slide; taps during it are ignored
  panel->m_MusicSwitch->m_Btn->Click();
  EXPECT_EQ(PlayerPrefsUtil::GetString(GameDefine::AudioMusicState, ""), "1");
}

TEST_F(SettingPanelTest, CloseButtonClosesThePanel) {
  SettingPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->m_CloseBtn->Click();
  StepSeconds(0.5);
  EXPECT_EQ(UIManager::Instance().GetUI(UIPath::SettingPanel), nullptr);
}

TEST_F(SettingPanelTest, SpinnerTurnsOnceEveryOneAndAHalfSecondsUntilClosed) {
  UIManager::Instance().ShowUI(UIPath::LoadingPanel);
  Step();
  auto* panel = dynamic_cast<LoadingPanel*>(UIManager::Instance().GetUI(UIPath::LoadingPanel));
  ASSERT_NE(panel, nullptr);
  GameObject* spinner = panel->loading;
  // A frame is 4 degrees; the turn starts within a frame or two of the panel.
  StepSeconds(0.375);
  // The angle runs negative. Adding 720 keeps fmod's result positive: after 0.375 s of a 1.5 s
  // turn it is -90, and -90 + 720 = 630 leaves 270. The tolerance of 8 is two frames of 4 degrees.
  EXPECT_NEAR(std::fmod(spinner->rect().localRotationZ + 720, 360), 270, 8);  // a quarter turn, clockwise
  // One whole turn later the angle is about -450, and -450 + 720 is 270 again.
  StepSeconds(1.5);
  EXPECT_NEAR(std::fmod(spinner->rect().localRotationZ + 720, 360), 270, 8);
  panel->CloseButton->Click();
  StepSeconds(0.5);
  EXPECT_EQ(UIManager::Instance().GetUI(UIPath::LoadingPanel), nullptr);
  // No tween is left to kill on the spinner, so its endless turn ended with the panel.
  EXPECT_EQ(engine::Tweens().KillTarget(spinner, false), 0);
}

}  // namespace
