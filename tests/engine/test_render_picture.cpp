// Opaque PNG pictures read straight into their texture must show exactly what SDL_image's decode
// and SDL's conversion show; any other kind of PNG, or a broken one, is left to SDL_image.
#include <gtest/gtest.h>
#include <png.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Render.h"
#include "support/EngineFixture.h"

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

void WritePng(const std::filesystem::path& file, const PngKind& kind) {
  FILE* out = std::fopen(file.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, kW, kH, kind.depth, kind.colour, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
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
  std::vector<png_byte> row(static_cast<size_t>(kW) * channels * bytes);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < kH; ++y) {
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

class RenderPictureTest : public zqtest::EngineFixture {};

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
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zq_render_picture_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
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
  std::filesystem::remove_all(dir);
}

}  // namespace
