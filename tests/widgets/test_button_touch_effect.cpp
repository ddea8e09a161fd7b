/*
 * Drives a button with its touch effect through simulated input and game time. SetUp builds one
 * button whose callback counts clicks, and tests check that count next to the button's
 * interactable flag, the last sound and the scale. Time moves on through StepSeconds, so the waits
 * in each test are chosen to fall just before or after a cooldown or delay. The event bus is a
 * second way to turn the button off, and the tests cover how it mixes with the cooldown.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/UiBuild.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/GameFixture.h"
#include "widgets/ButtonTouchEffect.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class ButtonTouchEffectTest : public zqtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeAudioManager();
    object = engine::UiBuild::Node("Btn", Root(), {0, 0}, {200, 100});
    engine::UiBuild::AddImage(object, engine::Color::White());
    button = object->AddComponent<engine::Button>();
    effect = object->AddComponent<ButtonTouchEffect>();
    effect->AddListener([this] { ++clicks; });
    Step();
  }
  static void SendCanClick(bool state) {
    EventManager::Instance().TriggerEvent(EventName::GAME_PLAY_CAN_CLICK_BUTTON, state);
  }

  GameObject* object = nullptr;
  engine::Button* button = nullptr;
  ButtonTouchEffect* effect = nullptr;
  int clicks = 0;
  const Vector2 on{10, 10};
};

TEST_F(ButtonTouchEffectTest, TapsWithinTheCooldownRunTheCallbackOnce) {
  Tap(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/click");
  // A tap 0.1 s after the first falls into the cooldown and is dropped. After a further 0.3 s the
  // button takes taps again.
  StepSeconds(0.1);
  Tap(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->interactable);

  StepSeconds(0.3);
  EXPECT_TRUE(button->interactable);
  Tap(on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTouchEffectTest, BusSwitchDuringTheCooldownKeepsTheButtonOff) {
  button->Click();
  EXPECT_EQ(clicks, 1);
  SendCanClick(false);
  // Longer than the wait after which the cooldown test finds its button on again, so the bus
  // switch alone is what keeps this one off.
  StepSeconds(0.5);
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(effect->IsCanTouch);
  button->Click();
  EXPECT_EQ(clicks, 1);

  // The switch acts at once: the flag is checked without a step in between.
  SendCanClick(true);
  EXPECT_TRUE(button->interactable);
  button->Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTouchEffectTest, DelayedClickWaitsAndUsesItsOwnSound) {
  int delayed = 0;
  GameObject* other = engine::UiBuild::Node("Delayed", Root(), {0, 400}, {200, 100});
  other->AddComponent<engine::Button>();
  auto* slow = other->AddComponent<ButtonTouchEffect>();
  slow->AddListener([&delayed] { ++delayed; }, true, "coin_collect");
  Step();

  other->GetComponent<engine::Button>()->Click();
  // The sound plays with the click itself, while the callback still waits: it has not run at 0.15
  // s and has run by 0.2 s.
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/coin_collect");
  StepSeconds(0.15);
  EXPECT_EQ(delayed, 0);
  StepSeconds(0.05);
  EXPECT_EQ(delayed, 1);
  // 0.48 s of deafness in all with the delay.
  StepSeconds(0.25);
  EXPECT_FALSE(other->GetComponent<engine::Button>()->interactable);
  // The waits add up to 0.45 s before this step and 0.5 s after it, on either side of the 0.48 s.
  StepSeconds(0.05);
  EXPECT_TRUE(other->GetComponent<engine::Button>()->interactable);
}

TEST_F(ButtonTouchEffectTest, PressAndReleaseScaleRelativeToTheCreationScale) {
  GameObject* big = engine::UiBuild::Node("Big", Root(), {0, -400}, {200, 100});
  engine::UiBuild::AddImage(big, engine::Color::White());
  // Set before the effect is added, because the effect records the scale it finds as its base for
  // later presses.
  big->rect().localScale = {2, 2, 2};
  big->AddComponent<engine::Button>();
  auto* touch = big->AddComponent<ButtonTouchEffect>();
  touch->AddListener(nullptr);
  Step();
  EXPECT_EQ(touch->m_LocalScale, (Vector3{2, 2, 2}));

  Press({0, -400});
  StepSeconds(0.25);
  // Pressed, the button shrinks to 0.96 of its base: 2 * 0.96 = 1.92.
  EXPECT_NEAR(big->rect().localScale.x, 1.92f, 1e-4);
  Release({0, -400});
  StepSeconds(0.12);
  EXPECT_GT(big->rect().localScale.x, 2.1f);  // overshoot of the spring back
  StepSeconds(0.2);
  EXPECT_NEAR(big->rect().localScale.x, 2.0f, 1e-4);

  touch->ControllerBtnEnable(false);
  // A scale of 3 is planted so that the check can tell a reset from no action: with the effect
  // disabled, a press puts back the recorded 2 instead of shrinking.
  big->rect().localScale = {3, 3, 3};
  Press({0, -400});
  EXPECT_EQ(big->rect().localScale, (Vector3{2, 2, 2}));
}

TEST_F(ButtonTouchEffectTest, ReactivationEnablesAButtonHiddenByItsOwnClick) {
  // The callback hides the object in the middle of its own click, while the button is off for the
  // cooldown. Showing it again has to turn the button on at once, as no step follows.
  effect->AddListener([this] { object->SetActive(false); });
  button->Click();
  Step();
  EXPECT_FALSE(button->interactable);
  object->SetActive(true);
  EXPECT_TRUE(button->interactable);
}

TEST_F(ButtonTouchEffectTest, NoSoundWhenEffectsAreOff) {
  // The setting mutes the sound but must not stop the callback.
  PlayerPrefsUtil::SetBool(GameDefine::AudioEffectState, false);
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Effects(), 0);
}

TEST_F(ButtonTouchEffectTest, DestroyedButtonLeavesTheBus) {
  // Compared with a count taken beforehand, since other objects may listen to the same event.
  const size_t before = EventManager::Instance().ListenerCount(EventName::GAME_PLAY_CAN_CLICK_BUTTON);
  GameObject::Destroy(object);
  Step();
  EXPECT_EQ(EventManager::Instance().ListenerCount(EventName::GAME_PLAY_CAN_CLICK_BUTTON), before - 1);
  SendCanClick(true);  // must not reach the dead component
}

}  // namespace
