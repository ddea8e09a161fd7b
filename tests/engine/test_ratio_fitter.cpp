#include <gtest/gtest.h>

#include "engine/RatioFitter.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

namespace {

class RatioFitterTest : public zqtest::EngineFixture {};

// The screens a backdrop drawn for 1080 x 1920 meets, in reference units.
TEST_F(RatioFitterTest, ABackdropCoversEveryScreenShapeWithoutStretching) {
  struct Case {
    engine::Vector2 screen, covering;
  };
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}},  // 540 x 960
      {{1080, 2400}, {1350, 2400}},  // 1080 x 2400: cropped at the sides
      {{1440, 1920}, {1440, 2560}},  // 1536 x 2048: cropped at the top
      {{3413, 1920}, {3413, 6067.5f}},  // 1280 x 720
  };
  for (const Case& c : cases) {
    engine::GameObject* screen = engine::UiBuild::Node("Screen", Root(), {0, 0}, c.screen);
    engine::GameObject* picture = engine::UiBuild::Node("Picture", screen);
    engine::UiBuild::Anchor(picture, {0.5f, 0}, {0, 0});
    auto* fitter = picture->AddComponent<engine::RatioFitter>();
    fitter->aspectRatio = 1080.0f / 1920.0f;
    fitter->Apply();
    const engine::Vector2 size = picture->Size();
    EXPECT_NEAR(size.x, c.covering.x, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(size.y, c.covering.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(size.x / size.y, 0.5625f, 1e-4f);
    // The bottom edges meet, so the scenery along it stays in view.
    EXPECT_NEAR(picture->LocalToWorld().Apply({0, picture->LocalRect().y}).y,
                screen->LocalToWorld().Apply({0, screen->LocalRect().y}).y, 0.5f);

    fitter->aspectMode = engine::RatioFitter::AspectMode::FitInParent;
    fitter->Apply();
    EXPECT_LE(picture->Size().x, c.screen.x + 0.5f);
    EXPECT_LE(picture->Size().y, c.screen.y + 0.5f);
  }
}

}  // namespace
