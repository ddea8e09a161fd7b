/*
 * Ties interface elements to the theme controller. Awake finds the element's component and
 * subscribes, Start applies the skin in force, and later broadcasts run SwapTheme again until
 * OnDestroy unsubscribes. With no controller instance nothing is subscribed and the element keeps
 * its look.
 */
#include "rewards/ThemeSwapBase.h"

#include "rewards/ThemeSwapController.h"

using namespace engine;

void ThemeSwapBase::Awake() {
  if (!ThemeSwapController::CheckInstance()) return;
  Ref<ThemeSwapBase> self(this);
  ThemeSwapController::Instance().ThemeSwapEvent.Add(this, [self] {
    if (self) self->SwapTheme();
  });
}

void ThemeSwapBase::Start() { SwapTheme(); }

void ThemeSwapBase::OnDestroy() {
  if (ThemeSwapController::CheckInstance()) ThemeSwapController::Instance().ThemeSwapEvent.Remove(this);
}

void ThemeImage::Awake() {
  if (!m_Image) m_Image = gameObject()->GetComponent<Image>();
  ThemeSwapBase::Awake();
}

void ThemeImage::SwapTheme() {
  if (!m_Image || !ThemeSwapController::CheckInstance()) return;
  const std::string sprite = ThemeSwapController::Instance().GetSprite(m_ThemeItem);
  // An empty path means the skin has nothing for this element kind, so picture and tint both stay
  // untouched.
  if (sprite.empty()) return;
  // The skin's picture carries its own colours; the element's fallback tint must not dye it.
  m_Image->sprite = sprite;
  m_Image->color = Color::White();
}

void ThemeGraphicColor::Awake() {
  if (!m_Graphic) m_Graphic = gameObject()->GetComponent<Graphic>();
  ThemeSwapBase::Awake();
}

void ThemeGraphicColor::SwapTheme() {
  if (m_Graphic && ThemeSwapController::CheckInstance())
    m_Graphic->color = ThemeSwapController::Instance().GetColor(m_ThemeItem);
}
