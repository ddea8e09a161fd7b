#pragma once
// The theme-unlock animation on the level-complete panel: the bar and the new theme's picture move
// from their start poses to their show poses in one second, then the panel's own tween plays.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"

class ThemeCompleteUI : public engine::Component {
 public:
  engine::GameObject* m_Rect = nullptr;
  engine::GameObject* m_ThemeRect = nullptr;
  engine::Vector2 m_RectStartPos{0, 0};
  float m_RectStartScale = 1;
  engine::Vector2 m_ThemeStartPos{0, 0};
  engine::Vector3 m_ThemeStartEuler{0, 0, 0};
  engine::Vector2 m_RectShowPos{0, 0};
  float m_RectShowScale = 1;
  engine::Vector2 m_ThemeShowPos{0, 0};
  engine::Vector3 m_ThemeShowEuler{0, 0, 0};
  bool m_IsStart = false;

  void Init();
  // Returns the sequence (the given tween is played after the moves).
  engine::SequenceHandle ShowThemeUnlockAni(const engine::TweenHandle& tweener);

  // The turn from one angle to another the short way round, in degrees (-180..180].
  static float ShortestTurn(float from, float to);
};
