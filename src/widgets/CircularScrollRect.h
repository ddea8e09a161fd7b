#pragma once
// A recycling list or grid over the engine's scroll view: every entry keeps its computed position,
// and only the entries in view hold a cell object, a copy of one template taken from a pool and
// filled through the owner's callback. The template and the content are pivoted at their top-left
// corner; cells further down a vertical list have more negative y.
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ScrollRect.h"

enum class e_Direction { Horizontal = 0, Vertical = 1 };

struct CellInfo {
  engine::Vector3 pos{0, 0, 0};
  engine::GameObject* obj = nullptr;
  int Index = 0;
};

class CircularScrollRect : public engine::Component {
 public:
  using FillCallback = std::function<void(engine::GameObject*, int)>;

  float m_Spacing = 0;
  engine::GameObject* m_CellGameObject = nullptr;
  // Builds a copy of the template under the given parent (objects are made by builders here).
  std::function<engine::GameObject*(engine::GameObject*)> m_CellPrefab;
  int m_Row = 1;
  float Top = 0, Bottom = 0;
  e_Direction m_Direction = e_Direction::Vertical;

  void Init(FillCallback Callback);
  virtual ~CircularScrollRect() = default;
  virtual void UpdateList();
  void UpdateCell(int index);
  virtual void ShowList(int num, int index = 0);
  void TweenMoveToPos(int Index, float delayTime);

  // The state the layout leaves behind, for the owner and for tests.
  const std::vector<CellInfo>& CellInfos() const { return m_CellInfos; }
  int MinIndex() const { return m_MinIndex; }
  int MaxIndex() const { return m_MaxIndex; }
  int MaxCount() const { return m_MaxCount; }
  int PoolCount() const { return static_cast<int>(poolsObj.size()); }
  engine::ScrollRect* Scroll() const { return m_ScrollRect; }
  // Runs the visibility check as a scroll movement does.
  void Refresh() { ScrollRectListener({0, 0}); }

 protected:
  virtual void InitOnce();
  virtual void FuncCallback(const CellInfo& Info, bool IsShowAni, bool needInit);
  virtual engine::Vector3 CulCellPosition(int Index) const;
  virtual engine::Vector2 CulContentPosition(int index) const;
  virtual void CulContentSize(int num);
  virtual void ScrollRectListener(engine::Vector2 value);
  virtual bool IsOutRange(float pos, int index) const;
  virtual engine::GameObject* GetPoolsObj();
  virtual void SetPoolsObj(engine::GameObject* cell);
  // Lays the list out (the shared body of ShowList).
  void LayOut(int num, int index);
  void PlaceCell(CellInfo& info, int i);
  float ContentAxis() const;
  void SetContentPosition(engine::Vector2 p);

  engine::RectTransform* rectTrans = nullptr;
  float m_PlaneWidth = 0, m_PlaneHeight = 0;
  float m_ContentWidth = 0, m_ContentHeight = 0;
  float m_CellObjectWidth = 0, m_CellObjectHeight = 0;
  engine::GameObject* m_Content = nullptr;
  bool m_isInited = false;
  std::vector<CellInfo> m_CellInfos;
  bool m_IsInited = false;
  engine::ScrollRect* m_ScrollRect = nullptr;
  int m_MaxCount = -1;
  int m_MinIndex = -1, m_MaxIndex = -1;
  bool m_IsClearList = false;
  FillCallback m_FunCallback;
  engine::RoutineHandle m_Coroutine;
  std::vector<engine::GameObject*> poolsObj;

 private:
  engine::Routine MoveTo(engine::Vector2 target, float delayTime);
};
