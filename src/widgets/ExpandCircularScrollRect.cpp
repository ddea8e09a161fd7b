/*
 * Adds one open entry to the recycling list by overriding the base's position, size and range
 * calculations, which all read m_IsExpand and m_CurOpenIndex. ShowList sets that state and lays
 * the whole list out. OnClickCell changes it and lets ShowExpand move the existing cells, so a
 * click animates instead of rebuilding.
 */
#include "widgets/ExpandCircularScrollRect.h"

#include <algorithm>

#include "engine/Tweens.h"

using namespace engine;

void ExpandCircularScrollRect::Init(ExpandCallback callback) {
  m_ExpandCallback = std::move(callback);
  InitOnce();
}

void ExpandCircularScrollRect::InitOnce() {
  m_Row = 1;
  m_Direction = e_Direction::Vertical;
  CircularScrollRect::InitOnce();
}

void ExpandCircularScrollRect::FuncCallback(const CellInfo& Info, bool IsShowAni, bool needInit) {
  if (!Info.obj || !m_ExpandCallback) return;
  const bool expanded = m_IsExpand && Info.Index == m_CurOpenIndex;
  m_ExpandCallback(Info.obj, Info.Index, needInit, expanded, IsShowAni);
}

Vector3 ExpandCircularScrollRect::CulCellPosition(int Index) const {
  const int line = Index / m_Row, slot = Index % m_Row;
  // The tips area has m_TipsSpacing above and below it, and the lower gap replaces the ordinary
  // m_Spacing. With cells of 100, spacing 10, tips 50 and tips spacing 5, the shift is 50, so
  // entry 1 below an open entry 0 sits at -170 instead of -120 (Top 0).
  const float shift =
      m_IsExpand && m_CurOpenIndex >= 0 && Index > m_CurOpenIndex ? m_ExpandTipsHeight + 2 * m_TipsSpacing - m_Spacing : 0;
  return {m_CellObjectWidth * slot + m_Spacing * slot,
          -(Top + m_CellObjectHeight * line + m_Spacing * (line + 1) + shift), 0};
}

void ExpandCircularScrollRect::CulContentSize(int num) {
  const int lines = (num + m_Row - 1) / m_Row;
  float height = Bottom + Top + (m_Spacing + m_CellObjectHeight) * lines;
  if (m_IsExpand) height += m_ExpandTipsHeight + m_TipsSpacing;
  m_ContentHeight = std::max(m_PlaneHeight, height);
  m_Content->rect().sizeDelta = {m_ContentWidth, m_ContentHeight};
}

bool ExpandCircularScrollRect::IsOutRange(float pos, int index) const {
  const float c = ContentAxis();
  const float t = m_ExpandTipsHeight + m_TipsSpacing;
  // The open entry counts as in view until its tips area has gone too: with the sizes above, past
  // 155 instead of 100.
  const float top = m_CellObjectHeight + (m_IsExpand && index == m_CurOpenIndex ? t : 0);
  return c + pos > top || c + pos < -m_PlaneHeight - t;
}

void ExpandCircularScrollRect::ShowList(int num, int index, bool isOpen, int IndexNotCanOpen) {
  if (num <= 0) return;
  m_IndexNotCanOpen = IndexNotCanOpen;
  index = std::clamp(index, 0, num - 1);
  // Showing the list at the entry that cannot open leaves the expanded state as it was.
  if (index != IndexNotCanOpen) {
    m_IsExpand = isOpen;
    if (isOpen) m_CurOpenIndex = index;
  }
  LayOut(num, index);
  m_IsClearList = true;
}

void ExpandCircularScrollRect::OnClickCell(int Index, bool isExpand) {
  if (Index == m_IndexNotCanOpen) return;
  // The first click toggles, and a click on a closed list opens it. On the open entry the caller's
  // isExpand decides, and on another entry the list stays open and the tips move there.
  if (m_CurOpenIndex == -1) m_IsExpand = !m_IsExpand;
  else if (!m_IsExpand) m_IsExpand = true;
  else if (Index == m_CurOpenIndex) m_IsExpand = isExpand;
  ShowExpand(Index);
}

void ExpandCircularScrollRect::ShowExpand(int Index) {
  if (Index < 0 || Index >= static_cast<int>(m_CellInfos.size()) || !m_CellInfos[Index].obj) return;
  const int previous = m_CurOpenIndex;
  m_CurOpenIndex = Index;
  CulContentSize(static_cast<int>(m_CellInfos.size()));
  // -1 means no visible entry found yet; the loop then records the first and last in range.
  m_MinIndex = -1;
  for (int i = 0; i < static_cast<int>(m_CellInfos.size()); ++i) {
    CellInfo& info = m_CellInfos[i];
    const Vector3 pos = CulCellPosition(i);
    if (!IsOutRange(pos.y, i)) {
      if (m_MinIndex < 0) m_MinIndex = i;
      m_MaxIndex = i;
      bool needInit = false;
      if (!info.obj) {
        info.obj = GetPoolsObj();
        if (!info.obj) continue;
        info.pos = pos;
        PlaceCell(info, i);
        needInit = true;
      } else {
        // A cell already on show slides to its new place, while one fresh from the pool is placed
        // there at once.
        DOAnchorPos(info.obj, {pos.x, pos.y}, 0.3f);
      }
      info.pos = pos;
      const bool changed = i == previous || i == Index;
      if (needInit || changed) FuncCallback(info, changed, needInit);
    } else {
      if (info.obj) SetPoolsObj(info.obj);
      info.obj = nullptr;
      info.pos = pos;
    }
  }
}
