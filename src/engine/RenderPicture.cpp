// Opaque PNG pictures read straight into their texture's pixels: libpng writes each row in the
// frame's own byte order, so a full-screen backdrop is never held a second time, decoded, beside
// the texture it ends up in.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "engine/RenderInternal.h"

namespace engine::Render {

using namespace detail;

namespace {

struct PngReader {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// libpng reports a broken file by jumping here; the texture, if made, is let go by the caller.
bool ReadRows(PngReader& r, SDL_Texture* texture, int height) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = static_cast<png_bytep>(pixels) + static_cast<ptrdiff_t>(y) * pitch;
  bool ok = false;
  if (setjmp(png_jmpbuf(r.png)) == 0) {
    png_read_image(r.png, rows.data());
    ok = true;
  }
  SDL_UnlockTexture(texture);
  return ok;
}

}  // namespace

SDL_Texture* DecodeOpaquePng(const std::filesystem::path& file) {
  auto& s = S();
  // Bytes B, G, R, A in memory are the frame's ARGB8888 on a little-endian machine; the software
  // renderer lets its texture pixels be written in place.
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !s.software || !s.renderer || FramePixelFormat() != SDL_PIXELFORMAT_ARGB8888)
    return nullptr;
  PngReader r;
  r.file = std::fopen(file.c_str(), "rb");
  png_byte signature[8];
  if (!r.file || std::fread(signature, 1, sizeof signature, r.file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0)
    return nullptr;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!r.png) return nullptr;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return nullptr;
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  if (setjmp(png_jmpbuf(r.png)) != 0) return nullptr;
  png_init_io(r.png, r.file);
  png_set_sig_bytes(r.png, sizeof signature);
  png_read_info(r.png, r.info);
  png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  // Anything else (alpha, a palette, grey, a transparent colour, 16 bits) goes through SDL_image.
  if (colour != PNG_COLOR_TYPE_RGB || depth != 8 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) || w == 0 || h == 0 ||
      w > 16384 || h > 16384)
    return nullptr;
  png_set_bgr(r.png);
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  SDL_Texture* texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           static_cast<int>(w), static_cast<int>(h));
  if (!texture) return nullptr;
  if (!ReadRows(r, texture, static_cast<int>(h))) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  MarkOpaque(texture);
  return texture;
}

}  // namespace engine::Render
