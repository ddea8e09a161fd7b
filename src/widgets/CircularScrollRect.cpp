/*
 * Shows a long list or grid in a ScrollRect with objects only for the cells in view. LayOut
 * computes a position for each index, sizes the content and gives objects to visible cells;
 * ScrollRectListener then returns objects that leave the view to a pool and draws others for cells
 * that enter. The fill callback puts data into an object whenever it is given to an index. Init
 * must succeed before ShowList has any effect. Two flags differ only in case: m_isInited means the
 * component is set up, m_IsInited that a list has been laid out.
 */
#include "widgets/CircularScrollRect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Time.h"

using namespace engine;

// The callback is replaced on every call, while the setup runs once. If a needed part is missing,
// the setup leaves its flag unset and a later Init tries again.
void CircularScrollRect::Init(FillCallback Callback) {
  m_FunCallback = std::move(Callback);
  InitOnce();
}

void CircularScrollRect::InitOnce() {
  if (m_isInited) return;
  m_ScrollRect = gameObject()->GetComponent<ScrollRect>();
  if (!m_ScrollRect || !m_ScrollRect->content || !m_CellGameObject) return;
  m_Content = m_ScrollRect->content;
  m_CellGameObject->SetActive(false);

  RectTransform& cell = m_CellGameObject->rect();
  // The size is read before the anchors change and written back afterwards, because a stretched
  // cell takes its size from its anchors. The content below is treated the same way.
  const Vector2 size = m_CellGameObject->Size();
  cell.pivot = {0, 1};
  cell.anchorMin = cell.anchorMax = {0, 1};
  cell.sizeDelta = size;
  cell.anchoredPosition = {0, 0};
  m_CellObjectWidth = size.x;
  m_CellObjectHeight = size.y;

  rectTrans = &rect();
  const Vector2 plane = gameObject()->Size();
  m_PlaneWidth = plane.x;
  m_PlaneHeight = plane.y;
  RectTransform& content = m_Content->rect();
  const Vector2 contentSize = m_Content->Size();
  content.pivot = {0, 1};
  content.anchorMin = content.anchorMax = {0, 1};
  content.sizeDelta = contentSize;
  m_ContentWidth = contentSize.x;
  m_ContentHeight = contentSize.y;

  Ref<CircularScrollRect> self(this);
  m_ScrollRect->onValueChanged = [self](Vector2 value) {
    if (self) self->ScrollRectListener(value);
  };
  m_isInited = true;
}

Vector3 CircularScrollRect::CulCellPosition(int Index) const {
  const int line = Index / m_Row, slot = Index % m_Row;
  if (m_Direction == e_Direction::Vertical)
    return {m_CellObjectWidth * slot + m_Spacing * slot, -(Top + m_CellObjectHeight * line + m_Spacing * line), 0};
  return {Top + m_CellObjectWidth * line + m_Spacing * line, -(m_CellObjectHeight * slot + m_Spacing * slot), 0};
}

void CircularScrollRect::CulContentSize(int num) {
  // Rounds up, so a partly filled line counts: 7 cells at 3 per line need (7 + 2) / 3 = 3 lines.
  // The content is never smaller than the view, which keeps the scroll range in CulContentPosition
  // from going negative.
  const int lines = (num + m_Row - 1) / m_Row;
  if (m_Direction == e_Direction::Vertical)
    m_ContentHeight = std::max(m_PlaneHeight, Bottom + Top + (m_Spacing + m_CellObjectHeight) * lines);
  else
    m_ContentWidth = std::max(m_PlaneWidth, Bottom + Top + (m_Spacing + m_CellObjectWidth) * lines);
  m_Content->rect().sizeDelta = {m_ContentWidth, m_ContentHeight};
}

Vector2 CircularScrollRect::CulContentPosition(int index) const {
  if (index <= 0) return {0, 0};
  if (m_Direction == e_Direction::Vertical) {
    const int line = (index - 1) / m_Row;
    // Limited to the scroll range, so moving to a cell near the end stops with the last line at
    // the view's edge. This relies on CulContentSize having run for the current count.
    return {0, std::min(m_CellObjectHeight * line + m_Spacing * line, m_ContentHeight - m_PlaneHeight)};
  }
  const int line = index / m_Row;
  return {-std::min(m_CellObjectWidth * line + m_Spacing * line, m_ContentWidth - m_PlaneWidth), 0};
}

float CircularScrollRect::ContentAxis() const {
  const Vector2 p = m_Content->rect().anchoredPosition;
  return m_Direction == e_Direction::Vertical ? p.y : p.x;
}

// The sum is the cell's leading edge relative to the view. Vertical, with a cell height of 50 and
// a cell at -120: an offset of 170 gives 50 and still counts as visible, 171 gives 51 and is out.
// A cell that just touches the edge is kept.
bool CircularScrollRect::IsOutRange(float pos, int) const {
  const float c = ContentAxis();
  if (m_Direction == e_Direction::Vertical) return c + pos > m_CellObjectHeight || c + pos < -m_PlaneHeight;
  return c + pos < -m_CellObjectWidth || c + pos > m_PlaneWidth;
}

// Reuses the object pooled last and calls the factory only when the pool is empty. Pivot, anchors
// and size are set once, at creation. May return null, which callers must handle; the caller also
// places and fills the cell.
GameObject* CircularScrollRect::GetPoolsObj() {
  GameObject* cell = nullptr;
  if (!poolsObj.empty()) {
    cell = poolsObj.back();
    poolsObj.pop_back();
  } else if (m_CellPrefab) {
    cell = m_CellPrefab(m_Content);
    if (!cell) return nullptr;
    RectTransform& r = cell->rect();
    r.pivot = {0, 1};
    r.anchorMin = r.anchorMax = {0, 1};
    r.sizeDelta = {m_CellObjectWidth, m_CellObjectHeight};
  } else {
    return nullptr;
  }
  cell->SetParent(m_Content);
  cell->rect().localScale = {1, 1, 1};
  cell->rect().anchoredPosition = {0, 0};
  cell->SetActive(true);
  return cell;
}

// Objects are hidden and kept for reuse, not destroyed. Null is accepted, so a cell without an
// object can be passed.
void CircularScrollRect::SetPoolsObj(GameObject* cell) {
  if (!cell) return;
  poolsObj.push_back(cell);
  cell->SetActive(false);
}

void CircularScrollRect::FuncCallback(const CellInfo& Info, bool, bool) {
  if (Info.obj && m_FunCallback) m_FunCallback(Info.obj, Info.Index);
}

void CircularScrollRect::SetContentPosition(Vector2 p) {
  // Placed directly: the layout runs its own visibility pass afterwards.
  m_Content->rect().anchoredPosition = p;
}

void CircularScrollRect::PlaceCell(CellInfo& info, int i) {
  info.obj->rect().anchoredPosition = {info.pos.x, info.pos.y};
  info.obj->SetName(std::to_string(i));
}

void CircularScrollRect::ShowList(int num, int index) { LayOut(num, index); }

// A count of zero or less leaves the previous layout as it is. The order matters: the content size
// limits the start position, and that position decides which cells are in range.
void CircularScrollRect::LayOut(int num, int index) {
  if (num <= 0 || !m_isInited) return;
  m_MinIndex = m_MaxIndex = -1;
  CulContentSize(num);
  index = std::max(index, 0);
  SetContentPosition(CulContentPosition(std::min(index, num - 1)));

  int kept = 0;
  if (m_IsInited) {
    const int oldCount = static_cast<int>(m_CellInfos.size());
    // Records below this index are carried over. Going from 10 cells to 6 keeps 0 to 5 and pools
    // the objects of 6 to 9; going to 12 keeps all 10 and computes two more. With m_IsClearList
    // set, nothing is kept.
    const int from = m_IsClearList ? 0 : std::min(num, oldCount);
    kept = from;
    for (int i = from; i < oldCount; ++i)
      if (m_CellInfos[i].obj) SetPoolsObj(m_CellInfos[i].obj);
  }

  std::vector<CellInfo> infos(num);
  for (int i = 0; i < num; ++i) {
    CellInfo info;
    info.Index = i;
    bool hasObject = false;
    if (i >= kept) {
      info.pos = CulCellPosition(i);
      if (!IsOutRange(m_Direction == e_Direction::Vertical ? info.pos.y : info.pos.x, i)) {
        info.obj = GetPoolsObj();
        if (info.obj) {
          PlaceCell(info, i);
          FuncCallback(info, false, true);
          hasObject = true;
        }
      }
    } else {
      // The stored position is reused, as it depends on the index and the cell measures, not on
      // the count.
      info = m_CellInfos[i];
      info.Index = i;
      if (IsOutRange(m_Direction == e_Direction::Vertical ? info.pos.y : info.pos.x, i)) {
        SetPoolsObj(info.obj);
        info.obj = nullptr;
      } else {
        bool needInit = false;
        if (!info.obj) {
          info.obj = GetPoolsObj();
          needInit = true;
        }
        if (info.obj) {
          PlaceCell(info, i);
          info.obj->SetActive(true);
          // Kept cells are filled again even if their object did not change, because the data
          // behind the index may have.
          FuncCallback(info, false, needInit);
          hasObject = true;
        }
      }
    }
    if (hasObject) {
      if (m_MinIndex < 0) m_MinIndex = i;
      m_MaxIndex = i;
    }
    infos[i] = info;
  }
  // Replaced only after the loop, which still reads the kept records from the old list.
  m_CellInfos = std::move(infos);
  m_MaxCount = num;
  m_IsInited = true;
}

// Visits every record, but touches only cells that crossed the edge of the view. Scrolling back
// toward the start, earlier cells take objects before later ones return theirs, so the factory may
// be called even though objects are about to be freed.
void CircularScrollRect::ScrollRectListener(Vector2) {
  for (int i = 0; i < static_cast<int>(m_CellInfos.size()); ++i) {
    CellInfo& info = m_CellInfos[i];
    const bool out = IsOutRange(m_Direction == e_Direction::Vertical ? info.pos.y : info.pos.x, i);
    if (out && info.obj) {
      SetPoolsObj(info.obj);
      info.obj = nullptr;
    } else if (!out && !info.obj) {
      info.obj = GetPoolsObj();
      // The record stays without an object, so the next scroll event tries again.
      if (!info.obj) continue;
      PlaceCell(info, i);
      FuncCallback(info, false, true);
    }
  }
}

void CircularScrollRect::UpdateList() {
  for (const CellInfo& info : m_CellInfos)
    if (info.obj && !IsOutRange(m_Direction == e_Direction::Vertical ? info.pos.y : info.pos.x, info.Index))
      FuncCallback(info, false, false);
}

// Here the index counts from 1, while the callback receives it from 0: UpdateCell(1) refills cell
// 0. Cells out of view are skipped, since they are filled when they scroll in.
void CircularScrollRect::UpdateCell(int index) {
  const int i = index - 1;
  if (i < 0 || i >= static_cast<int>(m_CellInfos.size())) return;
  const CellInfo& info = m_CellInfos[i];
  if (info.obj && !IsOutRange(m_Direction == e_Direction::Vertical ? info.pos.y : info.pos.x, i))
    FuncCallback(info, false, false);
}

// delayTime is the length of the move, not a wait before it. A move still running is stopped
// first, so two never push the content at once; the new one starts from wherever the content is.
void CircularScrollRect::TweenMoveToPos(int Index, float delayTime) {
  if (!m_isInited) return;
  const Vector2 target = CulContentPosition(Index);
  StopCoroutine(m_Coroutine);
  m_Coroutine = StartCoroutine(MoveTo(target, delayTime));
}

Routine CircularScrollRect::MoveTo(Vector2 target, float delayTime) {
  // Disabled for the length of the move, so that dragging does not compete with it. When a move is
  // replaced, the new one enables the rect at its end.
  if (m_ScrollRect) m_ScrollRect->SetEnabled(false);
  const Vector2 start = m_Content->rect().anchoredPosition;
  float elapsed = 0;
  while (true) {
    co_await EndOfFrame();
    elapsed += Time::deltaTime();
    // Tested before the division, so a delayTime of 0 goes straight to the target after one frame.
    // With 0.5 s, an elapsed 0.25 s places the content halfway.
    if (elapsed >= delayTime) break;
    SetContentPosition(Vector2::Lerp(start, target, elapsed / delayTime));
    Refresh();
  }
  // Sets the exact target, as the last interpolated step falls short of it.
  SetContentPosition(target);
  Refresh();
  if (m_ScrollRect) m_ScrollRect->SetEnabled(true);
}
