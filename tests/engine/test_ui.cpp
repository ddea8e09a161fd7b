/*
 * Drives the UI through simulated pointer input and checks which object responds. The fixture
 * builds overlapping buttons whose listeners raise counters in the running test, so a tap shows
 * both who took the click and who did not. Later tests leave buttons aside and cast at colliders
 * by layer, repeating casts after changes to the scene so that a stale remembered result would
 * show. The last one checks how a slider sizes its fill and reports its value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::SortingLayer;
using engine::Vector2;
using namespace engine::UiBuild;

namespace {

// Takes drags for its subtree, as a scroll view does.
class DragArea : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // Only totals are kept, so a test can tell how many callbacks came but not in what order.
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
  void OnDrag(engine::PointerEventData&) override { ++drags; }
  void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

class UiTest : public zqtest::EngineFixture {
 protected:
  // A 200 x 100 button centred at `at` that counts its clicks.
  Button* CountingButton(const std::string& name, GameObject* parent, Vector2 at, int* clicks) {
    Button* b = MakeButton(name, parent, name, at, {200, 100}, engine::Color::White(), engine::Color::Black());
    // The listener keeps the pointer, so the int must outlive the last click on the button. The
    // tests pass locals and click only while these are in scope.
    b->AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Each call adds a new canvas under the root, so the order of calls is also the sibling order,
  // which decides between canvases of equal layer and order.
  GameObject* CanvasOn(SortingLayer layer, int order = 0) {
    GameObject* c = Fill("Canvas", Root());
    auto* canvas = c->AddComponent<Canvas>();
    canvas->sortingLayer = layer;
    canvas->sortingOrder = order;
    return c;
  }
};

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheButton) {
  int clicks = 0;
  Button* b = CountingButton("Ok", Root(), {0, 0}, &clicks);
  // The button spans -100 to 100 across and -50 to 50 up, so the first point is inside and the
  // second well outside.
  Vector2 on{10, 10}, off{0, 400};

  Press(on);
  EXPECT_LT(b->rect().localScale.x, 1.0f);  // pressed look
  Release(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(b->rect().localScale.x, 1.0f);

  // Releasing elsewhere gives no click, yet the button must still return to full size.
  Press(on);
  MoveTo(off);
  Release(off);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(b->rect().localScale.x, 1.0f);

  // The reverse case: a release on the button does not count when the press began elsewhere.
  Press(off);
  MoveTo(on);
  Release(on);
  EXPECT_EQ(clicks, 1);

  // Press and release inside one frame still counts.
  WithInput([on] {
    // Both events arrive before the frame handles input, so checking only whether the pointer is
    // down at that moment would miss the tap.
    engine::Input::InjectPointerDown(on);
    engine::Input::InjectPointerUp(on);
  });
  EXPECT_EQ(clicks, 2);

  b->interactable = false;
  Tap(on);
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, DragPastTheThresholdCancelsTheClick) {
  // The threshold is set here because the distances below depend on it: 15 stays under 20, 25 goes
  // past it.
  engine::EventSystem::SetPixelDragThreshold(20);
  GameObject* list = Fill("List", Root());
  // The handler sits on the list, not on the button, so the drag has to find its way from the
  // pressed item up to a parent.
  auto* drag = list->AddComponent<DragArea>();
  int clicks = 0;
  CountingButton("Item", list, {0, 0}, &clicks);

  // Under the threshold it stays a click.
  Press({0, 0});
  MoveTo({15, 0});
  Release({15, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drag->begins, 0);

  // Past it the press becomes a drag of the list, even when released back on the item.
  Press({0, 0});
  MoveTo({25, 0});
  MoveTo({0, 0});
  Release({0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drag->begins, 1);
  // The move that crosses the threshold gives both the begin and the first drag; the move back to
  // the start gives the second.
  EXPECT_EQ(drag->drags, 2);
  EXPECT_EQ(drag->ends, 1);
}

// One pair of canvases and the expected winner. First and second refer to the order of creation,
// which matters only when layer and order are both equal.
struct SortCase {
  const char* name;
  SortingLayer firstLayer;
  int firstOrder;
  SortingLayer secondLayer;
  int secondOrder;
  bool firstWins;
};

class CanvasSortTest : public UiTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(CanvasSortTest, TopCanvasTakesTheClick) {
  const SortCase& c = GetParam();
  int first = 0, second = 0;
  // Both buttons cover the same area, so nothing but the sorting of their canvases can decide the
  // click.
  CountingButton("First", CanvasOn(c.firstLayer, c.firstOrder), {0, 0}, &first);
  CountingButton("Second", CanvasOn(c.secondLayer, c.secondOrder), {0, 0}, &second);
  Tap({0, 0});
  // Both counters are checked, so a click that reached the two buttons at once would fail as well.
  EXPECT_EQ(first, c.firstWins ? 1 : 0);
  EXPECT_EQ(second, c.firstWins ? 0 : 1);
  EXPECT_EQ(engine::EventSystem::ObjectUnderPointer({0, 0})->name(), c.firstWins ? "First" : "Second");
}

// The layer is compared first, then the order within it, then creation. Dialog with order 0 beats
// UI with order 5, and Dialog with order 9 still loses to UpDialog with order 0.
INSTANTIATE_TEST_SUITE_P(
    Layers, CanvasSortTest,
    ::testing::Values(SortCase{"sameLayerLaterWins", SortingLayer::UI, 0, SortingLayer::UI, 0, false},
                      SortCase{"higherLayerWinsThoughEarlier", SortingLayer::Dialog, 0, SortingLayer::UI, 5, true},
                      SortCase{"higherOrderWins", SortingLayer::UI, 2, SortingLayer::UI, 1, true},
                      SortCase{"upDialogOverDialog", SortingLayer::Dialog, 9, SortingLayer::UpDialog, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, LaterSiblingsAreHitFirst) {
  int back = 0, front = 0;
  GameObject* canvas = CanvasOn(SortingLayer::UI);
  Button* backButton = CountingButton("Back", canvas, {0, 0}, &back);
  CountingButton("Front", canvas, {0, 0}, &front);
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  // Moving the button to the end puts it on top, and the next tap must already follow the new
  // order.
  backButton->gameObject()->SetAsLastSibling();
  Tap({0, 0});
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, CanvasGroupGatesInput) {
  int back = 0, front = 0;
  CountingButton("Back", CanvasOn(SortingLayer::UI), {0, 0}, &back);
  GameObject* panel = CanvasOn(SortingLayer::Dialog);
  // The group sits on the panel while the button is its child, so its flags have to reach down the
  // tree.
  auto* group = panel->AddComponent<CanvasGroup>();
  CountingButton("Front", panel, {0, 0}, &front);

  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);

  // Not interactable: the panel still covers what is behind it.
  group->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);

  // Not blocking: the pointer passes through to the button behind.
  group->interactable = true;
  // With interactable switched on again, this flag alone explains why the next tap goes to the
  // button behind.
  group->blocksRaycasts = false;
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(engine::EventSystem::ObjectUnderPointer({0, 0})->name(), "Back");
}

TEST_F(UiTest, NonBlockingGroupCoversNestedCanvases) {
  int back = 0, front = 0;
  CountingButton("Back", CanvasOn(SortingLayer::UI), {0, 0}, &back);
  GameObject* panel = Fill("Panel", Root());
  // The panel has no canvas of its own. The flag must still hold for the canvas nested in it,
  // which would otherwise win the tap by its higher layer.
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  // The panel's content sits on its own canvas, sorted above the back button.
  GameObject* content = Fill("Content", panel);
  content->AddComponent<Canvas>()->sortingLayer = SortingLayer::Dialog;
  CountingButton("Front", content, {0, 0}, &front);

  Tap({0, 0});
  EXPECT_EQ(front, 0);
  EXPECT_EQ(back, 1);
}

// A canvas within a canvas within a canvas (the toast inside the panel manager's canvas) is
// sorted, hit and drawn as its own batch, above what its parents hold.
TEST_F(UiTest, ACanvasTwoLevelsDownIsABatchOfItsOwn) {
  int back = 0, front = 0;
  GameObject* outer = CanvasOn(SortingLayer::Dialog);
  CountingButton("Back", outer, {0, 0}, &back);
  GameObject* middle = Fill("Middle", outer);
  // Shares the outer layer and holds no button itself; it is here only to put a level between the
  // outer and the inner canvas.
  middle->AddComponent<Canvas>()->sortingLayer = SortingLayer::Dialog;
  GameObject* inner = Fill("Inner", middle);
  inner->AddComponent<Canvas>()->sortingLayer = SortingLayer::UpDialog;
  CountingButton("Front", inner, {0, 0}, &front);
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(engine::EventSystem::ObjectUnderPointer({0, 0})->name(), "Front");
}

TEST_F(UiTest, InactiveOrInvisibleTargetsTakeNoHits) {
  int clicks = 0;
  Button* b = CountingButton("Ok", Root(), {0, 0}, &clicks);
  b->gameObject()->SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(engine::EventSystem::ObjectUnderPointer({0, 0}), nullptr);
  // Active again, so the second tap can fail only because of the image's raycast flag.
  b->gameObject()->SetActive(true);
  b->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;  // only the hit area
  Tap({0, 0});
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, RaycastFindsCollidersOnTheNamedLayerOnly) {
  int cellLayer = engine::Layers::NameToLayer("LetterCell");
  // Asking again must give the same number, since objects and casts are matched by it.
  EXPECT_EQ(engine::Layers::NameToLayer("LetterCell"), cellLayer);
  EXPECT_EQ(engine::Layers::LayerToName(cellLayer), "LetterCell");
  EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);

  GameObject* board = Node("Board", Root(), {0, 0}, {400, 400});
  // Covers x from 50 to 150 and y from -50 to 50; the cover made below spans -50 to 250 across and
  // hides it fully.
  GameObject* cell = Node("Cell", board, {100, 0}, {100, 100});
  cell->SetLayer(cellLayer);
  cell->AddComponent<engine::Collider>();
  GameObject* cover = Node("Cover", Root(), {100, 0}, {300, 300});
  cover->AddComponent<engine::Collider>();  // Default layer, on top

  // Colliders on other layers do not block the cast: the cell is found through the cover lying on
  // top of it.
  EXPECT_EQ(engine::Physics::Raycast({120, 20}, cellLayer), cell);
  EXPECT_EQ(engine::Physics::Raycast({120, 20}, 0), cover);
  EXPECT_EQ(engine::Physics::Raycast({-100, 0}, cellLayer), nullptr);

  // The hit shape can be smaller than the rectangle.
  cell->GetComponent<engine::Collider>()->hitScale = 0.5f;
  // At half scale the hit area is 50 wide and spans 75 to 125, so 140 now misses although it is
  // still inside the rectangle, while 120 hits.
  EXPECT_EQ(engine::Physics::Raycast({140, 0}, cellLayer), nullptr);
  EXPECT_EQ(engine::Physics::Raycast({120, 0}, cellLayer), cell);

  // The cell itself stays switched on; it drops out because its parent is inactive.
  board->SetActive(false);
  EXPECT_EQ(engine::Physics::Raycast({100, 0}, cellLayer), nullptr);
}

// A cast skips the subtrees without the layer it looks for: what it remembered of them must follow
// objects made, moved and given another layer after an earlier cast.
TEST_F(UiTest, RaycastSeesCellsMadeMovedOrRelayeredAfterAnEarlierCast) {
  const int cellLayer = engine::Layers::NameToLayer("LetterCell");
  GameObject* board = Node("Board", Root(), {0, 0}, {400, 400});
  GameObject* side = Node("Side", Root(), {0, 0}, {400, 400});
  // Casts once while neither branch holds the layer, so that anything remembered about them is out
  // of date once a cell is added.
  EXPECT_EQ(engine::Physics::Raycast({0, 0}, cellLayer), nullptr);

  GameObject* made = Node("Made", board, {0, 0}, {100, 100});
  made->AddComponent<engine::Collider>();
  made->SetLayer(cellLayer);
  EXPECT_EQ(engine::Physics::Raycast({0, 0}, cellLayer), made) << "made after a cast";

  GameObject* late = Node("Late", side, {150, 0}, {100, 100});
  late->AddComponent<engine::Collider>();
  // This object spans 100 to 200, clear of the other one, so the miss comes from its layer alone.
  EXPECT_EQ(engine::Physics::Raycast({150, 0}, cellLayer), nullptr);
  late->SetLayer(cellLayer);
  EXPECT_EQ(engine::Physics::Raycast({150, 0}, cellLayer), late) << "given the layer after a cast";

  // Both parents have the same place and size, so the object stays under the point and only the
  // branch that holds it changes.
  made->SetParent(side);
  EXPECT_EQ(engine::Physics::Raycast({0, 0}, cellLayer), made) << "moved to another parent";
  made->SetLayer(0);
  EXPECT_EQ(engine::Physics::Raycast({0, 0}, cellLayer), nullptr) << "taken off the layer";
}

// A finger held still casts at the same point every frame: each change between two such casts
// (to any rectangle on the way down, a hit scale, a collider, the order of siblings) shows.
TEST_F(UiTest, ACastRepeatedAtOnePointFollowsEveryChangeBetween) {
  const int cellLayer = engine::Layers::NameToLayer("LetterCell");
  GameObject* board = Node("Board", Root(), {0, 0}, {400, 400});
  GameObject* row = Node("Row", board, {0, 0}, {400, 100});
  // Each cell lands on the same spot in the row, so a second one lies fully over the first.
  auto cell = [&](const char* name) {
    GameObject* c = Node(name, row, {0, 0}, {100, 100});
    c->SetLayer(cellLayer);
    c->AddComponent<engine::Collider>();
    return c;
  };
  GameObject* a = cell("A");
  // Stays null until the change that creates it, so in the table that change has to come before
  // the one that reorders it.
  GameObject* b = nullptr;
  struct Case {
    const char* change;
    const char* hit;  // null: none
  };
  // Changes are picked by their text, and a text that matches nothing leaves the scene as it is,
  // which is what the first case uses.
  auto apply = [&](const std::string& change) {
    // Moves the cell to 250 to 350 across without touching the cell or its row, so the cast has to
    // notice a change two levels up.
    if (change == "board away") board->rect().anchoredPosition.x = 300;
    if (change == "board back") board->rect().anchoredPosition.x = 0;
    if (change == "row shrinks") row->rect().localScale = {0.2f, 0.2f, 1};  // A shrinks to 20 wide
    if (change == "row back") row->rect().localScale = {1, 1, 1};
    if (change == "a's hit scale") a->GetComponent<engine::Collider>()->hitScale = 0.1f;
    if (change == "a's hit scale back") a->GetComponent<engine::Collider>()->hitScale = 1;
    if (change == "a off") a->GetComponent<engine::Collider>()->SetEnabled(false);
    if (change == "a on") a->GetComponent<engine::Collider>()->SetEnabled(true);
    if (change == "b over a") b = cell("B");
    if (change == "b under a") b->SetAsFirstSibling();
    if (change == "a's size") a->rect().sizeDelta = {10, 10};
  };
  // The cases build on each other: each starts from the scene the one before left, hence the steps
  // that undo a change. By the last one B lies under A, so shrinking A to 10 wide uncovers B.
  const Case cases[] = {
      {"none", "A"},       {"board away", nullptr},  {"board back", "A"},   {"row shrinks", nullptr},
      {"row back", "A"},   {"a's hit scale", nullptr}, {"a's hit scale back", "A"}, {"a off", nullptr},
      {"a on", "A"},       {"b over a", "B"},        {"b under a", "A"},    {"a's size", "B"},
  };
  for (const Case& c : cases) {
    apply(c.change);
    for (int cast = 0; cast < 2; ++cast) {  // afresh, then as remembered
      // The point lies inside a full cell, which reaches 50 from its centre, but outside one
      // shrunk to reach 10 or 5.
      GameObject* hit = engine::Physics::Raycast({15, 15}, cellLayer);
      EXPECT_EQ(hit ? hit->name() : "none", c.hit ? c.hit : "none") << "after " << c.change;
    }
  }
}

TEST_F(UiTest, SliderStretchesItsFill) {
  GameObject* bar = Node("Bar", Root(), {0, 0}, {400, 40});
  GameObject* fill = Node("Fill", bar);
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged = [&](float v) { seen.push_back(v); };
  slider->SetValue(0.25f);
  // A quarter of the bar's width of 400.
  EXPECT_NEAR(fill->Size().x, 100, 1e-3);
  // Out of range on purpose: the value is held at 1, and the callback reports 1, not 3.
  slider->SetValue(3);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_NEAR(fill->Size().x, 400, 1e-3);
  // The slider is already at 1, so this call must not raise the callback again; the list below
  // would show a third entry.
  slider->SetValue(1);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1}));
}

}  // namespace
