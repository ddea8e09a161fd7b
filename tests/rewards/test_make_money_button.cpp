// The cash button's attention effect: every 5 seconds while it runs, never while hidden, each
// burst (kept tweens played again) moving exactly as the first, also after a stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Ui.h"
#include "rewards/MakeMoneyButton.h"
#include "support/GameFixture.h"

using engine::GameObject;

namespace {

class MakeMoneyButtonTest : public zqtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    button = MakeMoneyButton::Build(Root())->GetComponent<MakeMoneyButton>();
    Step();
  }
  // The bounce and every sparkle's place, size and fade through one burst, frame by frame.
  std::vector<float> Burst() {
    std::vector<float> out;
    for (int frame = 0; frame < 60; ++frame) {
      out.push_back(button->Ani->rect().localScale.x);
      for (int i = 0; i < button->Particle->childCount(); ++i) {
        const GameObject* sparkle = button->Particle->GetChild(i);
        out.insert(out.end(), {sparkle->rect().anchoredPosition.x, sparkle->rect().anchoredPosition.y,
                               sparkle->rect().localScale.x, sparkle->GetComponent<engine::CanvasGroup>()->alpha});
      }
      Step();
    }
    return out;
  }
  MakeMoneyButton* button = nullptr;
};

TEST_F(MakeMoneyButtonTest, EffectRepeatsEveryFiveSecondsUntilStopped) {
  button->PlayEffect();
  EXPECT_TRUE(button->IsPlayIng);
  StepSeconds(11);
  EXPECT_EQ(button->EffectsPlayed(), 3);  // at 0, 5 and 10 s
  button->StopEffect();
  StepSeconds(6);
  EXPECT_EQ(button->EffectsPlayed(), 3);
  EXPECT_FALSE(button->IsPlayIng);
  EXPECT_FALSE(button->Particle->activeSelf());
}

TEST_F(MakeMoneyButtonTest, PlayingAgainRestartsTheLoopInsteadOfAddingOne) {
  button->PlayEffect();
  StepSeconds(1);
  button->PlayEffect();
  StepSeconds(4.5);
  EXPECT_EQ(button->EffectsPlayed(), 2);  // one loop: at 0 and 1 s, the next due at 6 s
}

TEST_F(MakeMoneyButtonTest, EveryBurstMovesAsTheFirst) {
  // Each recorded from the frame after its start (the loop's own bursts start within a frame).
  button->PlayEffect();
  Step();
  const std::vector<float> first = Burst();
  while (button->EffectsPlayed() < 2) Step();
  EXPECT_EQ(Burst(), first);
  button->StopEffect();
  button->PlayEffect();
  Step();
  EXPECT_EQ(Burst(), first);
}

TEST_F(MakeMoneyButtonTest, HiddenButtonPlaysNothing) {
  button->gameObject()->SetActive(false);
  button->PlayEffect();
  StepSeconds(6);
  EXPECT_FALSE(button->IsPlayIng);
  EXPECT_EQ(button->EffectsPlayed(), 0);
}

TEST_F(MakeMoneyButtonTest, ShowsTheBalanceInDollarsAndCents) {
  PlayerDataModule::Instance().UpdateBalance(*Decimal::Parse("12.5"));
  button->gameObject()->SetActive(false);
  button->gameObject()->SetActive(true);
  EXPECT_EQ(button->BalanceText->text, "$12.50");
}

}  // namespace
