// A subtree drawn as one cached picture: upright it looks as its pieces drawn one by one, turned
// it is that picture turned, a change inside it shows on the next frame (drawn where it changed,
// the frame equals the frame drawn whole), and while its size changes it is drawn as usual;
// held through its own scale, one picture serves every size and place it breathes through, and
// its own group fades the picture as a whole without making it again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Render.h"
#include "engine/RenderFrame.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::CachedLayer;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::ImageShape;
using namespace engine::UiBuild;

namespace {

constexpr int kW = 1080, kH = 1920;

class CachedLayerTest : public zqtest::EngineFixture {
 protected:
  // A wheel-like subtree about the screen's centre: a disc, a translucent plate, turned labels.
  void SetUp() override {
    EngineFixture::SetUp();
    Build(0x34B36B);
  }
  void Build(Uint32 spotColour) {
    wheel = Node("Wheel", Root(), {0, 0}, {600, 600});
    Image* disc = AddImage(Node("Disc", wheel, {0, 0}, {560, 560}), Color::FromHex(0x5B3FA8), ImageShape::Circle);
    disc->outlineWidth = 20;
    disc->outlineColor = Color::FromHex(0xF2AE2E);
    GameObject* plate = Node("Plate", wheel, {0, 150}, {200, 120});
    AddImage(plate, Color(1, 1, 1, 0.4f), ImageShape::RoundedRect, 30);
    for (int k = 0; k < 4; ++k) {
      GameObject* label = Node("Label", wheel, {0, 0}, {240, 60});
      label->rect().anchoredPosition = {k % 2 ? 160.0f : -160.0f, k < 2 ? -120.0f : 60.0f};
      label->rect().localRotationZ = 45.0f * k;
      AddText(label, "+" + std::to_string(50 * (k + 1)), 44, Color::White());
    }
    spot = AddImage(Node("Spot", wheel, {-120, 200}, {60, 60}), Color::FromHex(spotColour));
    layer = wheel->AddComponent<CachedLayer>();
  }

  static std::vector<Uint32> Pixels() {
    std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
    SDL_RenderReadPixels(engine::Render::Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kW * 4);
    return out;
  }
  static Uint32 PixelAt(const std::vector<Uint32>& p, engine::Vector2 world) {
    const engine::Vector2 at = engine::Render::WorldToPixel(world);
    return p[static_cast<size_t>(at.y) * kW + static_cast<size_t>(at.x)];
  }
  static int Difference(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
  }
  // The frame as drawn with the layer off, then on.
  std::vector<Uint32> Drawn(bool cached) {
    layer->SetEnabled(cached);
    Step(3);
    return Pixels();
  }

  GameObject* wheel = nullptr;
  Image* spot = nullptr;
  CachedLayer* layer = nullptr;
};

TEST_F(CachedLayerTest, UprightItLooksAsItsPiecesDrawnOneByOne) {
  const std::vector<Uint32> pieces = Drawn(false), picture = Drawn(true);
  int most = 0;
  for (size_t i = 0; i < pieces.size(); ++i) most = std::max(most, Difference(pieces[i], picture[i]));
  // Translucent edges blend into the picture first and the frame after, each step rounding down.
  EXPECT_LE(most, 2);
}

TEST_F(CachedLayerTest, TurnedItIsItsUprightPictureTurned) {
  const std::vector<Uint32> upright = Drawn(true);
  wheel->rect().localRotationZ = 180;
  Step();
  const std::vector<Uint32> turned = Pixels();
  // The wheel turns about the pixel corner at the screen's centre: (x, y) goes to (W-1-x, H-1-y).
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      wrong += turned[static_cast<size_t>(y) * kW + x] != upright[static_cast<size_t>(kH - 1 - y) * kW + (kW - 1 - x)];
  EXPECT_EQ(wrong, 0);
}

TEST_F(CachedLayerTest, AChangeInsideShowsOnTheNextFrame) {
  Drawn(true);
  for (float degrees : {0.0f, 30.0f}) {
    wheel->rect().localRotationZ = degrees;
    Step(engine::Render::detail::FrameList::kSettleFrames + 5);  // what stays the same settles
    const Uint32 next = spot->color.r > 0.5f ? 0x34B36B : 0xE8503A;
    spot->color = Color::FromHex(next);
    Step();
    const std::vector<Uint32> changed = Pixels();
    EXPECT_EQ(PixelAt(changed, spot->gameObject()->WorldPosition()) & 0xFFFFFF, next) << "at " << degrees;
    // Redrawn where it changed, in the picture and on the screen, it equals a wheel drawn afresh.
    GameObject::Destroy(wheel);
    Step();  // gone at the end of the frame
    Build(next);
    wheel->rect().localRotationZ = degrees;
    Step(3);
    EXPECT_EQ(changed, Pixels()) << "at " << degrees;
  }
}

TEST_F(CachedLayerTest, WhileItsSizeChangesItIsDrawnAsUsual) {
  Drawn(true);
  wheel->rect().localScale = {0.8f, 0.8f, 1};
  Step();
  wheel->rect().localScale = {0.85f, 0.85f, 1};
  Step();
  const std::vector<Uint32> growing = Pixels();
  EXPECT_EQ(growing, Drawn(false));
}

// A breathing button: a raised face (its lip below its rectangle) with a shadowed label, its
// own scale between 1 and 1.05, its picture made at 1.05.
class HeldLayerTest : public CachedLayerTest {
 protected:
  void SetUp() override {
    CachedLayerTest::SetUp();
    GameObject::Destroy(wheel);
    Step();
    face = Node("Face", Root(), {0, -400}, {640, 210});
    Image* image = AddImage(face, Color::FromHex(0xFF8A3D), ImageShape::RoundedRect, 105);
    image->lipDepth = 16;
    image->lipColor = Color::FromHex(0xD9622B);
    engine::Text* label = AddText(Node("Label", face, {0, 8}, {560, 150}), "LEVEL 12", 92, Color::White());
    label->shadowColor = Color::FromHex(0xD9622B);
    label->shadowOffset = {0, -6};
    layer = face->AddComponent<CachedLayer>();
    layer->heldScale = 1.05f;
    layer->margin = 16;
  }
  // The frame on which a breath reaches `scale`, growing into it.
  std::vector<Uint32> DrawnAt(float scale, bool cached) {
    layer->SetEnabled(cached);
    for (float to : {scale - 0.003f, scale - 0.002f, scale - 0.001f, scale}) {
      face->rect().localScale = {to, to, 1};
      Step();
    }
    return Pixels();
  }
  // Pixels of the two frames more than `levels` apart on some channel.
  static int Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int levels) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += Difference(a[i], b[i]) > levels;
    return n;
  }
  GameObject* face = nullptr;
};

TEST_F(HeldLayerTest, AtItsLargestItLooksAsItsPiecesDrawnOneByOne) {
  EXPECT_EQ(Differing(DrawnAt(1.05f, false), DrawnAt(1.05f, true), 2), 0);
}

TEST_F(HeldLayerTest, SmallerItIsThePictureShrunkToTheSizeShownLipAndAll) {
  for (float scale : {1.0f, 1.025f}) {
    const std::vector<Uint32> pieces = DrawnAt(scale, false), picture = DrawnAt(scale, true);
    const engine::Vector2 centre = face->WorldPosition();
    // Its lip shows, and nothing where only the largest face would reach.
    const engine::Vector2 lip = centre + engine::Vector2{0, -105 * scale - 8};
    EXPECT_EQ(PixelAt(picture, lip) & 0xFFFFFF, 0xD9622Bu) << scale;
    const engine::Vector2 beyond = centre + engine::Vector2{320 * scale + 6, 0};
    EXPECT_EQ(PixelAt(picture, beyond), PixelAt(pieces, beyond)) << scale;
    // Resampled, soft edges differ (the label's most, some 3,000 pixels); drawn at its largest
    // size or with its lip cut off, bands of ten thousand would.
    EXPECT_LT(Differing(pieces, picture, 48), 5000) << scale;
  }
}

TEST_F(HeldLayerTest, ItsOwnGroupFadesThePictureAsAWholeAndKeepsIt) {
  auto* group = face->AddComponent<engine::CanvasGroup>();
  const std::vector<Uint32> whole = DrawnAt(1.02f, true);
  long uploads = 0;
  for (float alpha : {0.9f, 0.7f, 0.5f}) {
    group->alpha = alpha;
    Step();
    uploads += engine::Render::FrameStats().textureUploads;
  }
  EXPECT_EQ(uploads, 0);  // the fade made no new picture
  // Half faded, the face is half its colour over what lies under it, the lip under it unseen.
  const std::vector<Uint32> half = Pixels();
  const engine::Vector2 inside = face->WorldPosition() + engine::Vector2{-250, 0};
  const Uint32 under = PixelAt(half, {-500, 900}), shown = PixelAt(whole, inside);
  Uint32 expected = 0;
  for (int shift = 0; shift < 24; shift += 8)
    expected |= ((((under >> shift) & 255) + ((shown >> shift) & 255) + 1) / 2) << shift;
  EXPECT_LE(Difference(PixelAt(half, inside), expected), 2);
}

TEST_F(HeldLayerTest, BreathingAndMovingItMakesNoNewPicture) {
  DrawnAt(1.0f, true);
  long uploads = 0;
  for (int i = 1; i <= 12; ++i) {
    face->rect().localScale = {1 + 0.004f * i, 1 + 0.004f * i, 1};
    face->rect().anchoredPosition.x = 3.3f * i;
    Step();
    uploads += engine::Render::FrameStats().textureUploads;
  }
  EXPECT_EQ(uploads, 0);
  // Where it went, it shows.
  const std::vector<Uint32> moved = Pixels();
  EXPECT_EQ(PixelAt(moved, face->WorldPosition() + engine::Vector2{-250, 0}) & 0xFFFFFF, 0xFF8A3Du);
}

}  // namespace
