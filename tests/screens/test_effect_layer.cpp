/*
 * Drives the backdrop layer through its ways of replacing one picture with another: a half-second
 * cross-fade, a longer scenery switch that breaks the old picture into pieces, and no change when
 * the wanted picture is already up or cannot be found. A test stores a theme id in the
 * preferences, the stub theme source reads it back when the layer asks, and the test then steps
 * time and watches the outgoing and incoming objects. The layer is reached through its static
 * instance, which SetUp builds under the fixture's root.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Tweens.h"
#include "screens/EffectLayerManager.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"
#include "support/GameFixture.h"

using engine::CanvasGroup;
using engine::GameObject;
using engine::Ref;

namespace {

// Hands the stored text through unchecked: checking it is the theme controller's job.
struct StoredTheme : IThemeSource {
  void InitThemes() override {}
  std::string CurrentThemeId() const override {
    return PlayerPrefsUtil::GetString(GameDefine::CurrentThemeId, GameDefine::DefaultCurrentThemeId);
  }
};

class EffectLayerTest : public zqtest::GameFixture {
 protected:
  StoredTheme themes;
  void SetUp() override {
    GameFixture::SetUp();
    // A theme id is stored before the layer is built, so no test depends on the default id.
    SetTheme("bg_1");
    EffectLayerManager::Build(Root(), &themes);
    Step();
    ASSERT_NE(EffectLayerManager::Instance, nullptr);
  }
  static void SetTheme(const std::string& id) { PlayerPrefsUtil::SetString(GameDefine::CurrentThemeId, id); }
  static EffectLayerManager& Layer() { return *EffectLayerManager::Instance; }
  // The backdrop must carry a CanvasGroup; the pointer is used without a check.
  static float Alpha(GameObject* backdrop) { return backdrop->GetComponent<CanvasGroup>()->alpha; }
  // Counts the outgoing backdrop too until it is destroyed, so 1 after a switch means the old one
  // has really gone.
  static int Backdrops() { return Layer().EffectLayerParent->childCount(); }
};

// With no earlier backdrop there is nothing to switch from, so the flag is ignored: alpha is 1 at
// once and no last layer is recorded.
TEST_F(EffectLayerTest, FirstBackdropShowsAtFullAlphaEvenWithTheAnimationAsked) {
  Layer().LoadCurrentThemeEffectLayer(true);
  ASSERT_NE(Layer().CurEffectLayer, nullptr);
  EXPECT_EQ(Layer().CurShowEffectPath, "bg/bg_1");
  EXPECT_FLOAT_EQ(Alpha(Layer().CurEffectLayer), 1);
  EXPECT_EQ(Layer().LastEffectLayer, nullptr);
}

TEST_F(EffectLayerTest, LoadingTheBackdropOnShowDoesNothing) {
  Layer().LoadMonthdEffectLayer();
  GameObject* first = Layer().CurEffectLayer;
  Layer().LoadMonthdEffectLayer();
  EXPECT_EQ(Layer().CurEffectLayer, first);
  EXPECT_EQ(Backdrops(), 1);

  // No time passes between the two loads, so the fade from the first backdrop is still under way.
  // The second load asks for the other animation but names the same picture, and must neither
  // restart anything nor replace the last layer.
  SetTheme("bg_2");
  Layer().LoadCurrentThemeEffectLayer(false);
  GameObject* second = Layer().CurEffectLayer;
  Layer().LoadCurrentThemeEffectLayer(true);
  EXPECT_EQ(Layer().CurEffectLayer, second);
  EXPECT_EQ(Layer().LastEffectLayer, first);
}

TEST_F(EffectLayerTest, CrossFadeSwapsBackdropsInHalfASecond) {
  Layer().LoadMonthdEffectLayer();
  // A Ref turns false once its object is destroyed, so the old backdrop can be tested after the
  // fade, when a raw pointer would dangle.
  Ref<GameObject> home(Layer().CurEffectLayer);
  Layer().LoadCurrentThemeEffectLayer(false);
  GameObject* theme = Layer().CurEffectLayer;
  EXPECT_FLOAT_EQ(Alpha(theme), 0);
  EXPECT_FLOAT_EQ(Alpha(home.Get()), 1);
  // Halfway through the half second both alphas lie strictly between their ends; 0.25 + 0.35 = 0.6
  // s is then safely past the end.
  StepSeconds(0.25);
  EXPECT_GT(Alpha(theme), 0);
  EXPECT_LT(Alpha(home.Get()), 1);
  StepSeconds(0.35);
  EXPECT_FLOAT_EQ(Alpha(theme), 1);
  EXPECT_FALSE(home);
  EXPECT_EQ(Layer().LastEffectLayer, nullptr);
  EXPECT_EQ(Backdrops(), 1);
}

// The play screen starts its backdrop's fade on the frame its scene loads, just before the scene
// change clears every tween.
TEST_F(EffectLayerTest, CrossFadeCutByASceneChangeStillEndsOnTheNewBackdropAlone) {
  Layer().LoadMonthdEffectLayer();
  Ref<GameObject> home(Layer().CurEffectLayer);
  Layer().LoadCurrentThemeEffectLayer(false);
  GameObject* theme = Layer().CurEffectLayer;
  // Clearing the tweens stops the running fade before it can remove the old backdrop. SceneChanged
  // has to come afterwards to bring the swap to its end, and 0.6 s leaves room for a whole new
  // fade.
  engine::Tweens().Clear();
  Layer().SceneChanged();
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Alpha(theme), 1);
  EXPECT_FALSE(home);
  EXPECT_EQ(Layer().LastEffectLayer, nullptr);
  EXPECT_EQ(Backdrops(), 1);
  Layer().SceneChanged();  // nothing left to finish
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(Alpha(theme), 1);
  EXPECT_EQ(Backdrops(), 1);
}

// The two steps bracket the limit: at 3.4 s the old backdrop is still there, at 3.6 s it is gone.
TEST_F(EffectLayerTest, ScenerySwitchKeepsTheOldBackdropFor3Point5Seconds) {
  Layer().LoadMonthdEffectLayer();
  Ref<GameObject> home(Layer().CurEffectLayer);
  Layer().LoadCurrentThemeEffectLayer(true);
  EXPECT_FLOAT_EQ(Alpha(Layer().CurEffectLayer), 1);
  EXPECT_EQ(Layer().CurEffectLayer->GetSiblingIndex(), 0);  // drawn behind the old one
  StepSeconds(3.4);
  EXPECT_TRUE(home);
  StepSeconds(0.2);
  EXPECT_FALSE(home);
  EXPECT_EQ(Layer().LastEffectLayer, nullptr);
}

// The checks fall at 0.9 s (no pieces yet), 1.1 s (pieces out) and 4.1 s (all removed). Each piece
// is an Image child of the particle node that shows the outgoing home picture, not the incoming
// theme.
TEST_F(EffectLayerTest, TheOldPictureBreaksIntoPiecesOfItselfThatAreGoneWhenTheBurstEnds) {
  Layer().LoadMonthdEffectLayer();
  Layer().LoadCurrentThemeEffectLayer(true);
  GameObject* particles = Layer().m_SceneryParticle;
  StepSeconds(0.9);
  EXPECT_EQ(particles->childCount(), 0);  // a second of stillness first
  StepSeconds(0.2);
  ASSERT_GT(particles->childCount(), 0);
  auto* piece = particles->GetChild(0)->GetComponent<engine::Image>();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->sprite, "EffectLayer/home/home_quillmere");
  EXPECT_LT(piece->uvRect.width, 1);  // a part of the picture, not all of it
  StepSeconds(3);
  EXPECT_EQ(particles->childCount(), 0);
}

// A failed load must leave both the object and the recorded path as they were. A changed path
// would no longer describe the picture on show.
TEST_F(EffectLayerTest, MissingBackdropKeepsTheCurrentOne) {
  Layer().LoadMonthdEffectLayer();
  GameObject* home = Layer().CurEffectLayer;
  SetTheme("no_such_theme");
  Layer().LoadCurrentThemeEffectLayer(false);
  EXPECT_EQ(Layer().CurEffectLayer, home);
  EXPECT_EQ(Layer().CurShowEffectPath, "home/home_quillmere");
  EXPECT_EQ(Backdrops(), 1);
}

// The payload means "hide": true switches the parent off, and sending it again does not toggle it
// back. An event without a payload leaves a visible layer visible.
TEST_F(EffectLayerTest, StateEventHidesAndShowsTheWholeLayer) {
  Layer().LoadMonthdEffectLayer();
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, true);
  EXPECT_FALSE(Layer().EffectLayerParent->activeSelf());
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, true);
  EXPECT_FALSE(Layer().EffectLayerParent->activeSelf());
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE, false);
  EXPECT_TRUE(Layer().EffectLayerParent->activeSelf());
  EventManager::Instance().TriggerEvent(EventName::UI_EVENT_EFFECTLAYER_STATE);  // no payload
  EXPECT_TRUE(Layer().EffectLayerParent->activeSelf());
}

TEST_F(EffectLayerTest, CanvasLayerFollowsTheThemePanel) {
  Layer().SetCanvasLayer(engine::SortingLayer::UpUI);
  EXPECT_EQ(Layer().Canvas->sortingLayer, engine::SortingLayer::UpUI);
  Layer().SetCanvasLayer(engine::SortingLayer::Default);
  EXPECT_EQ(Layer().Canvas->sortingLayer, engine::SortingLayer::Default);
}

}  // namespace
