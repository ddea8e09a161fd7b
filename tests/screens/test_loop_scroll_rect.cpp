// The recycling list: how many rows it keeps, where a jump puts the content, and that rows
// scrolled out come back with the right data index.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/UiBuild.h"
#include "screens/LoopScrollRect.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector2;
using namespace engine::UiBuild;

namespace {

class IndexRow : public LoopScrollRectItem {
 public:
  int index = -1;
  int refreshes = 0;
  void RefreshItem(int Idx) override {
    index = Idx;
    ++refreshes;
  }
};

IndexRow* MakeRow(GameObject* parent, float height) {
  return Node("Row", parent, {0, 0}, {600, height})->AddComponent<IndexRow>();
}

class LoopScrollRectTest : public zqtest::EngineFixture {
 protected:
  // A view `viewHeight` high of rows `rowHeight` high with `spacing` between them.
  LoopScrollRect* MakeList(float viewHeight, float rowHeight, float spacing, ShowPlaceType place = ShowPlaceType::Top) {
    GameObject* view = Node("View", Root(), {0, 0}, {700, viewHeight});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* content = Node("Content", view, {0, 0}, {700, 0});
    content->rect().anchorMin = content->rect().anchorMax = content->rect().pivot = {0.5f, 1};
    scroll->content = content;
    auto* list = view->AddComponent<LoopScrollRect>();
    list->ScrollRect = scroll;
    list->Spacing = spacing;
    list->CurShowPlace = place;
    list->ItemCell = MakeRow(content, rowHeight);
    list->MakeItem = [rowHeight](GameObject* parent) { return MakeRow(parent, rowHeight); };
    list->Awake();
    return list;
  }
  static float ContentY(LoopScrollRect* list) { return list->ScrollRect->content->rect().anchoredPosition.y; }
  static std::vector<int> ShownIndices(LoopScrollRect* list) {
    std::vector<int> shown;
    for (LoopScrollRectItem* item : list->VisualItems) shown.push_back(static_cast<IndexRow*>(item)->index);
    return shown;
  }
  // Every shown row stands where its data index belongs.
  static void ExpectRowsInPlace(LoopScrollRect* list) {
    for (LoopScrollRectItem* item : list->VisualItems) {
      const int i = static_cast<IndexRow*>(item)->index;
      EXPECT_FLOAT_EQ(item->rect().anchoredPosition.y, -(list->LineHeight() * i + list->Top)) << "row " << i;
      EXPECT_TRUE(item->gameObject()->activeSelf());
    }
  }
};

TEST_F(LoopScrollRectTest, KeepsTheRowsThatFitPlusOne) {
  LoopScrollRect* list = MakeList(1000, 90, 10);
  list->RefreshScrollView(0, 100);
  EXPECT_EQ(list->VisualNums, 11);
  EXPECT_EQ(list->RowCount(), 11);
  EXPECT_EQ(ShownIndices(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ExpectRowsInPlace(list);
  // Binding again reuses the same rows.
  list->RefreshScrollView(5, 40);
  EXPECT_EQ(list->RowCount(), 11);
}

TEST_F(LoopScrollRectTest, AnEmptyOrOutOfRangeBindingChangesNothing) {
  LoopScrollRect* list = MakeList(1000, 90, 10);
  struct Case {
    int index, count;
  };
  for (const Case c : {Case{0, 0}, Case{-1, 5}, Case{5, 5}, Case{0, -1}}) {
    SCOPED_TRACE(testing::Message() << c.index << ", " << c.count);
    list->RefreshScrollView(c.index, c.count);
    EXPECT_EQ(list->DataCount, 0);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_FALSE(list->IsMoveToAning);
    EXPECT_FLOAT_EQ(list->ScrollRect->content->rect().sizeDelta.y, 0);
  }
}

TEST_F(LoopScrollRectTest, JumpTargetsAtTheTopCentredAndClampedAtTheEnd) {
  struct Case {
    ShowPlaceType place;
    int count, index;
    int topRow;  // the row the jump puts at the top of the view
  };
  const Case cases[] = {
      {ShowPlaceType::Top, 100, 20, 20},
      {ShowPlaceType::Center, 100, 20, 16},  // 20 - 11 / 2 + 1
      {ShowPlaceType::Center, 100, 3, 0},    // never above the first row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.index);
    LoopScrollRect* list = MakeList(1000, 90, 10, c.place);
    list->RefreshScrollView(c.index, c.count);
    EXPECT_FLOAT_EQ(ContentY(list), 100.0f * c.topRow);
    EXPECT_EQ(list->StartIndex, c.topRow);
    EXPECT_EQ(ShownIndices(list).front(), c.topRow);
    ExpectRowsInPlace(list);
  }
  // Near the end the last rows fill the view: content 50 * 100 - 10 high, view 1000.
  LoopScrollRect* list = MakeList(1000, 90, 10);
  list->RefreshScrollView(48, 50);
  EXPECT_FLOAT_EQ(ContentY(list), 4990.0f - 1000.0f);
  EXPECT_EQ(list->GetItemAnchoredPositionByIndex(49).y, 3990.0f);
  EXPECT_EQ(list->GetItemAnchoredPositionByIndex(50), Vector2(0, 0));
  // The jump shows one row fewer than it keeps; the last one joins on the next followed frame.
  EXPECT_EQ(ShownIndices(list).back(), 48);
  Step(2);
  EXPECT_EQ(ShownIndices(list).back(), 49);
  ExpectRowsInPlace(list);
}

TEST_F(LoopScrollRectTest, ScrollingThroughALongListRecyclesRowsWithTheirNewIndex) {
  LoopScrollRect* list = MakeList(1000, 90, 10);
  list->RefreshScrollView(0, 500);
  Step();  // the binding frame ends
  ASSERT_TRUE(list->IsData);
  std::set<int> seen;
  // Down to the end and back, 37 units a frame (the list moves one row a frame at most).
  const float end = 500 * 100 - 10 - 1000;
  for (float y = 0; y <= end; y += 37) {
    list->ScrollRect->content->rect().anchoredPosition.y = y;
    Step();
    for (int i : ShownIndices(list)) seen.insert(i);
    ASSERT_LE(list->RowCount(), 11);
  }
  EXPECT_EQ(seen.size(), 500u);
  for (float y = end; y >= 0; y -= 37) {
    list->ScrollRect->content->rect().anchoredPosition.y = y;
    Step();
  }
  list->ScrollRect->content->rect().anchoredPosition.y = 0;
  Step(3);
  EXPECT_EQ(list->StartIndex, 0);
  EXPECT_EQ(ShownIndices(list).front(), 0);
  ExpectRowsInPlace(list);
  std::vector<IndexRow*> rows;
  list->gameObject()->GetComponentsInChildren(rows, /*includeInactive=*/true);
  EXPECT_EQ(rows.size(), 11u);
}

TEST_F(LoopScrollRectTest, GlideMovesOverTheDelayThenFollowsAgain) {
  LoopScrollRect* list = MakeList(1000, 90, 10);
  list->RefreshScrollView(0, 100);
  Step();
  list->MoveToItemByIndex(30, 0.5f);
  EXPECT_FALSE(list->ScrollRect->inputEnabled);
  Step(15);
  EXPECT_GT(ContentY(list), 0);
  EXPECT_LT(ContentY(list), 3000);
  Step(20);
  EXPECT_FLOAT_EQ(ContentY(list), 3000);
  EXPECT_FALSE(list->IsMoveToAning);
  EXPECT_TRUE(list->ScrollRect->inputEnabled);
  EXPECT_EQ(ShownIndices(list).front(), 30);
  ExpectRowsInPlace(list);
  // A delay of 0 jumps at once.
  list->MoveToItemByIndex(5, 0);
  EXPECT_FLOAT_EQ(ContentY(list), 500);
}

TEST_F(LoopScrollRectTest, PopWithNoIdleRowGivesNone) {
  LoopScrollRect* list = MakeList(1000, 90, 10);
  EXPECT_EQ(list->PopItem(), nullptr);
}

}  // namespace
