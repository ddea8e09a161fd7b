/*
 * Sets the CanvasScaler's match value to 1 when the screen is proportionally narrower than the
 * reference, else 0: 1080x2400 against 1080x1920 (0.45 < 0.5625) gives 1.
 */
#include "widgets/ScreenAdaptate.h"

#include "engine/Render.h"
#include "engine/Ui.h"

float ScreenAdaptate::MatchFor(engine::Vector2 screen, engine::Vector2 reference) {
  if (screen.y <= 0 || reference.y <= 0) return 0;
  return screen.x / screen.y < reference.x / reference.y ? 1.0f : 0.0f;
}

void ScreenAdaptate::AutoSetAdaptate() {
  auto* scaler = gameObject()->GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  scaler->matchWidthOrHeight = MatchFor(engine::Render::PixelSize(), scaler->referenceResolution);
}
