// A picture drawn at another size than its own is drawn from a copy scaled once. A picture whose
// size animates pauses on a size now and then; the copies made for sizes it has passed must not
// pile up, while copies still on screen stay (made again, they would be uploaded again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/RenderInternal.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::Color;
using engine::Image;
using namespace engine::UiBuild;

namespace {

constexpr const char* kPicture = "ui/theme_bg_1.png";  // 216 x 384

class ScaledCopyTest : public zqtest::EngineFixture {
 protected:
  Image* Picture(float x, float width) {
    Image* image = AddImage(Node("Picture", Root(), {x, 0}, {width, width * 16 / 9}), Color::White());
    image->sprite = kPicture;
    return image;
  }

  // The scaled copies of the picture that are held.
  static int Copies() {
    SDL_Texture* source = engine::Render::Texture(kPicture);
    int copies = 0;
    for (const auto& [key, scaled] : engine::Render::detail::S().scaled)
      if (key.source == source && scaled.texture) ++copies;
    return copies;
  }
};

// Sizes held for two frames each, as an easing tween's slow end holds them.
TEST_F(ScaledCopyTest, APictureGrowingInPausesKeepsACopyOnlyOfWhereItIs) {
  Image* growing = Picture(0, 300);
  int most = 0;
  for (int step = 0; step < 30; ++step) {
    growing->gameObject()->rect().sizeDelta = {300.0f + 4 * step, (300.0f + 4 * step) * 16 / 9};
    Step(2);
    most = std::max(most, Copies());
  }
  EXPECT_LE(most, 2) << "copies of sizes the picture has passed are still held";
  EXPECT_GE(Copies(), 1) << "the size it rests at has no copy";
}

// Still pictures beside one that animates keep their copies, whether their draws are made afresh
// or queued again from their records; the animating one's copies are the only uploads.
TEST_F(ScaledCopyTest, CopiesStillOnScreenStayWhileAnotherSizeAnimates) {
  struct Case {
    const char* name;
    std::vector<float> stillWidths;
  };
  const std::vector<Case> cases = {
      {"one still", {250}},
      {"two still", {250, 420}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Image*> still;
    for (size_t i = 0; i < c.stillWidths.size(); ++i) still.push_back(Picture(-300.0f + 250 * i, c.stillWidths[i]));
    Image* growing = Picture(300, 300);
    Step(40);  // the still copies settle and are drawn from records
    long uploads = 0;
    for (int step = 0; step < 30; ++step) {
      growing->gameObject()->rect().sizeDelta = {300.0f + 4 * step, (300.0f + 4 * step) * 16 / 9};
      for (int frame = 0; frame < 2; ++frame) {
        Step();
        uploads += engine::Render::FrameStats().textureUploads;
      }
    }
    // One copy for each new size: the first it already had.
    EXPECT_EQ(uploads, 29) << "a still picture's copy was let go and made again";
    EXPECT_GE(Copies(), static_cast<int>(c.stillWidths.size()) + 1);
    for (Image* image : still) engine::GameObject::Destroy(image->gameObject());
    engine::GameObject::Destroy(growing->gameObject());
    Step(2);
  }
}

}  // namespace
