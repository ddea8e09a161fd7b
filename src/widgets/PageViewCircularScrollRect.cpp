/*
 * Turns the list's scroll position into a glide between pages. ShowList, OnEndDrag and
 * SetToPageIndex each choose a page and store its normalized position in m_TargetPos, and Update
 * eases the scroll towards that value on each frame without a drag. The owner hears of a page
 * through Report, which reuses the fill callback.
 */
#include "widgets/PageViewCircularScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

using namespace engine;

void PageViewCircularScrollRect::ShowList(int num, int index) {
  if (num <= 0) return;
  index = std::clamp(index, 0, num - 1);
  LayOut(num, index);
  // Page k sits at k / (count - 1); the table only grows, as shown lists are never many.
  for (int k = 1; k < num; ++k) m_ListPageValue.push_back(static_cast<float>(k) / (num - 1));
  m_NowIndex = index;
  m_IsClearList = true;
  m_TargetPos = m_ListPageValue[std::min<size_t>(index, m_ListPageValue.size() - 1)];
}

float PageViewCircularScrollRect::AxisPosition() const {
  if (!m_ScrollRect) return 0;
  const Vector2 n = m_ScrollRect->normalizedPosition();
  return m_Direction == e_Direction::Horizontal ? n.x : n.y;
}

void PageViewCircularScrollRect::SetAxisPosition(float value) {
  if (!m_ScrollRect) return;
  // Both components are read first so that the other axis keeps its value.
  Vector2 n = m_ScrollRect->normalizedPosition();
  (m_Direction == e_Direction::Horizontal ? n.x : n.y) = value;
  m_ScrollRect->SetNormalizedPosition(n);
}

void PageViewCircularScrollRect::Update() {
  if (m_IsDrag || !m_ScrollRect) return;
  const float now = AxisPosition();
  // Each frame covers a share of the remaining distance: 0.02 s at speed 5 moves a tenth of it.
  // The cap at 1 stops a long frame from overshooting.
  const float t = std::min(1.0f, Time::deltaTime() * m_SlideSpeed);
  if (std::fabs(now - m_TargetPos) > 1e-5f) SetAxisPosition(now + (m_TargetPos - now) * t);
}

void PageViewCircularScrollRect::OnBeginDrag(PointerEventData&) { m_IsDrag = true; }

void PageViewCircularScrollRect::OnEndDrag(PointerEventData&) {
  m_IsDrag = false;
  const int count = static_cast<int>(m_CellInfos.size());
  if (count <= 1 || !m_ScrollRect) return;
  const Vector2 v = m_ScrollRect->velocity();
  const float speed = m_Direction == e_Direction::Horizontal ? v.x : v.y;
  int page = m_NowIndex;
  // A release slower than 50 keeps the current page; otherwise a negative velocity selects the
  // next index, so -120 on page 2 leads to page 3.
  if (std::fabs(speed) >= 50) page += speed < 0 ? 1 : -1;
  page = std::clamp(page, 0, count - 1);
  m_NowIndex = page;
  m_TargetPos = m_ListPageValue[std::min<size_t>(page, m_ListPageValue.size() - 1)];
  if (page != m_LastIndex) Report(page);
  m_LastIndex = page;
}

void PageViewCircularScrollRect::SetToPageIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_CellInfos.size())) return;
  m_IsDrag = false;
  m_NowIndex = index;
  m_TargetPos = m_ListPageValue[std::min<size_t>(index, m_ListPageValue.size() - 1)];
  Report(index);
}

void PageViewCircularScrollRect::Report(int page) {
  // A page whose entry holds no cell object is not reported, as there is nothing to fill.
  if (page >= 0 && page < static_cast<int>(m_CellInfos.size()) && m_CellInfos[page].obj)
    FuncCallback(m_CellInfos[page], false, false);
}
