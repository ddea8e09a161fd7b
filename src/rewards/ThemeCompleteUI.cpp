#include "rewards/ThemeCompleteUI.h"

#include <cmath>

using namespace engine;

float ThemeCompleteUI::ShortestTurn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

void ThemeCompleteUI::Init() {
  if (m_IsStart) return;
  m_IsStart = true;
  if (m_Rect) {
    m_Rect->rect().anchoredPosition = m_RectStartPos;
    m_Rect->rect().localScale = {m_RectStartScale, m_RectStartScale, 1};
  }
  if (m_ThemeRect) {
    // The ribbon only shows once a theme really unlocks; until then the card is the bar's preview.
    m_ThemeRect->SetActive(false);
    m_ThemeRect->rect().anchoredPosition = m_ThemeStartPos;
    // The interface turns only about z; x and y stay flat.
    m_ThemeRect->rect().localRotationZ = m_ThemeStartEuler.z;
  }
}

SequenceHandle ThemeCompleteUI::ShowThemeUnlockAni(const TweenHandle& tweener) {
  auto seq = DOSequence(gameObject());
  if (m_Rect) {
    seq.Join(DOAnchorPos(m_Rect, m_RectShowPos, 1));
    seq.Join(DOScale(m_Rect, m_RectShowScale, 1));
  }
  if (m_ThemeRect) {
    m_ThemeRect->SetActive(true);
    seq.Join(DOAnchorPos(m_ThemeRect, m_ThemeShowPos, 1));
    const float from = m_ThemeRect->rect().localRotationZ;
    seq.Join(DOLocalRotateZ(m_ThemeRect, from + ShortestTurn(from, m_ThemeShowEuler.z), 1));
  }
  if (tweener.Raw()) seq.Append(tweener);
  Ref<ThemeCompleteUI> self(this);
  seq.OnStart([self] {
    if (self) self->m_IsStart = false;
  });
  return seq;
}
