/*
 * Tests helpers that shake or pulse an object, switch it on and off, and run an action after a
 * delay. The shake and pulse return a sequence: the tests pause it, jump with Goto to the moments
 * of greatest swing, then let it play out and check the resting value and the callback. The delay
 * is tested by stepping game time to either side of its limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ExtensionMethod.h"
#include "engine/UiBuild.h"
#include "support/GameFixture.h"

using engine::GameObject;

namespace {

class SceneHelpersTest : public zqtest::GameFixture {};

TEST_F(SceneHelpersTest, ShakeOfThePreviewStripSwingsThroughTheDampedOffsets) {
  GameObject* strip = Make("Strip");
  strip->rect().anchoredPosition = {100, 7};
  bool done = false;
  auto seq = DoShakeLocalPosX(strip, 0.64f, 40, 0.6f, [&done] { done = true; });
  EXPECT_TRUE(seq.IsPlaying());
  EXPECT_NEAR(seq.Duration(), 0.64f, 1e-5);

  // k = 8: half a step out, eight full swings, half a step home.
  const float step = 0.64f / 9, half = step / 2;
  // Each offset is the one before times -0.6: 40, -24, 14.4 and so on, around the starting x of
  // 100.
  const std::vector<float> offsets{40, -24, 14.4f, -8.64f, 5.184f, -3.1104f, 1.86624f, -1.119744f, 0.6718464f};
  seq.Pause();
  for (size_t i = 0; i < offsets.size(); ++i) {
    // The first peak comes after half a step, about 0.036 s, and the others follow one step of
    // about 0.071 s apart.
    seq.Goto(half + step * static_cast<float>(i));
    EXPECT_NEAR(strip->rect().anchoredPosition.x, 100 + offsets[i], 1e-3) << "swing " << i;
  }
  seq.Play();
  StepSeconds(0.7);
  EXPECT_TRUE(done);
  // The shake must end exactly where it began, and y must be untouched.
  EXPECT_FLOAT_EQ(strip->rect().anchoredPosition.x, 100);
  EXPECT_FLOAT_EQ(strip->rect().anchoredPosition.y, 7);
}

TEST_F(SceneHelpersTest, ScalePulseReflectsAroundOneAndPlaysOnlyWhenAsked) {
  GameObject* icon = Make("Icon");
  icon->rect().localScale = {2, 2, 2};
  auto idle = ExtensionMethod::DoShakeScale(icon, 0.4f, 1.3f, 0.1f, nullptr, false);
  StepSeconds(0.5);
  EXPECT_FALSE(idle.IsPlaying());
  EXPECT_FLOAT_EQ(icon->rect().localScale.x, 2);
  // Ends the idle sequence before a second one is made for the same icon.
  idle.Kill();

  bool done = false;
  // k = 4, so steps of 0.08 s; the factor goes 1.35, 0.75, 1.15, 0.95 and stops within 0.1 of 1.
  auto seq = ExtensionMethod::DoShakeScale(icon, 0.4f, 1.35f, 0.1f, [&done] { done = true; }, true);
  EXPECT_TRUE(seq.IsPlaying());
  // Half a step out, three full steps and half a step back make 4 * 0.08 = 0.32 s, less than the
  // 0.4 s asked for.
  EXPECT_NEAR(seq.Duration(), 0.32f, 1e-5);
  seq.Pause();
  // The factors multiply the icon's own scale of 2: 1.35 gives 2.7, 0.75 gives 1.5.
  const float expected[] = {2.7f, 1.5f, 2.3f, 1.9f};
  for (int i = 0; i < 4; ++i) {
    seq.Goto(0.04f + 0.08f * static_cast<float>(i));
    EXPECT_NEAR(icon->rect().localScale.x, expected[i], 1e-4) << "swing " << i;
    EXPECT_FLOAT_EQ(icon->rect().localScale.y, icon->rect().localScale.x);
  }
  seq.Play();
  StepSeconds(0.5);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(icon->rect().localScale.x, 2);
}

TEST_F(SceneHelpersTest, SafeSetActiveSendsNoNotificationsForANoOp) {
  std::vector<std::string> log;
  GameObject* o = Make("Thing");
  o->AddComponent<zqtest::LifecycleLog>(&log, "t");
  Step();
  // Drops the notifications of creation, so that what follows comes from SafeSetActive.
  log.clear();
  ExtensionMethod::SafeSetActive(o, true);
  EXPECT_TRUE(log.empty());
  ExtensionMethod::SafeSetActive(o, false);
  // The repeat finds the object inactive already, so one OnDisable is expected for two calls.
  ExtensionMethod::SafeSetActive(o, false);
  EXPECT_EQ(log, std::vector<std::string>{"t:OnDisable"});
  ExtensionMethod::SafeSetActive(nullptr, true);
  engine::World::DestroyImmediate(o);  // the log dies with this test
}

class Host : public engine::Component {};

TEST_F(SceneHelpersTest, DelayToInvokeWaitsGameTimeAndCanBeStopped) {
  auto* host = Make("Host")->AddComponent<Host>();
  int calls = 0;
  ExtensionMethod::DelayToInvoke(host, [&calls] { ++calls; }, 0.8f);
  StepSeconds(0.75);
  EXPECT_EQ(calls, 0);
  // 0.85 s have passed by now, just beyond the delay of 0.8 s.
  StepSeconds(0.1);
  EXPECT_EQ(calls, 1);

  auto handle = ExtensionMethod::DelayToInvoke(host, [&calls] { ++calls; }, 0.8f);
  EXPECT_TRUE(handle.IsRunning());
  // The delay runs as a coroutine of the host, so the host is the one to stop it.
  host->StopCoroutine(handle);
  StepSeconds(1);
  EXPECT_EQ(calls, 1);
  ExtensionMethod::DelayToInvoke(host, nullptr, 0.1f);  // an absent action is skipped
  StepSeconds(0.2);
}

}  // namespace
