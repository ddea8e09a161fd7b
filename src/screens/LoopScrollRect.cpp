/*
 * Shows a long list with a handful of row objects by moving them between Items (idle) and
 * VisualItems (on show). RefreshScrollView must come first: it sizes the content, makes the rows
 * and shows the wanted index. After that Update swaps rows at the two ends as the content moves,
 * while jumps and glides lay out the whole window again from the content position. The rows on
 * show are StartIndex up to but not including LastIndex.
 */
#include "screens/LoopScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

using namespace engine;

void LoopScrollRect::Awake() {
  if (ItemCell) ItemCell->gameObject()->SetActive(false);
}

float LoopScrollRect::LineHeight() const {
  return (ItemCell ? ItemCell->gameObject()->rect().sizeDelta.y : 0) + Spacing;
}

void LoopScrollRect::RefreshScrollView(int Index, int Count) {
  // A Count of 0 is turned away here too, since no Index can be below it.
  if (Index >= Count || Index < 0 || Count < 0 || !Content()) return;
  // These two flags hold Update back until the end of the frame, so it does not swap rows while
  // the list is being rebuilt.
  IsData = false;
  IsMoveToAning = true;
  DataCount = Count;
  const float line = LineHeight();
  // There is one gap fewer than there are rows: 5 rows of 100 with Spacing 10 take 110 * 5 - 10 =
  // 540.
  ItemsHeight = line * static_cast<float>(Count) - Spacing;
  Content()->rect().sizeDelta = {TotalWidth, ItemsHeight + Bottom + Top};
  const Vector2 view = gameObject()->Size();
  TotalWidth = view.x;
  TotalHeight = view.y;
  // A view of 1000 with a line of 110 gives 10 + 1 = 11 row objects. A fresh layout shows at most
  // 10 of them, which leaves one idle for Update to bring in.
  VisualNums = static_cast<int>(std::ceil(TotalHeight / line)) + 1;
  // Parking everything first lets the trimming below find each surplus row in Items.
  ParkVisualItems();
  // The template stays: it is what the next row is made from.
  while (static_cast<int>(Items.size()) > VisualNums) {
    auto first = std::find_if(Items.begin(), Items.end(), [this](LoopScrollRectItem* i) { return i != ItemCell; });
    GameObject::Destroy((*first)->gameObject());
    Items.erase(first);
  }
  while (RowCount() < VisualNums) AddItem();
  RefreshItemByIndex(Index);
  StopCoroutine(m_Coroutine);
  m_Coroutine.Reset();
  // An earlier wait is stopped so that it cannot raise IsData for this newer rebuild.
  StopCoroutine(m_ReadyRoutine);
  m_ReadyRoutine = StartCoroutine(DataReadyAtEndOfFrame());
}

Routine LoopScrollRect::DataReadyAtEndOfFrame() {
  co_await EndOfFrame();
  IsData = true;
  IsMoveToAning = false;
}

void LoopScrollRect::AddItem() {
  LoopScrollRectItem* item = nullptr;
  if (RowCount() == 0 && ItemCell) {
    if (ItemCell->gameObject()->parent() != Content()) ItemCell->gameObject()->SetParent(Content());
    item = ItemCell;
  } else if (MakeItem) {
    item = MakeItem(Content());
  }
  if (!item) return;
  RectTransform& r = item->gameObject()->rect();
  r.localScale = {1, 1, 1};
  // Anchored to the top centre of the content, a row's position is simply its distance down, as a
  // negative y.
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 1};
  PushItem(item);
}

float LoopScrollRect::TargetY(int index) const {
  // Centring aims at an earlier row: with VisualNums 11, index 20 becomes 20 - 5 + 1 = 16.
  if (CurShowPlace == ShowPlaceType::Center) index = std::max(index - VisualNums / 2 + 1, 0);
  const float contentHeight = Content()->rect().sizeDelta.y;
  // The lower bound wins, so content shorter than the view stays at 0; otherwise the scroll stops
  // where the content's end meets the view's.
  return std::max(0.0f, std::min(LineHeight() * static_cast<float>(index) + Top, contentHeight - TotalHeight));
}

void LoopScrollRect::PlaceItem(LoopScrollRectItem* item, int index) const {
  item->gameObject()->rect().anchoredPosition = {0, -(LineHeight() * static_cast<float>(index) + Top)};
}

void LoopScrollRect::ParkVisualItems() {
  for (LoopScrollRectItem* item : VisualItems) PushItem(item);
  VisualItems.clear();
}

void LoopScrollRect::ShowRowsFromContentPosition() {
  const float y = Content()->rect().anchoredPosition.y;
  // At y 1760 with a line of 110 and Top 0 this gives 16, and with VisualNums 11 rows 16 to 25 are
  // shown. The max covers a pull beyond the top, where y is negative.
  StartIndex = std::max(static_cast<int>((y - Top) / LineHeight()), 0);
  LastIndex = std::min(StartIndex + VisualNums - 1, DataCount);
  ParkVisualItems();
  for (int i = StartIndex; i < LastIndex; ++i) {
    LoopScrollRectItem* item = PopItem();
    if (!item) break;
    PlaceItem(item, i);
    VisualItems.push_back(item);
    item->RefreshItem(i);
  }
}

void LoopScrollRect::RefreshItemByIndex(int index) {
  if (index < 0 || index >= DataCount || !Content()) return;
  // Left-over scroll speed would carry the content away from the row just jumped to.
  ScrollRect->StopMovement();
  Content()->rect().anchoredPosition = {Content()->rect().anchoredPosition.x, TargetY(index)};
  ShowRowsFromContentPosition();
}

Vector2 LoopScrollRect::GetItemAnchoredPositionByIndex(int index) {
  if (index < 0 || index >= DataCount || !Content()) return {0, 0};
  ScrollRect->StopMovement();
  // Only works out the target and leaves the content where it is, though any scrolling under way
  // has been stopped.
  return {Content()->rect().anchoredPosition.x, TargetY(index)};
}

void LoopScrollRect::MoveToItemByIndex(int index, float delay) {
  if (index < 0 || index >= DataCount || !Content()) return;
  const Vector2 to = GetItemAnchoredPositionByIndex(index);
  const Vector2 from = Content()->rect().anchoredPosition;
  StopCoroutine(m_Coroutine);
  m_Coroutine.Reset();
  // delay is the length of the glide. Zero or less jumps at once, which also keeps Glide from
  // dividing by zero.
  if (delay <= 0) {
    RefreshItemByIndex(index);
    return;
  }
  m_Coroutine = StartCoroutine(Glide(from, to, delay));
}

Routine LoopScrollRect::Glide(Vector2 from, Vector2 to, float delay) {
  ScrollRect->inputEnabled = false;
  IsMoveToAning = true;
  float elapsed = 0;
  for (;;) {
    co_await EndOfFrame();
    elapsed += Time::deltaTime();
    const bool done = elapsed >= delay;
    // The last step uses the target itself, so an overshoot in time cannot become one in position.
    Content()->rect().anchoredPosition = done ? to : Vector2::Lerp(from, to, elapsed / delay);
    ShowRowsFromContentPosition();
    if (done) break;
  }
  m_Coroutine.Reset();
  IsMoveToAning = false;
  ScrollRect->inputEnabled = true;
}

// Takes the row parked longest ago and shows it; the caller must place it, fill it and add it to
// VisualItems.
LoopScrollRectItem* LoopScrollRect::PopItem() {
  if (Items.empty()) {
    Log::Info("没有元素了");
    return nullptr;
  }
  LoopScrollRectItem* item = Items.front();
  Items.erase(Items.begin());
  item->gameObject()->SetActive(true);
  return item;
}

void LoopScrollRect::PushItem(LoopScrollRectItem* go) {
  if (!go) return;
  Items.push_back(go);
  go->gameObject()->SetActive(false);
}

void LoopScrollRect::Update() {
  if (!IsData || IsMoveToAning || !Content()) return;
  const float y = Content()->rect().anchoredPosition.y;
  const float line = LineHeight();
  const int S0 = StartIndex;
  // Moves each end by at most one row a frame. Rows are parked before any are taken, so one that
  // leaves at one end can serve the other in the same frame.
  if (y > Top + line * static_cast<float>(StartIndex + 1) && LastIndex < DataCount) {
    if (!VisualItems.empty()) {
      PushItem(VisualItems.front());
      VisualItems.erase(VisualItems.begin());
    }
    ++StartIndex;
  }
  if (y < Top + line * static_cast<float>(LastIndex - 1) - Spacing - TotalHeight && StartIndex > 0) {
    --LastIndex;
    if (!VisualItems.empty()) {
      PushItem(VisualItems.back());
      VisualItems.pop_back();
    }
  }
  if (y < line * static_cast<float>(S0) + Top && StartIndex > 0) {
    if (LoopScrollRectItem* item = PopItem()) {
      --StartIndex;
      VisualItems.insert(VisualItems.begin(), item);
      item->RefreshItem(StartIndex);
      PlaceItem(item, StartIndex);
    }
  }
  if (y > line * static_cast<float>(LastIndex) - Spacing + Top - TotalHeight && LastIndex < DataCount) {
    if (LoopScrollRectItem* item = PopItem()) {
      VisualItems.push_back(item);
      PlaceItem(item, LastIndex);
      item->RefreshItem(LastIndex);
      ++LastIndex;
    }
  }
}
