#pragma once
// Skinnable interface elements: they join the theme controller's broadcast while they live and
// re-skin themselves on each one.
#include "engine/Ui.h"
#include "rewards/ThemeUIList.h"

class ThemeSwapBase : public engine::Component {
 public:
  ThemeUIItem m_ThemeItem = ThemeUIItem::CommonCircleBtn;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  virtual void SwapTheme() = 0;
};

// Shows the skin's sprite for its element kind.
class ThemeImage : public ThemeSwapBase {
 public:
  engine::Image* m_Image = nullptr;
  void Awake() override;
  void SwapTheme() override;
};

// Tints its graphic with the skin's colour for its element kind.
class ThemeGraphicColor : public ThemeSwapBase {
 public:
  engine::Graphic* m_Graphic = nullptr;
  void Awake() override;
  void SwapTheme() override;
};
