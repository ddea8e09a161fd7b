// Opaque PNG pictures read straight into their texture must show exactly what SDL_image's decode
// and SDL's conversion show; any other kind of PNG, or a broken one, is left to SDL_image. A
// screenshot written from the frame's own pixels holds what the frame shows. A packed picture
// shows what the same picture shows as a texture, and any part of it drawn again equals it drawn
// whole.
#include <gtest/gtest.h>
#include <png.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "engine/RenderFrame.h"
#include "engine/Resources.h"
#include "engine/Ui.h"
#include "engine/UiBuild.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Image;

namespace {

constexpr int kW = 37, kH = 23;

struct PngKind {
  const char* name;
  int colour;
  int depth;
  bool interlaced;
  bool transparentColour;
  bool straight;  // read straight into its texture
};

void WritePng(const std::filesystem::path& file, const PngKind& kind, int width = kW, int height = kH) {
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, width, height, kind.depth, kind.colour, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[4] = {{10, 20, 30}, {200, 100, 50}, {0, 255, 128}, {255, 255, 255}};
  if (kind.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 4);
  if (kind.transparentColour) {
    png_color_16 key{};
    key.red = 7, key.green = 3, key.blue = 11;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const int bytes = kind.depth / 8 ? kind.depth / 8 : 1;
  std::vector<png_byte> row(static_cast<size_t>(width) * channels * bytes);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<png_byte>(kind.colour == PNG_COLOR_TYPE_PALETTE ? (i + y) % 4 : (i * 7 + y * 13) % 256);
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

// The texture's pixels, copied unblended onto the frame and read back.
std::vector<Uint32> Shown(SDL_Texture* texture) {
  SDL_Renderer* renderer = engine::Render::Sdl();
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect area{0, 0, kW, kH};
  SDL_RenderCopy(renderer, texture, nullptr, &area);
  std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
  SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kW * 4);
  return pixels;
}

class RenderPictureTest : public zqtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    dir = std::filesystem::temp_directory_path() / ("zq_render_picture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    EngineFixture::TearDown();
  }
  static std::vector<Uint32> Frame() {
    const engine::Vector2 size = engine::Render::PixelSize();
    std::vector<Uint32> out(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    SDL_RenderReadPixels(engine::Render::Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), static_cast<int>(size.x) * 4);
    return out;
  }
  std::filesystem::path dir;
};

TEST_F(RenderPictureTest, AnOpaquePngReadStraightShowsWhatSdlImageShows) {
  const PngKind kinds[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true},
      {"rgb_interlaced", PNG_COLOR_TYPE_RGB, 8, true, false, true},
      {"rgb_transparent_colour", PNG_COLOR_TYPE_RGB, 8, false, true, false},
      {"rgb_16_bits", PNG_COLOR_TYPE_RGB, 16, false, false, false},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false, false},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false, false, false},
  };
  for (const PngKind& kind : kinds) {
    const std::filesystem::path file = dir / (std::string(kind.name) + ".png");
    WritePng(file, kind);
    SDL_Texture* straight = engine::Render::DecodeOpaquePng(file);
    EXPECT_EQ(straight != nullptr, kind.straight) << kind.name;
    if (!straight) continue;
    SDL_Texture* decoded = engine::Render::TextureFromDecoded(IMG_Load(file.c_str()), true);
    ASSERT_NE(decoded, nullptr) << kind.name;
    EXPECT_EQ(engine::Render::TextureSize(straight).x, kW);
    EXPECT_EQ(Shown(straight), Shown(decoded)) << kind.name;
    SDL_DestroyTexture(straight);
    SDL_DestroyTexture(decoded);
  }
  // A file cut short is refused, not half shown.
  const std::filesystem::path whole = dir / "rgb.png", cut = dir / "cut.png";
  std::filesystem::copy_file(whole, cut);
  std::filesystem::resize_file(cut, std::filesystem::file_size(whole) / 2);
  EXPECT_EQ(engine::Render::DecodeOpaquePng(cut), nullptr);
  EXPECT_EQ(engine::Render::DecodeOpaquePng(dir / "missing.png"), nullptr);
}

TEST_F(RenderPictureTest, AScreenshotHoldsWhatTheFrameShows) {
  using namespace engine::UiBuild;
  // Translucent shapes over opaque ones, a picture and text: every channel takes many values.
  AddImage(Node("Back", Root(), {0, 0}, {1080, 1920}), engine::Color::FromHex(0x204080));
  AddImage(Node("Veil", Root(), {100, 200}, {600, 500}), engine::Color(0.9f, 0.3f, 0.1f, 0.45f), engine::ImageShape::RoundedRect, 60);
  AddText(Node("Label", Root(), {-200, -300}, {500, 120}), "Quill", 90, engine::Color::White());
  const PngKind rgb{"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true};
  WritePng(dir / "picture.png", rgb);
  Image* picture = AddImage(Node("Picture", Root(), {-300, 500}, {kW * 3, kH * 3}), engine::Color::White());
  picture->texture = engine::Resources::DecodeTexture(dir / "picture.png", false);
  Step(3);
  const std::filesystem::path shot = dir / "shots" / "frame.png";
  ASSERT_TRUE(engine::Render::SaveScreenshot(shot));
  SDL_Surface* read = IMG_Load(shot.c_str());
  ASSERT_NE(read, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(argb, nullptr);
  ASSERT_EQ(argb->w, 1080);
  ASSERT_EQ(argb->h, 1920);
  std::vector<Uint32> saved(static_cast<size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&saved[static_cast<size_t>(y) * argb->w], static_cast<Uint8*>(argb->pixels) + y * argb->pitch, argb->w * 4u);
  SDL_FreeSurface(argb);
  EXPECT_TRUE(saved == Frame());
  // A place that cannot be written is reported, not taken for done.
  EXPECT_FALSE(engine::Render::SaveScreenshot(dir / "picture.png" / "frame.png"));
}

// A picture as large as the screen coming in (a backdrop) is not held beside the underlay: the
// underlay goes first, and stays away while the screen changes, though nothing moves yet.
TEST_F(RenderPictureTest, AScreenSizedPictureComingInLetsTheUnderlayGo) {
  using namespace engine::UiBuild;
  AddImage(Node("Back", Root(), {0, 0}, {1080, 1920}), engine::Color::FromHex(0x204080));
  AddText(Node("Label", Root(), {0, 300}, {500, 120}), "Quill", 90, engine::Color::White());
  Step(engine::Render::detail::FrameList::kSettleFrames + 2);
  ASSERT_GT(engine::Render::UnderlayBytes(), 0u) << "the still screen never settled";
  const PngKind rgb{"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true};
  WritePng(dir / "backdrop.png", rgb, 1080, 1920);
  std::shared_ptr<engine::Texture> backdrop = engine::Resources::DecodeTexture(dir / "backdrop.png", false);
  ASSERT_TRUE(backdrop && backdrop->Sdl());
  EXPECT_EQ(engine::Render::UnderlayBytes(), 0u);
  Step(engine::Render::detail::FrameList::kSettleFrames / 2);
  EXPECT_EQ(engine::Render::UnderlayBytes(), 0u) << "made again while the picture comes in";
  Step(engine::Render::detail::FrameList::kSettleFrames);
  EXPECT_GT(engine::Render::UnderlayBytes(), 0u) << "never made again";
}

// Packed pictures (three bytes a pixel, drawn by our own code) against the same picture as a
// texture the renderer draws.

constexpr int kPackedW = 300, kPackedH = 180;

struct PackedCase {
  const char* name;
  engine::Vector2 size;  // on screen, in pixels
  engine::Rect uv;
  // Per channel: none at its own size. Scaled, the two filters' weights round apart: on this
  // pattern, whose neighbours differ by up to 255 levels, by a few levels (a pixel out of place
  // would be off by a hundred).
  int tolerance;
};

TEST_F(RenderPictureTest, APackedPictureShowsWhatTheSamePictureShowsAsATexture) {
  using namespace engine::UiBuild;
  const PackedCase cases[] = {
      {"own size", {kPackedW, kPackedH}, {0, 0, 1, 1}, 0},
      {"in part", {kPackedW / 2, kPackedH}, {0.25f, 0, 0.5f, 1}, 0},
      {"larger", {kPackedW * 2.4f, kPackedH * 2.4f}, {0, 0, 1, 1}, 4},
      {"smaller", {kPackedW * 0.45f, kPackedH * 0.45f}, {0, 0, 1, 1}, 4},
      {"larger, in part", {kPackedW * 1.5f, kPackedH * 3}, {0.1f, 0.2f, 0.5f, 0.6f}, 4},
  };
  WritePng(dir / "packed.png", {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true}, kPackedW, kPackedH);
  for (const PackedCase& c : cases) {
    std::vector<Uint32> frames[2];
    for (const bool packed : {false, true}) {
      GameObject* root = Node("Case", Root(), {0, 0}, {1080, 1920});
      AddImage(Node("Back", root, {0, 0}, {1080, 1920}), engine::Color::FromHex(0x102030));
      std::shared_ptr<engine::Texture> texture = engine::Resources::DecodeTexture(dir / "packed.png", false, packed);
      ASSERT_NE(texture, nullptr);
      EXPECT_EQ(engine::Render::TextureSize(texture->Sdl()), engine::Vector2(kPackedW, kPackedH));
      Image* image = AddImage(Node("Picture", root, {-100.5f, 200.25f}, c.size), engine::Color::White());
      image->texture = texture;
      image->uvRect = c.uv;
      Step(3);  // the texture's scaled copy is made once its size held for two frames
      engine::Render::Invalidate();
      Step();
      frames[packed] = Frame();
      GameObject::Destroy(root);
      Step();
    }
    int worst = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
      for (int shift : {0, 8, 16, 24})
        worst = std::max(worst, std::abs(int((frames[0][i] >> shift) & 255) - int((frames[1][i] >> shift) & 255)));
    EXPECT_LE(worst, c.tolerance) << c.name;
  }
}

// The underlay redraws a packed picture only where something over it changed: that part equals
// the picture drawn whole, scaled or not, wherever the change lies.
TEST_F(RenderPictureTest, APartOfAPackedPictureDrawnAgainEqualsItDrawnWhole) {
  using namespace engine::UiBuild;
  WritePng(dir / "packed.png", {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true}, kPackedW, kPackedH);
  std::shared_ptr<engine::Texture> texture = engine::Resources::DecodeTexture(dir / "packed.png", false, true);
  ASSERT_NE(texture, nullptr);
  for (const engine::Vector2 size : {engine::Vector2{kPackedW, kPackedH}, engine::Vector2{1210.5f, 2000}}) {
    GameObject* root = Node("Case", Root(), {0, 0}, {1080, 1920});
    Image* image = AddImage(Node("Picture", root, {3.25f, -7.5f}, size), engine::Color::White());
    image->texture = texture;
    GameObject* mark = Node("Mark", root, {-130, 95}, {77, 51});
    AddImage(mark, engine::Color(1, 1, 1, 0.5f));
    mark->SetActive(false);
    Step(2);
    const std::vector<Uint32> whole = Frame();
    Step(engine::Render::detail::FrameList::kSettleFrames + 2);
    ASSERT_GT(engine::Render::UnderlayBytes(), 0u);
    for (const engine::Vector2 at : {engine::Vector2{-130, 95}, engine::Vector2{311, -402}}) {
      mark->rect().anchoredPosition = at;
      mark->SetActive(true);
      Step(engine::Render::detail::FrameList::kSettleFrames + 2);  // taken into the underlay
      mark->SetActive(false);
      Step(engine::Render::detail::FrameList::kSettleFrames + 2);  // and out of it again
      EXPECT_TRUE(Frame() == whole) << "picture " << size.x << " x " << size.y << ", mark at " << at.x << ", " << at.y;
    }
    GameObject::Destroy(root);
    Step();
  }
}

// A packed picture is held decoded only while frames draw it straight (it fades, say); once only
// the underlay shows it, it is held compressed, and what the frame shows stays the same.
TEST_F(RenderPictureTest, APackedPictureIsHeldDecodedOnlyWhileFramesDrawItStraight) {
  using namespace engine::UiBuild;
  constexpr long kSettle = engine::Render::detail::FrameList::kSettleFrames;
  const size_t decoded = static_cast<size_t>(kPackedW) * kPackedH * 3;
  WritePng(dir / "packed.png", {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true}, kPackedW, kPackedH);
  std::shared_ptr<engine::Texture> texture = engine::Resources::DecodeTexture(dir / "packed.png", false, true);
  ASSERT_NE(texture, nullptr);
  GameObject* root = Node("Case", Root(), {0, 0}, {1080, 1920});
  AddImage(Node("Back", root, {0, 0}, {1080, 1920}), engine::Color::FromHex(0x102030));
  Image* image = AddImage(Node("Picture", root, {40, -25}, {kPackedW * 1.5f, kPackedH * 1.5f}), engine::Color::White());
  image->texture = texture;
  Step(2);
  EXPECT_GE(engine::Render::PackedBytes(), decoded);
  const std::vector<Uint32> whole = Frame();

  Step(kSettle + 2);
  ASSERT_GT(engine::Render::UnderlayBytes(), 0u);
  EXPECT_LT(engine::Render::PackedBytes(), decoded / 2) << "only the underlay shows it";
  EXPECT_TRUE(Frame() == whole);

  for (float alpha : {0.8f, 0.6f, 0.7f, 0.9f}) {
    image->color = engine::Color(1, 1, 1, alpha);
    Step();
    EXPECT_GE(engine::Render::PackedBytes(), decoded) << "fading at " << alpha;
  }
  image->color = engine::Color::White();
  Step(kSettle + 32);
  EXPECT_LT(engine::Render::PackedBytes(), decoded / 2) << "settled again";
  EXPECT_TRUE(Frame() == whole);
  GameObject::Destroy(root);
  Step();
}

// A turned packed picture is drawn from a texture of its part, as a turned texture is.
TEST_F(RenderPictureTest, ATurnedPackedPictureShowsItsPart) {
  using namespace engine::UiBuild;
  WritePng(dir / "packed.png", {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true}, kPackedW, kPackedH);
  std::vector<Uint32> frames[2];
  for (const bool packed : {false, true}) {
    GameObject* root = Node("Case", Root(), {0, 0}, {1080, 1920});
    std::shared_ptr<engine::Texture> texture = engine::Resources::DecodeTexture(dir / "packed.png", false, packed);
    ASSERT_NE(texture, nullptr);
    GameObject* piece = Node("Piece", root, {50, -60}, {120, 90});
    piece->rect().localRotationZ = 30;
    Image* image = AddImage(piece, engine::Color::White());
    image->texture = texture;
    image->uvRect = {0.5f, 0.25f, 0.4f, 0.5f};
    Step(2);
    frames[packed] = Frame();
    GameObject::Destroy(root);
    Step();
  }
  long total = 0, count = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) {
    if (frames[0][i] == frames[1][i]) continue;
    for (int shift : {0, 8, 16}) total += std::abs(int((frames[0][i] >> shift) & 255) - int((frames[1][i] >> shift) & 255));
    ++count;
  }
  // Sampled from a texture of the part alone, only its edge may blend differently.
  EXPECT_LT(count, 2000) << "mean difference " << (count ? total / (3 * count) : 0);
}

}  // namespace
