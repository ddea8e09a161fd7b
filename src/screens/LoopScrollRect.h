#pragma once
// A long vertical list of equal-height rows that keeps only the rows in view plus one alive:
// rows scrolled out at one end are parked and reused at the other, each told its new data
// index through RefreshItem. The list can also jump or glide to a row, at the top or centred.
#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"

class LoopScrollRectItem : public engine::Component {
 public:
  float Width() const { return gameObject()->Size().x; }
  float Height() const { return gameObject()->Size().y; }
  // Fills the row for data index `Idx`.
  virtual void RefreshItem(int /*Idx*/) {}
};

enum class ShowPlaceType { Top = 0, Center = 1 };

class LoopScrollRect : public engine::Component {
 public:
  // The row template, reused as the first row; `MakeItem` builds each further row under the
  // content (the engine has no object copy, so the template's builder stands in for one).
  LoopScrollRectItem* ItemCell = nullptr;
  std::function<LoopScrollRectItem*(engine::GameObject* content)> MakeItem;
  engine::ScrollRect* ScrollRect = nullptr;
  float Spacing = 10;
  ShowPlaceType CurShowPlace = ShowPlaceType::Top;
  float Top = 0, Bottom = 0;

  std::vector<LoopScrollRectItem*> Items;        // idle rows, in parking order
  std::vector<LoopScrollRectItem*> VisualItems;  // rows on show, top to bottom
  int DataCount = 0;
  float TotalHeight = 0, TotalWidth = 0;
  float ItemsHeight = 0;
  int VisualNums = 0;
  bool IsData = false;
  int StartIndex = 0, LastIndex = 0;
  bool IsMoveToAning = false;
  engine::RoutineHandle m_Coroutine;

  void Awake() override;
  void Update() override;

  void RefreshScrollView(int Index, int Count);
  void RefreshItemByIndex(int index);
  void MoveToItemByIndex(int index, float delay);
  engine::Vector2 GetItemAnchoredPositionByIndex(int index);
  LoopScrollRectItem* PopItem();
  void PushItem(LoopScrollRectItem* go);

  // Row height plus the gap below it.
  float LineHeight() const;
  // Row objects in existence, idle or on show.
  int RowCount() const { return static_cast<int>(Items.size() + VisualItems.size()); }

 private:
  engine::GameObject* Content() const { return ScrollRect ? ScrollRect->content : nullptr; }
  float TargetY(int index) const;
  void AddItem();
  void PlaceItem(LoopScrollRectItem* item, int index) const;
  void ShowRowsFromContentPosition();
  void ParkVisualItems();
  engine::Routine DataReadyAtEndOfFrame();
  engine::Routine Glide(engine::Vector2 from, engine::Vector2 to, float delay);

  engine::RoutineHandle m_ReadyRoutine;
};
