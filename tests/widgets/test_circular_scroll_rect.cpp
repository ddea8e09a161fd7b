/*
 * Tests a scrolling list that gives objects just to the entries near its view and recycles them
 * through a pool. MakeList wires up a viewport, content and template cell, sets the list's fields
 * and then calls Init; each test goes on with ShowList. The prefab callback counts the objects
 * made and the fill callback records each object with its index, which lets tests tell a reused
 * object from a new one. Positions follow Unity's convention: entries further down have a more
 * negative y, and scrolling down raises the content's y.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ScrollRect.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"
#include "widgets/CircularScrollRect.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class CircularScrollRectTest : public zqtest::EngineFixture {
 protected:
  // A view of `view` with a template of `cell`, `row` cells per line.
  CircularScrollRect* MakeList(Vector2 view, Vector2 cell, float spacing, int row = 1,
                               e_Direction direction = e_Direction::Vertical) {
    GameObject* viewport = engine::UiBuild::Node("List", Root(), {0, 0}, view);
    GameObject* content = engine::UiBuild::Node("Content", viewport, {0, 0}, view);
    GameObject* cellTemplate = engine::UiBuild::Node("Cell", viewport, {0, 0}, cell);
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->vertical = direction == e_Direction::Vertical;
    // Exactly one axis is on, matching the direction given to the list.
    scroll->horizontal = !scroll->vertical;
    auto* list = viewport->AddComponent<CircularScrollRect>();
    list->m_CellGameObject = cellTemplate;
    list->m_CellPrefab = [this](GameObject* parent) {
      ++made;
      return GameObject::Create("Copy", parent);
    };
    list->m_Spacing = spacing;
    list->m_Row = row;
    list->m_Direction = direction;
    list->Init([this](GameObject* obj, int index) { filled.push_back({obj, index}); });
    return list;
  }
  // Counts the entries that own an object at the moment; entries out of view keep their position
  // but hold null.
  static int Holding(const CircularScrollRect& list) {
    int n = 0;
    for (const CellInfo& c : list.CellInfos()) n += c.obj != nullptr;
    return n;
  }
  static void ScrollTo(CircularScrollRect& list, float y) {
    list.Scroll()->SetContentPosition({0, y});
  }

  int made = 0;
  std::vector<std::pair<GameObject*, int>> filled;
};

// Rows repeat every 90 + 10 = 100 units. At the start the tops from 0 to -1000 count as in view,
// edge included, which gives rows 0 to 10.
TEST_F(CircularScrollRectTest, AViewOf1000WithRowsOf90AndSpacing10KeepsElevenRows) {
  CircularScrollRect* list = MakeList({600, 1000}, {600, 90}, 10);
  list->ShowList(100, 0);
  EXPECT_EQ(Holding(*list), 11);
  EXPECT_EQ(made, 11);
  EXPECT_EQ(list->MinIndex(), 0);
  EXPECT_EQ(list->MaxIndex(), 10);
  EXPECT_EQ(list->CellInfos()[3].pos.y, -300);
  EXPECT_EQ(list->CellInfos()[3].obj->name(), "3");
  EXPECT_EQ(filled.size(), 11u);

  // Scrolling moves objects between entries and the pool; none is made.
  for (float y = 0; y <= 5000; y += 37) ScrollTo(*list, y);
  EXPECT_EQ(made, 11);  // the 1090 units that count as in view never span a twelfth row
  EXPECT_LE(Holding(*list), 11);
  // An entry whose top is more than a cell above the view is recycled; one below the view has none.
  ScrollTo(*list, 1000);
  EXPECT_EQ(list->CellInfos()[8].obj, nullptr);  // top at 1000 - 800 = 200 above
  // Its top is at 1000 - 1000 = 0, exactly at the upper edge of the view.
  EXPECT_NE(list->CellInfos()[10].obj, nullptr);
  EXPECT_EQ(list->CellInfos()[21].obj, nullptr);  // top at 1000 - 2100 = -1100
}

TEST_F(CircularScrollRectTest, ShowingNothingOrANegativeCountChangesNothing) {
  CircularScrollRect* list = MakeList({600, 1000}, {600, 90}, 10);
  list->ShowList(0, 0);
  list->ShowList(-3, 0);
  // MaxCount still has its value from before the first successful ShowList, so both calls returned
  // without setting up a list.
  EXPECT_EQ(list->MaxCount(), -1);
  EXPECT_TRUE(list->CellInfos().empty());
}

TEST_F(CircularScrollRectTest, AShorterListRecyclesTheSurplusAndALongerOneAddsAfterTheOld) {
  CircularScrollRect* list = MakeList({600, 1000}, {600, 90}, 10);
  list->ShowList(5, 0);
  GameObject* second = list->CellInfos()[1].obj;
  list->ShowList(3, 0);
  EXPECT_EQ(list->CellInfos().size(), 3u);
  EXPECT_EQ(list->CellInfos()[1].obj, second);
  // Going from five entries to three sends two objects to the pool. Going to eight then needs
  // five: two pooled and three new, so 5 + 3 = 8 are made in all.
  EXPECT_EQ(list->PoolCount(), 2);
  list->ShowList(8, 0);
  EXPECT_EQ(list->CellInfos()[1].obj, second);
  EXPECT_EQ(Holding(*list), 8);
  EXPECT_EQ(made, 8);  // two of the five new entries came from the pool
}

TEST_F(CircularScrollRectTest, ShowingAtAnIndexScrollsToItWithoutPassingTheEnd) {
  CircularScrollRect* vertical = MakeList({600, 1000}, {600, 90}, 10);
  // Entry 5 would have its own top at 500, and the list stops one line of 100 earlier, at 400.
  vertical->ShowList(30, 5);
  // The line before the entry's line is at the top edge.
  EXPECT_FLOAT_EQ(vertical->Scroll()->content->rect().anchoredPosition.y, 400);
  // Entry 29 would ask for 2800, but 30 lines are 3000 long and the view takes 1000, so 2000 is
  // the furthest.
  vertical->ShowList(30, 29);
  EXPECT_FLOAT_EQ(vertical->Scroll()->content->rect().anchoredPosition.y, 2000);  // 3000 - 1000

  CircularScrollRect* horizontal = MakeList({1000, 300}, {90, 300}, 10, 1, e_Direction::Horizontal);
  horizontal->ShowList(30, 5);
  // Sideways the content moves towards negative x, and the entry itself is at the edge, without
  // the extra line shown before it in the vertical list: 5 * 100 = 500.
  EXPECT_FLOAT_EQ(horizontal->Scroll()->content->rect().anchoredPosition.x, -500);
  horizontal->ShowList(30, 29);
  EXPECT_FLOAT_EQ(horizontal->Scroll()->content->rect().anchoredPosition.x, -2000);
}

TEST_F(CircularScrollRectTest, AGridPlacesCellsAcrossThenDown) {
  CircularScrollRect* grid = MakeList({900, 1000}, {280, 400}, 30, 3);
  grid->ShowList(7, 0);
  const auto& c = grid->CellInfos();
  EXPECT_EQ(c[2].pos.x, 620);
  EXPECT_EQ(c[2].pos.y, 0);
  EXPECT_EQ(c[4].pos.x, 310);
  EXPECT_EQ(c[4].pos.y, -430);
  EXPECT_FLOAT_EQ(grid->Scroll()->content->Size().y, 3 * 430);
}

TEST_F(CircularScrollRectTest, UpdateCellCountsFromOne) {
  CircularScrollRect* list = MakeList({600, 1000}, {600, 90}, 10);
  list->ShowList(4, 0);
  filled.clear();
  // The argument counts from one while the fill callback gets an index from zero. With four
  // entries 1 to 4 are valid, so 0 and 5 are ignored.
  list->UpdateCell(1);
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_EQ(filled[0].second, 0);
  list->UpdateCell(0);
  list->UpdateCell(5);
  EXPECT_EQ(filled.size(), 1u);
  list->UpdateList();
  // One fill from UpdateCell plus four from refreshing the whole list.
  EXPECT_EQ(filled.size(), 5u);
}

TEST_F(CircularScrollRectTest, AnAnimatedMoveEndsExactlyAtItsEntry) {
  CircularScrollRect* list = MakeList({600, 1000}, {600, 90}, 10);
  list->ShowList(50, 0);
  // The goal is one line before entry 21, (21 - 1) * 100 = 2000, as with a vertical ShowList. The
  // list is 5000 long, so the end does not limit it.
  list->TweenMoveToPos(21, 0.5f);
  StepSeconds(0.25);
  const float midway = list->Scroll()->content->rect().anchoredPosition.y;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 2000);
  // The scroll component is off during the move and must be on again afterwards, or the user could
  // no longer drag the list.
  EXPECT_FALSE(list->Scroll()->enabled());
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(list->Scroll()->content->rect().anchoredPosition.y, 2000);
  EXPECT_TRUE(list->Scroll()->enabled());
  EXPECT_NE(list->CellInfos()[21].obj, nullptr);
  EXPECT_EQ(list->CellInfos()[0].obj, nullptr);
}

}  // namespace
