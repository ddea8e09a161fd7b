// PNG pictures straight between files and the frame's own pixels: an opaque picture is read into
// its texture's rows in the frame's byte order, and a screenshot is written from the frame's rows,
// so a full screen of pixels is never held a second time, converted, on the way.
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

// libpng reports a broken file by jumping here; the texture or picture, if made, is let go by
// the caller.
bool ReadRowsInto(PngReader& r, Uint8* pixels, int pitch, int height) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = pixels + static_cast<ptrdiff_t>(y) * pitch;
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_read_image(r.png, rows.data());
  return true;
}

bool ReadRows(PngReader& r, SDL_Texture* texture, int height) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  const bool ok = ReadRowsInto(r, static_cast<Uint8*>(pixels), pitch, height);
  SDL_UnlockTexture(texture);
  return ok;
}

struct PngWriter {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

}  // namespace

namespace detail {

bool WriteFramePng(const SDL_Surface* frame, const std::filesystem::path& file) {
  // Bytes B, G, R, A in memory: an RGBA row with red and blue swapped.
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!w.png) return false;
  w.info = png_create_info_struct(w.png);
  if (!w.info) return false;
  w.file = std::fopen(file.c_str(), "wb");
  if (!w.file) return false;
  if (setjmp(png_jmpbuf(w.png)) != 0) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(frame->w), static_cast<png_uint_32>(frame->h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_set_bgr(w.png);
  const auto* pixels = static_cast<const png_byte*>(frame->pixels);
  for (int y = 0; y < frame->h; ++y) png_write_row(w.png, pixels + static_cast<ptrdiff_t>(y) * frame->pitch);
  png_write_end(w.png, nullptr);
  const bool closed = std::fclose(w.file) == 0;
  w.file = nullptr;
  return closed;
}

}  // namespace detail

namespace {

// Opens an 8-bit RGB PNG without a transparent colour and reads its header; false for anything
// else (then it goes through SDL_image), or when the renderer cannot take pixels straight.
bool OpenOpaquePng(const std::filesystem::path& file, PngReader& r, png_uint_32& w, png_uint_32& h) {
  auto& s = S();
  // Bytes B, G, R, A in memory are the frame's ARGB8888 on a little-endian machine; the software
  // renderer lets its texture pixels be written in place.
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !s.software || !s.renderer || FramePixelFormat() != SDL_PIXELFORMAT_ARGB8888)
    return false;
  r.file = std::fopen(file.c_str(), "rb");
  png_byte signature[8];
  if (!r.file || std::fread(signature, 1, sizeof signature, r.file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0)
    return false;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!r.png) return false;
  r.info = png_create_info_struct(r.png);
  if (!r.info) return false;
  int depth = 0, colour = 0;
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_init_io(r.png, r.file);
  png_set_sig_bytes(r.png, sizeof signature);
  png_read_info(r.png, r.info);
  png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  // Anything else (alpha, a palette, grey, a transparent colour, 16 bits) goes through SDL_image.
  if (colour != PNG_COLOR_TYPE_RGB || depth != 8 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) || w == 0 || h == 0 ||
      w > 16384 || h > 16384)
    return false;
  // A picture as large as the screen comes in (a backdrop, cross-faded in or covering all): every
  // pixel changes, and the underlay would go at this frame's end anyway. It goes first, so the
  // two are not held at once.
  if (static_cast<double>(w) * h >= 0.7 * s.pixels.x * s.pixels.y) s.frame.ReleaseUnderlay();
  return true;
}

}  // namespace

SDL_Texture* DecodeOpaquePng(const std::filesystem::path& file) {
  auto& s = S();
  PngReader r;
  png_uint_32 w = 0, h = 0;
  if (!OpenOpaquePng(file, r, w, h)) return nullptr;
  if (setjmp(png_jmpbuf(r.png)) != 0) return nullptr;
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

SDL_Texture* DecodePackedPng(const std::filesystem::path& file) {
  PngReader r;
  png_uint_32 w = 0, h = 0;
  if (!OpenOpaquePng(file, r, w, h)) return nullptr;
  if (setjmp(png_jmpbuf(r.png)) != 0) return nullptr;
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  // Bytes R, G, B as the file has them.
  auto picture = std::make_unique<PackedPicture>(static_cast<int>(w), static_cast<int>(h));
  if (!ReadRowsInto(r, picture->Pixels(), static_cast<int>(w) * 3, static_cast<int>(h)) || !picture->Pack()) return nullptr;
  picture->DrawnDirectly(S().frameNumber);  // it is about to be: it stays warm until it settles
  return AdoptPacked(std::move(picture));
}

}  // namespace engine::Render
