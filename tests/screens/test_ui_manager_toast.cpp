/*
 * Shows messages through UIManager on a stepped clock and reads back the panel's visibility, text
 * and height. A toast rests at y -20, ends up at y 300 and is gone about 2.9 seconds after the
 * latest message. A newer message restarts that cycle, and a scene change cuts it short.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameSceneManager.h"
#include "engine/Scene.h"
#include "screens/UIManager.h"
#include "support/PanelFixture.h"

namespace {

class ToastTest : public zqtest::PanelFixture {
 protected:
  static MessagePanel* Toast() { return UIManager::Instance().Message(); }
  static bool Visible() { return Toast()->gameObject()->activeSelf(); }
};

TEST_F(ToastTest, ToastSlidesInStaysAndLeavesAfterTwoPointNineSeconds) {
  UIManager::Instance().ShowMessage("Hello");
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Toast()->m_MessageText->text, "Hello");
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Toast()->m_Content->rect().anchoredPosition.y, -20);
  // Brings the total to 2.85 s, just short of the end; the next 0.1 s passes it at 2.95 s.
  StepSeconds(2.55);
  EXPECT_TRUE(Visible());
  StepSeconds(0.1);
  EXPECT_FALSE(Visible());
  EXPECT_FLOAT_EQ(Toast()->m_Content->rect().anchoredPosition.y, 300);
}

TEST_F(ToastTest, SecondToastReplacesTheFirstAndKeepsItsOwnTime) {
  UIManager::Instance().ShowMessage("First");
  StepSeconds(1);
  UIManager::Instance().ShowMessage("Second");
  EXPECT_EQ(Toast()->m_MessageText->text, "Second");
  EXPECT_FLOAT_EQ(Toast()->m_Content->rect().anchoredPosition.y, 300);  // starts over from the top
  StepSeconds(2.0);  // the first toast would have gone by now
  EXPECT_TRUE(Visible());
  EXPECT_EQ(Toast()->m_MessageText->text, "Second");
  // Counted from the second message this is 2.85 s, so the first message's clock no longer
  // matters.
  StepSeconds(0.85);
  EXPECT_TRUE(Visible());
  StepSeconds(0.1);
  EXPECT_FALSE(Visible());
}

TEST_F(ToastTest, SceneChangeHidesTheToastAtOnceAndLaterToastsStillWork) {
  engine::SceneManager::Register("ToastNext", [](engine::Scene&) {});
  MakeGameManager();
  Step();
  UIManager::Instance().ShowMessage("Leaving");
  Step();
  GameSceneManager::Instance().LoadScene("ToastNext");
  Step(3);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "ToastNext");
  EXPECT_FALSE(Visible());

  // Proves that the toast interrupted by the scene change left nothing behind that would block a
  // new one.
  UIManager::Instance().ShowMessage("Again");
  EXPECT_TRUE(Visible());
  StepSeconds(3);
  EXPECT_FALSE(Visible());
}

}  // namespace
