#pragma once
// The theme picker ("Prefabs/ThemePanel"): every theme of the table in a recycling grid; unlocked
// ones show their preview and can be picked, locked ones tell the level that unlocks them. While
// it is open the backdrop is drawn above the home screen's interface.
#include "engine/Ui.h"
#include "rewards/ThemeData.h"
#include "screens/UIBase.h"

class CircularScrollRect;

class ThemeItem : public engine::Component {
 public:
  engine::Image* BgImage = nullptr;
  engine::Text* LevelText = nullptr;
  engine::GameObject* Selected = nullptr;
  engine::GameObject* UnLock = nullptr;
  engine::GameObject* Locked = nullptr;  // the lock shown over a locked theme
  ThemeData m_ThemeData;

  void InitUI(const ThemeData& data, const std::string& currentThemeId);
  void Click();
  bool IsUnlocked() const { return m_Unlocked; }

  static engine::GameObject* Build(engine::GameObject* parent);

 private:
  bool m_Unlocked = false;
};

class ThemePanel : public UIBase {
 public:
  engine::Button* CloseButton = nullptr;
  engine::GameObject* ItemsTransform = nullptr;  // the grid's content
  CircularScrollRect* Grid = nullptr;

  ThemePanel();
  void Start() override;
  void OnShow(const UIParams& Parm) override;
  void OnCloseOver() override;

  static engine::GameObject* Build(engine::GameObject* parent);
  static void Register();

 private:
  void FillItem(engine::GameObject* cell, int index);
  std::string m_ShownThemeId;
};
