/*
 * Plays a theme card and its ribbon from start poses to show poses. Init sets the start poses once
 * and raises m_IsStart; the animation clears that flag when it begins, so a later Init can pose
 * the parts again.
 */
#include "puzzle/ThemeUnlockView.h"

using namespace engine;

void ThemeUnlockView::Init() {
  if (m_IsStart) return;
  m_IsStart = true;
  if (m_Rect) {
    m_Rect->rect().anchoredPosition = m_RectStartPos;
    m_Rect->rect().localScale = {m_RectStartScale, m_RectStartScale, m_RectStartScale};
  }
  if (m_ThemeRect) {
    m_ThemeRect->rect().anchoredPosition = m_ThemeStartPos;
    m_ThemeRect->rect().localRotationZ = m_ThemeStartEuler.z;
    m_ThemeRect->rect().localScale = {m_RectStartScale, m_RectStartScale, m_RectStartScale};
  }
}

void ThemeUnlockView::ShowThemeUnlockAni(TweenHandle tweener) {
  Ref<ThemeUnlockView> self(this);
  auto seq = DOSequence(gameObject());
  seq.OnStart([self] {
    if (self) self->m_IsStart = false;
  });
  if (m_Rect) {
    seq.Join(DOAnchorPos(m_Rect, m_RectShowPos, 1.0f).SetEase(Ease::OutBack));
    seq.Join(DOScale(m_Rect, m_RectShowScale, 1.0f).SetEase(Ease::OutBack));
  }
  if (m_ThemeRect) {
    seq.Join(DOAnchorPos(m_ThemeRect, m_ThemeShowPos, 1.0f).SetEase(Ease::OutBack));
    seq.Join(DOLocalRotateZ(m_ThemeRect, m_ThemeShowEuler.z, 1.0f).SetShortestAngle());
    seq.Join(DOScale(m_ThemeRect, 1.0f, 1.0f).SetEase(Ease::OutBack));
  }
  // The joined tweens share the first second, so the appended tween starts after them, at 1.0 s
  // when either part exists.
  if (tweener) seq.Append(tweener);
}
