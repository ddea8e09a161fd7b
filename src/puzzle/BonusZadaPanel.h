#pragma once
// The list of the level's extra words. A word opens the dictionary at itself, the dictionary
// button at the first word; the dictionary opens once this panel has finished closing. The
// list recycles its rows, so a long list costs no more than a screenful.
#include <string>
#include <vector>

#include "screens/LoopScrollRect.h"
#include "screens/UIBase.h"

class BonusZadaPanel;

// One row of the list: the word, tappable.
class BonusZadaItem : public LoopScrollRectItem {
 public:
  BonusZadaPanel* Panel = nullptr;
  engine::Text* WordText = nullptr;
  engine::Button* Btn = nullptr;
  int Index = -1;

  void Start() override;
  void RefreshItem(int Idx) override;
};

class BonusZadaPanel : public UIBase {
 public:
  static constexpr float RowHeight = 110, RowSpacing = 16;

  // ---- set by the builder ----
  LoopScrollRect* m_Parent = nullptr;
  engine::Button* m_DictionaryBtn = nullptr;
  engine::Button* m_CloseBtn = nullptr;
  engine::GameObject* m_EmptyTip = nullptr;
  engine::Text* m_CountText = nullptr;

  // ---- state ----
  std::vector<std::string> m_ExtraList;
  bool m_IsShowDic = false;
  std::string m_CheckedExtra;

  BonusZadaPanel();
  void Start() override;
  void OnShow(const UIParams& Parm) override;
  void OnCloseOver() override;
  void OnClickDictionaryBtn();
  void OnBackBtnClick();
  // A tap on the row of word `index`.
  void OnClickWord(int index);

  static engine::GameObject* Build(engine::GameObject* parent);
};

void RegisterBonusZadaPanel();
