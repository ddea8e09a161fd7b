#include <cmath>

#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

const Affine* CachedLayer::BeginCompose(const Affine& toWorld, const Rect& shown, float alpha) {
  if (!Render::IsReady()) return nullptr;
  const float unit = Render::Scale();
  Vector2 scale{toWorld.ScaleX() * unit, toWorld.ScaleY() * unit};  // pixels per local unit
  if (heldScale > 0) {
    // The picture's space is the parent's with the object's own scale set to `heldScale`: it
    // holds while only that scale animates.
    const Vector3& own = gameObject()->rect().localScale;
    if (own.x == 0 || own.y == 0) return nullptr;
    scale = {scale.x * heldScale / std::fabs(own.x), scale.y * heldScale / std::fabs(own.y)};
  }
  const Rect local{shown.x - margin, shown.y - margin, shown.width + 2 * margin, shown.height + 2 * margin};
  const Vector2 place = Render::WorldToPixel(toWorld.Apply({0, 0}));
  const long frame = Render::FrameNumber();
  auto near = [](float a, float b, float within) { return std::fabs(a - b) <= within; };
  auto sameScale = [&](Vector2 a, Vector2 b) { return near(a.x, b.x, a.x * 1e-5f) && near(a.y, b.y, a.y * 1e-5f); };
  // A picture held through its own scale is drawn resampled anyway: where it goes does not
  // change it. Otherwise it is drawn pixel for pixel, for one place.
  auto samePlace = [&](Vector2 a, Vector2 b) { return heldScale > 0 || (near(a.x, b.x, 1e-3f) && near(a.y, b.y, 1e-3f)); };
  // A picture made for a size, place or fade that changes every frame would be made every frame.
  const bool held = m_lastFrame == frame - 1 && sameScale(scale, m_lastScale) && samePlace(place, m_lastPlace) &&
                    alpha == m_lastAlpha;
  m_lastFrame = frame;
  m_lastScale = scale;
  m_lastPlace = place;
  m_lastAlpha = alpha;
  if (!held || scale.x < 1e-3f || scale.y < 1e-3f) return nullptr;
  // Its own group's fade is no part of a held picture: the picture fades as a whole.
  const CanvasGroup* group = heldScale > 0 ? gameObject()->GetComponent<CanvasGroup>() : nullptr;
  m_fade = group && group->enabled() ? group->alpha : 1;
  // The picture's own space is kept while it stays within a thousandth of a pixel of where it
  // was made: its draws then repeat exactly, and an unchanged subtree is not composed again.
  const bool sameSpace = m_picture && sameScale(scale, m_madeScale) && samePlace(place, m_madePlace);
  if (!sameSpace) {
    // The pivot sits at the same fraction of a pixel as on the screen, so an unturned picture
    // lands on whole pixels, drawn exactly as its pieces would be.
    const float left = std::ceil(-local.x * scale.x) + 1, above = std::ceil((local.y + local.height) * scale.y) + 1;
    m_pivot = {left + place.x - std::floor(place.x), above + place.y - std::floor(place.y)};
    m_size = {left + std::ceil((local.x + local.width) * scale.x) + 2, above + std::ceil(-local.y * scale.y) + 2};
    m_toPicture = {scale.x, 0, 0, -scale.y, m_pivot.x, m_pivot.y};  // local units to picture pixels
    m_madeScale = scale;
    m_madePlace = place;
  }
  const int w = static_cast<int>(m_size.x), h = static_cast<int>(m_size.y);
  if (w <= 2 || h <= 2 || w > 4096 || h > 4096) return nullptr;
  const Affine toPixel = Render::WorldToPixelTransform();
  m_view = toPixel.Inverse() * m_toPicture;
  m_toScreen = toPixel * toWorld * m_toPicture.Inverse();
  if (!m_picture) m_picture = std::make_unique<Render::LayerPicture>();
  m_picture->BeginCompose(w, h);
  return &m_view;
}

void CachedLayer::EndCompose() {
  m_picture->EndCompose(m_pivot);
  Render::SetDrawOwner(this);
  m_picture->Draw(m_toScreen, m_fade);
  Render::SetDrawOwner(nullptr);
}

}  // namespace engine
