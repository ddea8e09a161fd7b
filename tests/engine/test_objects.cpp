/*
 * Checks the object tree frame by frame: when component callbacks run, how activation spreads,
 * when destroyed objects are freed, and where rectangles land. Make builds objects, Step runs
 * frames, and logging components append to a shared log that is compared whole, so an extra or
 * misplaced call fails too. Destruction has two stages: Destroy disables at once, and OnDestroy
 * and the freeing follow when the queue is flushed at the end of the frame. The Ref handles show
 * which stage an object has reached. The layout tests read positions straight after setting the
 * rectangles, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using zqtest::LifecycleLog;

namespace {

using Log = std::vector<std::string>;

class ObjectTest : public zqtest::EngineFixture {
 protected:
  Log log;
};

// Moves its own object elsewhere while waking, as a panel that re-homes itself does.
class MovesAwayOnAwake : public engine::Component {
 public:
  explicit MovesAwayOnAwake(GameObject* to) : to_(to) {}
  // Changes the old parent's child list while the activation that called this Awake is still going
  // through it.
  void Awake() override { gameObject()->SetParent(to_); }

 private:
  GameObject* to_;
};

// Adds a second logged component from its first Update.
class AddsOnUpdate : public engine::Component {
 public:
  explicit AddsOnUpdate(Log* log) : log_(log) {}
  void Update() override {
    // Without the guard, each frame would add another component and the log would keep growing.
    if (added_) return;
    added_ = true;
    gameObject()->AddComponent<LifecycleLog>(log_, "late");
  }

 private:
  Log* log_;
  bool added_ = false;
};

// Destroys another object from its OnDestroy.
class DestroysOther : public engine::Component {
 public:
  GameObject* other = nullptr;
  // Runs while the queue of destroyed objects is being worked through, so it adds to that queue
  // from inside the flush.
  void OnDestroy() override { GameObject::Destroy(other); }
};

TEST_F(ObjectTest, LifecycleRunsInOrderAcrossFrames) {
  GameObject* o = Make("A");
  o->AddComponent<LifecycleLog>(&log, "a");
  o->AddComponent<LifecycleLog>(&log, "b");
  // Awake and OnEnable run inside AddComponent itself: no frame has passed, and a has finished
  // both before b is added.
  EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

  log.clear();
  Step();
  // Every new component starts before any of them updates.
  EXPECT_EQ(log, (Log{"a:Start", "b:Start", "a:Update", "b:Update"}));

  log.clear();
  Step();
  // LifecycleLog writes its first Update and no later one, so an ordinary second frame leaves the
  // log empty.
  EXPECT_TRUE(log.empty());

  o->SetActive(false);
  EXPECT_EQ(log, (Log{"a:OnDisable", "b:OnDisable"}));
  log.clear();
  o->SetActive(true);
  EXPECT_EQ(log, (Log{"a:OnEnable", "b:OnEnable"}));  // no second Awake or Start
  Step();

  log.clear();
  GameObject::Destroy(o);
  // Destroy disables the components before it returns, while OnDestroy waits for the end of the
  // frame.
  EXPECT_EQ(log, (Log{"a:OnDisable", "b:OnDisable"}));
  Step();
  EXPECT_EQ(log, (Log{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
}

TEST_F(ObjectTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* o = Make("A");
  o->AddComponent<AddsOnUpdate>(&log);
  Step();
  // The new component wakes inside the running Update, but this frame's starts are already over,
  // so its Start and first Update come together in the next frame.
  EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"}));
  Step();
  EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
}

// Writes its name on every Update and LateUpdate.
class Ticks : public engine::Component {
 public:
  Ticks(std::string* out, char name) : out_(out), name_(name) {}
  void Update() override { *out_ += name_; }
  // Turns the lower-case name into its capital, 'b' into 'B', so one string shows Update and
  // LateUpdate apart. The name must therefore be a letter from a to z.
  void LateUpdate() override { *out_ += static_cast<char>(name_ - 'a' + 'A'); }

 private:
  std::string* out_;
  char name_;
};

// The frame's pass is kept between frames: each change to the tree's make-up shows in the very
// next frame's Update and LateUpdate calls, in tree order.
TEST_F(ObjectTest, TheFramePassFollowsEveryChangeToTheTree) {
  struct Case {
    const char* change;
    std::string calls;  // the frame after it
  };
  std::string out;
  GameObject* p = Make("P");
  GameObject* a = Make("a", p);
  GameObject* b = Make("b", p);
  auto* ta = a->AddComponent<Ticks>(&out, 'a');
  b->AddComponent<Ticks>(&out, 'b');
  engine::Component* tc = nullptr;
  GameObject* d = nullptr;
  // Carries out the named change. Some steps fill tc and d for later ones to use, so "destroy c"
  // and "move d under p" work only after the steps that create them.
  auto apply = [&](const std::string& change) {
    if (change == "none") return;
    if (change == "b first") b->SetAsFirstSibling();
    if (change == "add c to a") tc = a->AddComponent<Ticks>(&out, 'c');
    if (change == "disable a's") ta->SetEnabled(false);
    if (change == "enable a's") ta->SetEnabled(true);
    if (change == "hide b") b->SetActive(false);
    if (change == "show b") b->SetActive(true);
    if (change == "destroy c") GameObject::Destroy(tc);
    if (change == "make d under b") (d = Make("d", b))->AddComponent<Ticks>(&out, 'd');
    if (change == "move d under p") d->SetParent(p);
    if (change == "destroy a") GameObject::Destroy(a);
  };
  // The cases build on one another and cannot be reordered. After "show b" the calls are "bdac": b
  // was moved to the front, its child d follows it directly, then come a's two components. The
  // capitals stand after the small letters because every Update runs before the first LateUpdate.
  const Case cases[] = {
      {"none", "abAB"},           {"none", "abAB"},           {"b first", "baBA"},
      {"add c to a", "bacBAC"},   {"disable a's", "bcBC"},    {"enable a's", "bacBAC"},
      {"hide b", "acAC"},         {"make d under b", "acAC"}, {"show b", "bdacBDAC"},
      {"move d under p", "bacdBACD"}, {"destroy c", "badBAD"}, {"destroy a", "bdBD"},
      {"none", "bdBD"},
  };
  for (const Case& c : cases) {
    apply(c.change);
    // Cleared after the change and before the frame, so the string holds the calls of that one
    // frame.
    out.clear();
    Step();
    EXPECT_EQ(out, c.calls) << "after " << c.change;
  }
}

TEST_F(ObjectTest, InactiveParentDelaysAwakeUntilActivated) {
  GameObject* parent = Make("Parent");
  parent->SetActive(false);
  GameObject* child = Make("Child", parent);
  auto* c = child->AddComponent<LifecycleLog>(&log, "child");
  Step(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(c->updates, 0);

  // Activating a child of an inactive parent changes nothing yet.
  child->SetActive(false);
  // The child's own flag is on again, but its parent is still inactive, so it must not wake until
  // the parent does.
  child->SetActive(true);
  EXPECT_TRUE(log.empty());

  parent->SetActive(true);
  // The delayed Awake runs inside SetActive, without waiting for a frame.
  EXPECT_EQ(log, (Log{"child:Awake", "child:OnEnable"}));
  Step();
  // The frames spent inactive are not made up for: one active frame gives one update.
  EXPECT_EQ(c->updates, 1);
}

TEST_F(ObjectTest, ActivationReachesEverySiblingEvenWhenOneMovesAway) {
  GameObject* parent = Make("Parent");
  parent->SetActive(false);
  GameObject* elsewhere = Make("Elsewhere");
  // Service is the first child. When it leaves during its Awake, Next slides from index 1 to index
  // 0, and a plain walk by index would step over it.
  Make("Service", parent)->AddComponent<MovesAwayOnAwake>(elsewhere);
  Make("Next", parent)->AddComponent<LifecycleLog>(&log, "next");
  Make("Last", parent)->AddComponent<LifecycleLog>(&log, "last");

  parent->SetActive(true);
  EXPECT_EQ(log, (Log{"next:Awake", "next:OnEnable", "last:Awake", "last:OnEnable"}));
  EXPECT_EQ(GameObject::Find("Service")->parent(), elsewhere);

  // Only a top-level object can be kept across scenes: a child takes its whole tree along.
  GameObject* leaf = Make("Leaf", Make("Tree"));
  GameObject::DontDestroyOnLoad(leaf);
  EXPECT_EQ(leaf->parent()->name(), "Tree");
  // Tree was moved under the persistent root, and Leaf still hangs below Tree instead of being
  // pulled out of it.
  EXPECT_EQ(leaf->parent()->parent(), engine::World::PersistentRoot());
}

TEST_F(ObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* o = Make("Doomed");
  GameObject* child = Make("Child", o);
  child->AddComponent<LifecycleLog>(&log, "child");
  // One handle for the object destroyed directly and one for its child, which must be freed along
  // with it.
  Ref<GameObject> ref(o), childRef(child);
  Step();
  log.clear();

  GameObject::Destroy(o);
  // Gone from the world at once, but still in memory until the frame ends.
  EXPECT_TRUE(ref.Alive());
  // The two answers differ on purpose at this point: the object is marked as destroyed while its
  // memory is still there.
  EXPECT_TRUE(o->IsDestroyed());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
  EXPECT_EQ(log, (Log{"child:OnDisable"}));
  GameObject::Destroy(o);  // twice is harmless

  Step();
  // The second Destroy brought neither another OnDisable nor another OnDestroy.
  EXPECT_EQ(log, (Log{"child:OnDisable", "child:OnDestroy"}));
  EXPECT_FALSE(ref.Alive());
  EXPECT_FALSE(childRef);
  EXPECT_EQ(childRef.Get(), nullptr);
  EXPECT_EQ(Root()->childCount(), 0);
}

TEST_F(ObjectTest, DestroyFromOnDestroyIsFlushedInTheSameFrame) {
  GameObject* a = Make("A");
  GameObject* b = Make("B");
  b->AddComponent<LifecycleLog>(&log, "b");
  a->AddComponent<DestroysOther>()->other = b;
  Ref<GameObject> refB(b);
  // Only A is queued here. B joins the queue when A's OnDestroy runs, so the flush must also
  // handle entries added while it is working.
  GameObject::Destroy(a);
  Step();
  EXPECT_FALSE(refB.Alive());
  EXPECT_EQ(log.back(), "b:OnDestroy");
}

// A coin queued for destruction, then its screen deleted at once: the queue forgets the coin.
TEST_F(ObjectTest, AQueuedObjectDeletedWithItsParentIsNotFlushedAgain) {
  GameObject* screen = Make("Screen");
  // The coin lies two levels below the screen, so the queue has to be checked against the whole
  // subtree and not just the direct children.
  GameObject* coin = Make("Coin", Make("Layer", screen));
  coin->AddComponent<LifecycleLog>(&log, "coin");
  GameObject* other = Make("Other");
  Ref<GameObject> otherRef(other);
  Step();
  log.clear();
  GameObject::Destroy(coin);
  GameObject::Destroy(other);
  // Frees the screen while coin and other are both waiting in the queue.
  engine::World::DestroyImmediate(screen);
  // The coin's OnDestroy ran inside DestroyImmediate, before any frame ended.
  EXPECT_EQ(log, (Log{"coin:OnDisable", "coin:OnDestroy"}));
  Step();
  // The flush adds nothing for the coin, yet still reaches other, which was queued behind it.
  EXPECT_EQ(log, (Log{"coin:OnDisable", "coin:OnDestroy"}));
  EXPECT_FALSE(otherRef.Alive());
  EXPECT_EQ(Root()->childCount(), 0);
}

// A widget that drops its children as it goes (as the coin counter drops its waiting coins), and
// queued destroys of an object and its child: nothing of the freed subtree is touched again.
TEST_F(ObjectTest, QueuedDestroysInsideADestroyedSubtreeAreDropped) {
  struct Case {
    bool queueChildFirst;
    bool immediate;
  };
  // In turn: the parent freed at once with nothing queued, the child queued ahead of its parent,
  // and the parent queued alone. In each case the child's OnDestroy asks for the grandchild to be
  // destroyed while their subtree is going away.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    GameObject* grandchild = Make("Grandchild", child);
    grandchild->AddComponent<LifecycleLog>(&log, "g");
    child->AddComponent<DestroysOther>()->other = grandchild;
    Ref<GameObject> refParent(parent);
    Step();
    if (c.queueChildFirst) GameObject::Destroy(child);
    if (c.immediate) engine::World::DestroyImmediate(parent);
    else GameObject::Destroy(parent);
    // Flushes without running a frame. The Step further down flushes again and would trip over an
    // entry left behind for the freed objects.
    engine::World::FlushDestroyed();
    EXPECT_FALSE(refParent.Alive());
    Step();
  }
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
  GameObject* o = Make("A");
  auto* c = o->AddComponent<LifecycleLog>(&log, "c");
  Ref<LifecycleLog> ref(c);
  Step();
  log.clear();
  GameObject::Destroy(c);
  EXPECT_EQ(log, (Log{"c:OnDisable"}));
  Step();
  EXPECT_EQ(log, (Log{"c:OnDisable", "c:OnDestroy"}));
  EXPECT_FALSE(ref);
  // The component is gone from its object's list, not merely disabled, while the object itself
  // stays active.
  EXPECT_EQ(o->GetComponent<LifecycleLog>(), nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
}

TEST_F(ObjectTest, RefsToComponentsDieWithTheirObject) {
  GameObject* o = Make("A");
  Ref<LifecycleLog> ref(o->AddComponent<LifecycleLog>(&log, "c"));
  Ref<engine::Component> base = ref;  // converting copies share the liveness
  Ref<LifecycleLog> empty;
  EXPECT_TRUE(ref && base);
  EXPECT_FALSE(empty);
  GameObject::Destroy(o);
  // Destroy alone does not end a Ref; it holds until the frame has freed the component.
  EXPECT_TRUE(ref);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  // A dead Ref gives null and not the old address.
  EXPECT_EQ(ref.operator->(), nullptr);
}

TEST_F(ObjectTest, SetParentMovesActivationAndRefusesCycles) {
  GameObject* hidden = Make("Hidden");
  hidden->SetActive(false);
  GameObject* a = Make("A");
  GameObject* b = Make("B", a);
  b->AddComponent<LifecycleLog>(&log, "b");
  // Drops the Awake and OnEnable entries that came from adding the component.
  log.clear();

  // Moving under an inactive parent disables the component at once, and moving back enables it
  // again without a second Awake.
  b->SetParent(hidden);
  EXPECT_EQ(log, (Log{"b:OnDisable"}));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(a->childCount(), 0);
  b->SetParent(a);
  EXPECT_EQ(log, (Log{"b:OnDisable", "b:OnEnable"}));

  // b is a child of a, so this would cut both off from the root. The call is refused and both
  // parent links stay as they were.
  a->SetParent(b);  // would make a loop
  EXPECT_EQ(a->parent(), Root());
  EXPECT_EQ(b->parent(), a);
  a->SetParent(a);
  EXPECT_EQ(a->parent(), Root());

  // Layout follows the new parent's rectangle.
  GameObject* corner = Make("Corner");
  corner->rect().anchoredPosition = {300, 0};
  corner->rect().sizeDelta = {200, 200};
  b->rect().anchorMin = b->rect().anchorMax = {1, 1};
  b->rect().sizeDelta = {10, 10};
  b->SetParent(corner);
  // The corner object is centred on (300, 0) and 200 wide and high, so its top right corner is
  // (400, 100). Anchored there with no offset, b lands exactly on it.
  EXPECT_EQ(b->WorldPosition(), (Vector2{400, 100}));
}

TEST_F(ObjectTest, SiblingOrder) {
  GameObject* p = Make("P");
  GameObject* a = Make("a", p);
  GameObject* b = Make("b", p);
  GameObject* c = Make("c", p);
  auto names = [&] {
    std::string s;
    for (auto& child : p->children()) s += child->name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  a->SetAsLastSibling();
  EXPECT_EQ(names(), "bca");
  a->SetAsFirstSibling();
  EXPECT_EQ(names(), "abc");
  c->SetSiblingIndex(1);
  // Taking c out and putting it back at index 1 pushes b along to index 2.
  EXPECT_EQ(names(), "acb");
  EXPECT_EQ(b->GetSiblingIndex(), 2);
  // An index past the end is brought back to the last place.
  c->SetSiblingIndex(99);
  EXPECT_EQ(names(), "abc");
  GameObject* d = Make("d");
  // Joins the new parent at the given place and not at the end: d goes in between a and b.
  d->SetParent(p, 1);
  EXPECT_EQ(names(), "adbc");
  EXPECT_EQ(p->GetChild(1), d);
  // Four children have the indices 0 to 3, so 4 gives null.
  EXPECT_EQ(p->GetChild(4), nullptr);
}

TEST_F(ObjectTest, FindPicksActiveObjectsOnly) {
  GameObject* hiddenParent = Make("HiddenParent");
  // This target is active itself, but its parent will not be, and that is enough to hide it from
  // Find.
  Make("Target", hiddenParent)->SetLayer(1);
  hiddenParent->SetActive(false);
  GameObject* off = Make("Target");
  off->SetActive(false);
  GameObject* on = Make("Target", Make("Holder"));
  // Of the three objects with this name, just this one is active all the way up to the root.
  EXPECT_EQ(GameObject::Find("Target"), on);
  on->SetActive(false);
  EXPECT_EQ(GameObject::Find("Target"), nullptr);
  off->SetActive(true);
  EXPECT_EQ(GameObject::Find("Target"), off);
  GameObject::Destroy(off);
  // No frame has run since Destroy: a destroyed object is out of reach of Find at once.
  EXPECT_EQ(GameObject::Find("Target"), nullptr);
  EXPECT_EQ(GameObject::Find("Missing"), nullptr);
}

TEST_F(ObjectTest, FindChildWalksPathsAndDescendants) {
  GameObject* panel = Make("Panel");
  GameObject* body = Make("Body", panel);
  GameObject* close = Make("CloseBtn", body);
  EXPECT_EQ(panel->FindChild("Body/CloseBtn"), close);
  EXPECT_EQ(panel->FindChild("Body"), body);
  // A name without a slash is looked up among the direct children only; FindDescendant is the call
  // that searches deeper.
  EXPECT_EQ(panel->FindChild("CloseBtn"), nullptr);
  EXPECT_EQ(panel->FindChild("Body/Nope"), nullptr);
  EXPECT_EQ(panel->FindDescendant("CloseBtn"), close);
  body->SetActive(false);  // inactive children are still found by path
  EXPECT_EQ(panel->FindChild("Body/CloseBtn"), close);
}

// ---- rectangle layout ----

struct LayoutCase {
  // Used as the last part of the test's name, so it must be made of letters, digits or underscores
  // and differ from case to case.
  const char* name;
  // The position is the pivot's offset from its anchor point. The size is the span between the
  // anchors plus sizeDelta, so equal anchors make sizeDelta the whole size.
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Vector2 expectPivotWorld, expectSize;
};

class RectLayoutTest : public zqtest::EngineFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Parent: 400 x 200 centred on the screen, so its corners are (-200,-100) and (200,100).
TEST_P(RectLayoutTest, PlacesThePivotAndSize) {
  const LayoutCase& c = GetParam();
  GameObject* parent = Make("Parent");
  parent->rect().sizeDelta = {400, 200};
  GameObject* child = Make("Child", parent);
  auto& r = child->rect();
  r.anchorMin = c.anchorMin;
  r.anchorMax = c.anchorMax;
  r.pivot = c.pivot;
  r.anchoredPosition = c.position;
  r.sizeDelta = c.sizeDelta;
  Vector2 world = child->WorldPosition();
  EXPECT_NEAR(world.x, c.expectPivotWorld.x, 1e-3);
  EXPECT_NEAR(world.y, c.expectPivotWorld.y, 1e-3);
  EXPECT_NEAR(child->Size().x, c.expectSize.x, 1e-3);
  EXPECT_NEAR(child->Size().y, c.expectSize.y, 1e-3);
  // The rectangle sits around the pivot as the pivot says.
  engine::Rect local = child->LocalRect();
  // LocalRect starts at the lower left corner, measured from the pivot: 100 x 50 with a centred
  // pivot starts at (-50, -25).
  EXPECT_NEAR(local.x, -c.expectSize.x * c.pivot.x, 1e-3);
  EXPECT_NEAR(local.y, -c.expectSize.y * c.pivot.y, 1e-3);
}

// In "topLeft" the anchor is the parent's corner (-200, 100), and the offset (5, -5) gives (-195,
// 95). In "bandAcrossBottom" the anchors span 400 x 0, so a sizeDelta of (0, 60) makes 400 x 60,
// and the pivot stands 8 above the lower edge at -92. In "stretchInset" the negative sizeDelta
// shrinks the full span: 400 - 20 and 200 - 10.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
        LayoutCase{"topLeft", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 50}, {-195, 95}, {50, 50}},
        LayoutCase{"bottomRight", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {30, 30}, {190, -90}, {30, 30}},
        LayoutCase{"stretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {380, 190}},
        LayoutCase{"stretchPivotCorner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100}, {400, 200}},
        LayoutCase{"bandAcrossBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {0, 60}, {0, -92}, {400, 60}},
        LayoutCase{"columnOnRight", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {80, -40}, {200, 0}, {80, 160}},
        LayoutCase{"pivotOffCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {0, 0}, {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectTest, RootObjectsLayOutOnTheReferenceScreen) {
  GameObject* full = Make("Full");
  full->rect().Stretch();
  EXPECT_EQ(full->Size(), (Vector2{1080, 1920}));
  GameObject* corner = Make("Corner");
  corner->rect().anchorMin = corner->rect().anchorMax = corner->rect().pivot = {0, 1};
  // The origin is the middle of the 1080 x 1920 screen, so its top left corner is half of each
  // away: (-540, 960).
  EXPECT_EQ(corner->WorldPosition(), (Vector2{-540, 960}));
}

TEST_F(ObjectTest, NestedTransformsComposeScaleAndRotation) {
  GameObject* parent = Make("Parent");
  parent->rect().anchoredPosition = {100, 0};
  parent->rect().localScale = {2, 2, 1};
  parent->rect().localRotationZ = 90;
  GameObject* child = Make("Child", parent);
  child->rect().anchoredPosition = {10, 0};
  Vector2 w = child->WorldPosition();
  // The child's (10, 0) is doubled to (20, 0), turned by 90 degrees to (0, 20), then moved by the
  // parent's (100, 0) to (100, 20).
  EXPECT_NEAR(w.x, 100, 1e-3);
  EXPECT_NEAR(w.y, 20, 1e-3);

  // Has to undo the parent's shift, rotation and scale to find the local position that gives this
  // world point.
  child->SetWorldPosition({50, -30});
  w = child->WorldPosition();
  EXPECT_NEAR(w.x, 50, 1e-3);
  EXPECT_NEAR(w.y, -30, 1e-3);
  // A 100 x 100 child scaled by two covers 200 x 200 of the world around its pivot.
  EXPECT_TRUE(child->ContainsWorldPoint({50 + 99, -30 + 99}));
  // The half width is 50 x 2 = 100, so 99 from the pivot is inside and 101 is outside. A quarter
  // turn leaves a square covering the same area.
  EXPECT_FALSE(child->ContainsWorldPoint({50 + 101, -30}));
}

}  // namespace
