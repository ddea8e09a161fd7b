/*
 * Tests three scrolling variants: a list whose entries open to show tips, a list that snaps to
 * pages, and a scroll view that glides on after a drag. MakeList wires up the first two; the glide
 * test builds its own, because there the scroll component is itself the subject. Drags are made by
 * calling the handlers with hand-made event data and a planted velocity, so their speed and
 * distance are exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/UiBuild.h"
#include "support/EngineFixture.h"
#include "widgets/ExpandCircularScrollRect.h"
#include "widgets/PageViewCircularScrollRect.h"
#include "widgets/ScrollRectEx.h"

using engine::GameObject;
using engine::Vector2;

namespace {

class ScrollVariantsTest : public zqtest::EngineFixture {
 protected:
  // Leaves Init to the test, since the fill callbacks differ: the expanding list passes five
  // arguments, the page view two.
  template <typename List, typename Scroll = engine::ScrollRect>
  List* MakeList(Vector2 view, Vector2 cell, bool vertical) {
    GameObject* viewport = engine::UiBuild::Node("List", Root(), {0, 0}, view);
    engine::UiBuild::AddImage(viewport, engine::Color::Clear());
    GameObject* content = engine::UiBuild::Node("Content", viewport, {0, 0}, view);
    GameObject* cellTemplate = engine::UiBuild::Node("Cell", viewport, {0, 0}, cell);
    auto* scroll = viewport->AddComponent<Scroll>();
    scroll->content = content;
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    auto* list = viewport->AddComponent<List>();
    list->m_CellGameObject = cellTemplate;
    list->m_CellPrefab = [](GameObject* parent) { return GameObject::Create("Copy", parent); };
    list->m_Direction = vertical ? e_Direction::Vertical : e_Direction::Horizontal;
    return list;
  }
};

TEST_F(ScrollVariantsTest, AnOpenEntryPushesTheOnesAfterItDownByItsTips) {
  auto* list = MakeList<ExpandCircularScrollRect>({600, 1000}, {600, 100}, true);
  list->m_Spacing = 10;
  list->m_ExpandTipsHeight = 200;
  list->m_TipsSpacing = 20;
  struct Fill {
    int index;
    bool expanded, showAni;
  };
  std::vector<Fill> fills;
  list->Init([&](GameObject*, int index, bool, bool expanded, bool showAni) { fills.push_back({index, expanded, showAni}); });
  // Ten entries with entry 2 open from the start; entry 5 is the one that OnClickCell later
  // refuses to open.
  list->ShowList(10, 2, true, 5);
  EXPECT_TRUE(list->IsExpand());
  EXPECT_EQ(list->CurOpenIndex(), 2);
  // A gap of 10 comes before each entry, the first included, so entry 2 lies at 200 + 30 = 230.
  // Being the open one, it does not move itself.
  EXPECT_FLOAT_EQ(list->CellInfos()[2].pos.y, -(100 * 2 + 10 * 3));
  // The tips add their height of 200 and a spacing of 20 on both sides, less one ordinary gap of
  // 10. Entry 3 thus moves from 340 to 570.
  EXPECT_FLOAT_EQ(list->CellInfos()[3].pos.y, -(100 * 3 + 10 * 4 + 200 + 40 - 10));
  bool sawOpen = false;
  for (const Fill& f : fills) sawOpen |= f.index == 2 && f.expanded;
  EXPECT_TRUE(sawOpen);

  list->OnClickCell(5, true);  // the entry that never opens
  EXPECT_EQ(list->CurOpenIndex(), 2);
  // Cleared so that the fills checked below come from closing the entry.
  fills.clear();
  list->OnClickCell(2, false);  // closing the open one
  EXPECT_FALSE(list->IsExpand());
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(list->CellInfos()[3].pos.y, -(100 * 3 + 10 * 4));
  // pos is the place worked out for the entry, while the object slides there over time; after 0.4
  // s the two must agree.
  EXPECT_NEAR(list->CellInfos()[3].obj->rect().anchoredPosition.y, -(100 * 3 + 10 * 4), 0.01f);
  ASSERT_FALSE(fills.empty());
  EXPECT_TRUE(fills.back().showAni);
}

TEST_F(ScrollVariantsTest, APageViewSnapsToTheNextPageAfterAFlickAndBackAfterASlowDrag) {
  auto* pages = MakeList<PageViewCircularScrollRect>({800, 600}, {800, 600}, false);
  std::vector<int> reported;
  pages->Init([&](GameObject*, int index) { reported.push_back(index); });
  pages->ShowList(5, 0);
  EXPECT_EQ(pages->NowIndex(), 0);
  engine::PointerEventData e;
  pages->OnBeginDrag(e);
  pages->Scroll()->SetVelocity({-30, 0});  // slower than 50 units a second
  pages->OnEndDrag(e);
  EXPECT_EQ(pages->NowIndex(), 0);
  pages->OnBeginDrag(e);
  // Negative x moves the content left, towards the next page, and 900 is well above the limit of
  // 50.
  pages->Scroll()->SetVelocity({-900, 0});
  pages->OnEndDrag(e);
  EXPECT_EQ(pages->NowIndex(), 1);
  // Five pages have four steps between them, so page 1 is at 1/4 of the scroll range and page 4 at
  // 1.
  EXPECT_FLOAT_EQ(pages->TargetPos(), 0.25f);
  // Drops the planted velocity, which leaves the snap to bring the content to its page.
  pages->Scroll()->StopMovement();
  StepSeconds(2);
  EXPECT_NEAR(pages->Scroll()->normalizedPosition().x, 0.25f, 0.01f);
  pages->SetToPageIndex(4);
  EXPECT_FLOAT_EQ(pages->TargetPos(), 1);
  pages->SetToPageIndex(5);  // past the last page: nothing
  EXPECT_EQ(pages->NowIndex(), 4);
}

TEST_F(ScrollVariantsTest, AGlidingScrollViewBrakesSlowlyForHalfASecondPerScreenDragged) {
  GameObject* viewport = engine::UiBuild::Node("List", Root(), {0, 0}, {600, 1000});
  GameObject* content = engine::UiBuild::Node("Content", viewport, {0, 0}, {600, 5000});
  auto* scroll = viewport->AddComponent<ScrollRectEx>();
  scroll->content = content;
  engine::PointerEventData e;
  e.position = {0, -500};
  scroll->OnBeginDrag(e);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.8f);
  // The drag covers 960 of 1920 units, so the slow braking lasts 0.5 * 960 / 1920 = 0.25 s. It
  // still holds at 0.2 s and has ended by 0.3 s.
  e.position = {0, 460};  // half the 1920 screen, slowly
  scroll->OnEndDrag(e);
  StepSeconds(0.2);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.8f);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.135f);

  scroll->OnBeginDrag(e);
  // Again 960 units, so the reset would be due 0.25 s after the release. The new drag begins after
  // 0.1 s, and 0.5 s later the rate must still be 0.8.
  e.position = {0, 1420};
  scroll->OnEndDrag(e);
  StepSeconds(0.1);
  scroll->OnBeginDrag(e);  // a new drag cancels the pending reset
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.8f);
}

}  // namespace
