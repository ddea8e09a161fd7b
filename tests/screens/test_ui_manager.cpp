/*
 * Pins the bookkeeping of the panel manager: which paths are listed as open, which panel is
 * registered for a path, and when events, sounds and panel callbacks come in relation to each
 * other. Three small prefabs cover an animated panel, one without animation and one that ignores
 * the back key. They share a probe component that writes its callbacks into a static log, which
 * the tests compare with the manager's list and the audio statistics. Closing acts in two stages,
 * bookkeeping at once and destruction after the exit animation, so many tests check both before
 * and after stepping time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventName.h"
#include "core/GameManager.h"
#include "engine/InputStack.h"
#include "engine/Resources.h"
#include "engine/UiBuild.h"
#include "screens/UIManager.h"
#include "support/PanelFixture.h"

using engine::GameObject;

namespace {

// A panel that writes what happens to it into a shared log.
class ProbePanel : public UIBase {
 public:
  // Static because the manager creates the panels itself and a test may outlive them. It also
  // outlives each test, so SetUp has to clear it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  static long& EffectsAtShow() {
    static long effects = 0;
    return effects;
  }
  void OnShow(const UIParams& Parm) override {
    // Records the number of parameters and the panel's path as it stands at this moment; an empty
    // tail means the path was not set yet.
    Log().push_back("OnShow:" + std::to_string(Parm.size()) + ":" + PanelPath);
    // A snapshot of the sound counter, so a test can tell whether the show sound came before or
    // after OnShow.
    EffectsAtShow() = engine::Audio::Stats().effectsPlayed;
  }
  void OnShowOver() override { Log().push_back("OnShowOver"); }
  void OnCloseOver() override { Log().push_back("OnCloseOver"); }
};

constexpr const char* kAnimated = "Prefabs/TestAnimatedPanel";
constexpr const char* kInstant = "Prefabs/TestInstantPanel";
constexpr const char* kSticky = "Prefabs/TestStickyPanel";

// The show and escape types are set while the prefab is built, before ShowUI can read them to
// choose the animation and the back key's effect.
GameObject* BuildProbe(GameObject* parent, const char* name, PanelShowType show, WindowEscapeType escape) {
  GameObject* root = engine::UiBuild::Fill(name, parent);
  auto* panel = root->AddComponent<ProbePanel>();
  panel->ShowType = show;
  panel->EscapeType = escape;
  panel->m_Content = engine::UiBuild::Node("Content", root, {0, 0}, {600, 400});
  return root;
}

class UIManagerTest : public zqtest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    engine::Resources::RegisterPrefab(kAnimated, [](GameObject* p) {
      return BuildProbe(p, "Animated", PanelShowType::Largen, WindowEscapeType::Close);
    });
    engine::Resources::RegisterPrefab(kInstant, [](GameObject* p) {
      return BuildProbe(p, "Instant", PanelShowType::None, WindowEscapeType::Close);
    });
    engine::Resources::RegisterPrefab(kSticky, [](GameObject* p) {
      return BuildProbe(p, "Sticky", PanelShowType::Fade, WindowEscapeType::None);
    });
    ProbePanel::Log().clear();
    MakeAudioManager();
  }
  static UIManager& Ui() { return UIManager::Instance(); }
  // A destroyed object stays in the hierarchy until the frame ends, so it is skipped here.
  // Inactive panels are counted.
  static int LivePanels() {
    std::vector<ProbePanel*> panels;
    Ui().gameObject()->GetComponentsInChildren(panels, true);
    int live = 0;
    for (auto* p : panels) live += p->gameObject()->IsDestroyed() ? 0 : 1;
    return live;
  }
};

// Every ShowUI call adds a list entry and raises the event, but the panel is built once and OnShow
// runs once. One close destroys the panel and removes one of the two entries. The list is then not
// empty, so the "all closed" event stays silent, while the lookups that need a live panel report
// none.
TEST_F(UIManagerTest, ShowingAPathTwiceListsItTwiceAndLeavesAStaleEntryAfterOneClose) {
  EventCounter shown(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
  EventCounter closedAll(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
  Ui().ShowUI(kAnimated);
  Ui().ShowUI(kAnimated);
  EXPECT_EQ(LivePanels(), 1);
  EXPECT_EQ(Ui().OpenList(), (std::vector<std::string>{kAnimated, kAnimated}));
  EXPECT_EQ(shown.count, 2);
  EXPECT_EQ(ProbePanel::Log(), (std::vector<std::string>{"OnShow:0:"}));  // no second entry animation

  Ui().CloseUI(kAnimated);
  StepSeconds(0.5);
  EXPECT_EQ(LivePanels(), 0);
  EXPECT_EQ(Ui().OpenList(), std::vector<std::string>{kAnimated});
  EXPECT_EQ(closedAll.count, 0);
  EXPECT_EQ(Ui().GetLastOpenUI(), nullptr);
  EXPECT_FALSE(Ui().IsOpenDailogOrPanel());
}

TEST_F(UIManagerTest, ClosingTheLastPanelAnnouncesItOnceBeforeTheExitAnimation) {
  EventCounter closedAll(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
  Ui().ShowUI(kAnimated);
  StepSeconds(0.5);
  UIBase* panel = Ui().GetUI(kAnimated);
  ASSERT_NE(panel, nullptr);
  // Follows the object itself: the manager drops its registration at once, so GetUI cannot tell
  // when the panel is really destroyed.
  engine::Ref<UIBase> alive(panel);
  const long before = Effects();

  Ui().CloseUI(panel);
  EXPECT_EQ(closedAll.count, 1);
  EXPECT_EQ(Ui().GetUI(kAnimated), nullptr);
  EXPECT_TRUE(Ui().OpenList().empty());
  EXPECT_EQ(Effects(), before + 1);  // "dialog_close"
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/dialog_close");
  Step();
  EXPECT_TRUE(alive);  // still animating out

  StepSeconds(0.5);
  EXPECT_FALSE(alive);
  EXPECT_EQ(closedAll.count, 1);
  EXPECT_EQ(ProbePanel::Log().back(), "OnCloseOver");
}

TEST_F(UIManagerTest, CloseAllRaisesOnlyWhenSomethingWasListed) {
  EventCounter closedAll(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
  Ui().CloseAllUI();
  EXPECT_EQ(closedAll.count, 0);

  Ui().ShowUI(kAnimated);
  Ui().ShowUI(kSticky);
  // Two panels are closed with a single event. They go without their exit animation, so one frame
  // is enough to remove them.
  Ui().CloseAllUI();
  EXPECT_EQ(closedAll.count, 1);
  Step();
  EXPECT_EQ(LivePanels(), 0);
  // No exit animation and no OnCloseOver.
  for (const auto& entry : ProbePanel::Log()) EXPECT_NE(entry, "OnCloseOver");
}

TEST_F(UIManagerTest, PanelWithoutAnimationShowsAndClosesInsideTheCalls) {
  Ui().ShowUI(kInstant, {1, std::string("x")});
  EXPECT_EQ(ProbePanel::Log(), (std::vector<std::string>{"OnShow:2:", "OnShowOver"}));
  const long before = Effects();
  UIBase* panel = Ui().GetUI(kInstant);
  Ui().CloseUI(kInstant);
  EXPECT_EQ(ProbePanel::Log().back(), "OnCloseOver");
  // The object is marked destroyed inside the call but not freed before a frame runs, so the
  // pointer may still be read here.
  EXPECT_TRUE(panel->gameObject()->IsDestroyed());
  EXPECT_EQ(Effects(), before);  // no "dialog_close"
}

// A panel that needs its own path cannot read it in OnShow. The order is OnShow, then the sound
// and the path within the same call, and OnShowOver once the entry animation has ended.
TEST_F(UIManagerTest, OnShowRunsBeforeTheShowSoundAndBeforePanelPathIsSet) {
  const long before = Effects();
  Ui().ShowUI(kAnimated);
  EXPECT_EQ(ProbePanel::Log().front(), "OnShow:0:");  // empty path during OnShow
  EXPECT_EQ(ProbePanel::EffectsAtShow(), before);
  EXPECT_EQ(Effects(), before + 1);
  EXPECT_EQ(Ui().GetUI(kAnimated)->PanelPath, kAnimated);
  // The entry animation ends later.
  EXPECT_EQ(ProbePanel::Log().size(), 1u);
  StepSeconds(0.4);
  EXPECT_EQ(ProbePanel::Log().back(), "OnShowOver");
}

TEST_F(UIManagerTest, MissingPanelResourceListsNothing) {
  EventCounter shown(EventName::UI_EVENT_EXIST_SHOW_DIALOG);
  Ui().ShowUI("Prefabs/NoSuchPanel");
  EXPECT_TRUE(Ui().OpenList().empty());
  EXPECT_EQ(shown.count, 0);
  // Closing or hiding a path that was never opened must pass without effect.
  Ui().CloseUI("Prefabs/NoSuchPanel");
  Ui().HideUI("Prefabs/NoSuchPanel");
}

// Hiding takes the path off the list, which raises the "all closed" event, but keeps the panel
// registered. Showing it again lists it once more and finds the same object, still inactive:
// ShowUI does not switch it back on.
TEST_F(UIManagerTest, HiddenPanelStaysRegisteredAndIsNotReactivated) {
  EventCounter closedAll(EventName::UI_EVENT_CLOSE_ALL_DIALOG);
  Ui().ShowUI(kSticky);
  UIBase* panel = Ui().GetUI(kSticky);
  Ui().HideUI(kSticky);
  EXPECT_EQ(closedAll.count, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Ui().ShowUI(kSticky);
  EXPECT_EQ(Ui().GetUI(kSticky), panel);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(Ui().OpenList().size(), 1u);
}

TEST_F(UIManagerTest, BackKeyClosesTheTopPanelOnlyWhenItsEscapeTypeIsClose) {
  MakeGameManager();
  Ui().ShowUI(kSticky);
  Ui().ShowUI(kAnimated);
  StepSeconds(0.5);

  // The animated panel is on top and closes. The second press meets the sticky panel, whose escape
  // type is None: it stays open, only the click sounds, and the key is not passed on as a request
  // to quit.
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(Ui().OpenList(), std::vector<std::string>{kSticky});
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/dialog_close");

  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(Ui().OpenList(), std::vector<std::string>{kSticky});
  EXPECT_NE(Ui().GetUI(kSticky), nullptr);
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/click");
  EXPECT_FALSE(engine::App::QuitRequested());
}

// The scene under the panels: counts what reaches it.
class SceneStandIn : public engine::InputHandler {
 public:
  bool OnPointer(const engine::PointerEvent& event) override {
    // Counts just the Down phase, so a whole tap adds one.
    presses += event.phase == engine::PointerPhase::Down;
    return true;
  }
  bool OnBack() override {
    ++backs;
    return true;
  }
  int presses = 0, backs = 0;
};

TEST_F(UIManagerTest, AnOpenPanelKeepsThePointerAndTheBackKeyFromTheScene) {
  SceneStandIn scene;
  engine::InputStack::Push(&scene, engine::InputLayer::Scene);
  Ui();  // on the stack from its start
  Tap({0, 0});
  EXPECT_EQ(scene.presses, 1);
  PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(scene.backs, 1);
  // Every back key sounds, whoever acts on it.
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/click");

  Ui().ShowUI(kInstant);
  Tap({0, 0});
  // This point lies outside the panel's 600 by 400 content, yet the tap must not fall through to
  // the scene either.
  Tap({400, -800});
  EXPECT_EQ(scene.presses, 1);
  // Resets the statistics so that the click checked below must come from this key press and not
  // from the earlier one.
  engine::Audio::Stats() = {};
  PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(Ui().OpenList().empty());
  EXPECT_EQ(scene.backs, 1);
  EXPECT_EQ(engine::Audio::Stats().lastEffect, "Sounds/click");

  // With the panel closed, the pointer reaches the scene again.
  Tap({0, 0});
  EXPECT_EQ(scene.presses, 2);
}

}  // namespace
