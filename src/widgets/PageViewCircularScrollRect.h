#pragma once
// A recycling list that snaps to whole pages: after a swipe it glides to the next or previous
// page, or back to the same one after a slow drag.
#include <vector>

#include "engine/Events.h"
#include "widgets/CircularScrollRect.h"

class PageViewCircularScrollRect : public CircularScrollRect,
                                   public engine::IBeginDragHandler,
                                   public engine::IEndDragHandler {
 public:
  float m_SlideSpeed = 5;

  void ShowList(int num, int index = 0) override;
  void SetToPageIndex(int index);
  int NowIndex() const { return m_NowIndex; }
  float TargetPos() const { return m_TargetPos; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Update() override;

 private:
  float AxisPosition() const;
  void SetAxisPosition(float value);
  void Report(int page);

  int m_NowIndex = 0;
  int m_LastIndex = -1;
  bool m_IsDrag = false;
  float m_TargetPos = 0;
  std::vector<float> m_ListPageValue{0};
};
