/*
 * Tests two on/off switches: one slides a handle between its ends and ignores input while it
 * moves, the other changes its pictures at once. AddListener gives the starting state and the
 * callback, and the callback appends to a shared list, so a test sees both the values reported and
 * how often. Taps, direct ChangeState calls and hiding the object are tried at different points of
 * the slide, as the moving flag decides whether a change is accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/UiBuild.h"
#include "support/GameFixture.h"
#include "widgets/SwitchAniButton.h"
#include "widgets/SwitchButton.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class SwitchTest : public zqtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeAudioManager();
  }
  // An animated switch with its handle, marks and pictures, created off.
  SwitchAniButton* MakeAniSwitch() {
    GameObject* o = engine::UiBuild::Node("Switch", Root(), {0, 0}, {200, 100});
    engine::UiBuild::AddImage(o, engine::Color::White());
    o->AddComponent<engine::Button>();
    auto* s = o->AddComponent<SwitchAniButton>();
    s->m_Handler = engine::UiBuild::Node("Handle", o, {0, 0}, {80, 80});
    s->m_OnMark = engine::UiBuild::Node("On", o);
    s->m_OffMark = engine::UiBuild::Node("Off", o);
    s->m_Image = engine::UiBuild::AddSprite(s->m_Handler, "");
    s->m_SpriteOn = "ui/star.png";
    s->m_SpriteOff = "ui/close.png";
    // Called after the handle, marks and pictures are assigned, as it is given the state they are
    // to show.
    s->AddListener(false, [this](bool state) { changes.push_back(state); });
    Step();
    return s;
  }
  std::vector<bool> changes;
};

TEST_F(SwitchTest, CreatedOffShowsTheHandleLeftAndTheOffMark) {
  SwitchAniButton* s = MakeAniSwitch();
  // The handle rests 50 units left of the centre when off and 50 right when on.
  EXPECT_EQ(s->m_Handler->rect().anchoredPosition, (Vector2{-50, 0}));
  EXPECT_TRUE(s->m_OffMark->activeSelf());
  EXPECT_FALSE(s->m_OnMark->activeSelf());
  EXPECT_EQ(s->m_Image->sprite, "ui/close.png");
  EXPECT_TRUE(changes.empty());  // AddListener does not call back
}

TEST_F(SwitchTest, TapSlidesTheHandleAndIgnoresTapsWhileMoving) {
  SwitchAniButton* s = MakeAniSwitch();
  // The helper does not assign m_Btn; the component has found its button by itself by now.
  s->m_Btn->Click();
  EXPECT_TRUE(s->isOn);
  // State, callback, sound and picture change at the tap itself. Both marks are hidden during the
  // slide, and the mark of the new state appears when it ends.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/click");
  EXPECT_EQ(s->m_Image->sprite, "ui/star.png");
  EXPECT_FALSE(s->m_OnMark->activeSelf());
  EXPECT_FALSE(s->m_OffMark->activeSelf());

  StepSeconds(0.1);
  EXPECT_TRUE(s->m_IsPlaying);
  // The run goes from -50 to 50, so its middle is 0. The tolerance of 5 leaves room for the frame
  // timing.
  EXPECT_NEAR(s->m_Handler->rect().anchoredPosition.x, 0, 5);  // halfway along the run
  s->m_Btn->Click();
  EXPECT_TRUE(s->isOn);

  StepSeconds(0.15);
  EXPECT_FALSE(s->m_IsPlaying);
  EXPECT_EQ(s->m_Handler->rect().anchoredPosition, (Vector2{50, 0}));
  EXPECT_TRUE(s->m_OnMark->activeSelf());
  // Still one entry: the tap during the slide was dropped and not kept for later.
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(SwitchTest, ChangeStateToTheCurrentStateOrWhileMovingChangesNothing) {
  SwitchAniButton* s = MakeAniSwitch();
  const long sounds = Effects();
  // ChangeState returns the state in force after the call, not whether it succeeded. False here
  // means the switch was off and stays off.
  EXPECT_FALSE(s->ChangeState(false));
  EXPECT_EQ(Effects(), sounds);
  EXPECT_TRUE(changes.empty());

  EXPECT_TRUE(s->ChangeState(true));
  EXPECT_EQ(Effects(), sounds + 1);
  Step();
  // Off is asked for during the slide and refused, so the answer is still true and nothing more is
  // reported.
  EXPECT_TRUE(s->ChangeState(false));  // still moving
  EXPECT_EQ(changes, std::vector<bool>{true});
  StepSeconds(0.3);
  // The same call after the slide is accepted and returns the new state, false.
  EXPECT_FALSE(s->ChangeState(false));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// Hiding the object cuts the slide short. Showing it again must clear the moving flag and put the
// handle at its end, otherwise each later change would be refused as still moving.
TEST_F(SwitchTest, HidingDuringTheSlideDoesNotLeaveTheSwitchStuck) {
  SwitchAniButton* s = MakeAniSwitch();
  s->m_Btn->Click();
  Step();
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  EXPECT_FALSE(s->m_IsPlaying);
  EXPECT_EQ(s->m_Handler->rect().anchoredPosition, (Vector2{50, 0}));
  // False shows that the switch took the change and is off again.
  EXPECT_FALSE(s->ChangeState(false));
}

TEST_F(SwitchTest, PlainSwitchShowsBackgroundAndPictureOfItsState) {
  GameObject* o = engine::UiBuild::Node("Plain", Root(), {0, 300}, {200, 100});
  engine::UiBuild::AddImage(o, engine::Color::White());
  auto* s = o->AddComponent<SwitchButton>();
  s->m_Backgroud = o->GetComponent<engine::Image>();
  s->m_BgOn = "ui/theme_bg_1.png";
  s->m_BgOff = "ui/theme_bg_2.png";
  s->m_Image = engine::UiBuild::AddSprite(engine::UiBuild::Node("Mark", o), "");
  s->m_SpriteOn = "ui/star.png";
  s->m_SpriteOff = "ui/close.png";
  // This one starts on, so the first tap reports false.
  s->AddListener(true, [this](bool state) { changes.push_back(state); });
  Step();
  EXPECT_EQ(s->m_Backgroud->sprite, "ui/theme_bg_1.png");
  EXPECT_EQ(s->m_Image->sprite, "ui/star.png");

  Tap({0, 300});
  EXPECT_FALSE(s->isOn);
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_EQ(s->m_Backgroud->sprite, "ui/theme_bg_2.png");
  EXPECT_EQ(s->m_Image->sprite, "ui/close.png");

  // Disabled, the switch ignores the tap and keeps its state; another change would have turned it
  // on.
  s->Enabled(false);
  EXPECT_FALSE(s->Enabled());
  Tap({0, 300});
  EXPECT_FALSE(s->isOn);
}

}  // namespace
