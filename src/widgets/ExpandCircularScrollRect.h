#pragma once
// A vertical recycling list in which one entry at a time opens a tips area below it; the entries
// after it move down to make room.
#include <functional>

#include "widgets/CircularScrollRect.h"

class ExpandCircularScrollRect : public CircularScrollRect {
 public:
  // (cell, index, needInit, isExpanded, isShowAni)
  using ExpandCallback = std::function<void(engine::GameObject*, int, bool, bool, bool)>;

  float m_ExpandTipsHeight = 0;
  float m_TipsSpacing = 0;

  void Init(ExpandCallback callback);
  void ShowList(int num, int index, bool isOpen, int IndexNotCanOpen);
  void OnClickCell(int Index, bool isExpand);

  bool IsExpand() const { return m_IsExpand; }
  int CurOpenIndex() const { return m_CurOpenIndex; }

 protected:
  void InitOnce() override;
  void FuncCallback(const CellInfo& Info, bool IsShowAni, bool needInit) override;
  engine::Vector3 CulCellPosition(int Index) const override;
  void CulContentSize(int num) override;
  bool IsOutRange(float pos, int index) const override;

 private:
  void ShowExpand(int Index);

  bool m_IsExpand = false;
  int m_CurOpenIndex = -1;
  int m_IndexNotCanOpen = -1;
  ExpandCallback m_ExpandCallback;
};
