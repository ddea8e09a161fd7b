#pragma once
// The unlock celebration on the level-complete panel: the new theme's card flies from its small
// place on the theme bar to the middle of the screen and grows, its ribbon turns upright, and
// then the given tween runs (the collect overlay's fade).
#include "engine/Object.h"
#include "engine/Tweens.h"
#include "engine/Ui.h"

class ThemeUnlockView : public engine::Component {
 public:
  engine::GameObject* m_Rect = nullptr;       // the theme's card
  engine::GameObject* m_ThemeRect = nullptr;  // the "NEW THEME" ribbon, which grows as it turns
  engine::Image* m_Picture = nullptr;         // the theme's picture on the card
  engine::Vector2 m_RectStartPos{0, 0}, m_RectShowPos{0, 0};
  float m_RectStartScale = 0.2f, m_RectShowScale = 1;
  engine::Vector2 m_ThemeStartPos{0, 0}, m_ThemeShowPos{0, 0};
  engine::Vector3 m_ThemeStartEuler{0, 0, 0}, m_ThemeShowEuler{0, 0, 0};

  // Puts both parts at their start poses (once until the next unlock animation starts).
  void Init();
  void ShowThemeUnlockAni(engine::TweenHandle tweener);
  bool IsStarted() const { return m_IsStart; }

 private:
  bool m_IsStart = false;
};
