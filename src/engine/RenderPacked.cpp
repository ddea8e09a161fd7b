// Packed pictures: a backdrop kept compressed, three bytes a pixel, decoded whole only while
// frames draw it straight (PackedPicture), and drawn by our own code into the target a band at a
// time, unscaled or smoothly scaled. A texture of the renderer would hold it four bytes a pixel
// (and a scaled copy at the screen's size besides): a full screen of memory for a picture that
// is mostly drawn once, into the underlay.
//
// Every pixel drawn is a function of where it lies in the picture's rectangle alone, never of
// the band or the clip it is drawn under: a part of the picture redrawn equals the same part of
// the picture drawn whole.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/RenderInternal.h"

namespace engine::Render::detail {
namespace {

// A warm picture not drawn straight into the frame for this long lets its decoded pixels go.
constexpr long kWarmFrames = 30;

// The band a piece of the picture is drawn through: XRGB, so that a fade blends it with the
// renderer's fast constant-alpha blit rather than its per-pixel one (ten times slower).
constexpr int kBandWidth = 512, kBandHeight = 32;

// Where output pixel `i` of `out` samples `in` source pixels, in 1/256ths: pixel centres map to
// pixel centres, clamped to the edge pixels.
struct Tap {
  int first, second;  // source indices
  int weight;         // of `second`, 0..255
};

Tap TapAt(int i, int out, int in, bool flipped) {
  if (flipped) i = out - 1 - i;
  const int64_t at = (static_cast<int64_t>(2 * i + 1) * in * 256) / (2 * static_cast<int64_t>(out)) - 128;
  const int64_t clamped = std::clamp<int64_t>(at, 0, static_cast<int64_t>(in - 1) * 256);
  const int first = static_cast<int>(clamped >> 8);
  return {first, std::min(first + 1, in - 1), static_cast<int>(clamped & 255)};
}

inline uint32_t Lerp(uint32_t a, uint32_t b, int w) { return (a * (256 - w) + b * w + 128) >> 8; }

// Fills `piece` (target pixels) of the picture's `src` drawn over `dst` into `out`.
void FillPiece(const PackedPicture& picture, const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& piece, int flip,
               Uint8* out, int pitch) {
  const bool flipX = flip & SDL_FLIP_HORIZONTAL, flipY = flip & SDL_FLIP_VERTICAL;
  const bool unscaled = src.w == dst.w && src.h == dst.h;
  Tap columns[kBandWidth];
  for (int x = 0; x < piece.w; ++x) columns[x] = TapAt(piece.x - dst.x + x, dst.w, src.w, flipX);
  for (int y = 0; y < piece.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y) * pitch);
    const Tap r = TapAt(piece.y - dst.y + y, dst.h, src.h, flipY);
    const Uint8* upper = picture.Row(src.y + r.first);
    const Uint8* lower = unscaled ? upper : picture.Row(src.y + r.second);
    if (!upper || !lower) {  // a band that could not be decoded: black rather than stale pixels
      std::fill(row, row + piece.w, 0xFF000000u);
      continue;
    }
    upper += src.x * 3;
    lower += src.x * 3;
    if (unscaled) {
      for (int x = 0; x < piece.w; ++x) {
        const Uint8* p = upper + columns[x].first * 3;
        row[x] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      }
      continue;
    }
    for (int x = 0; x < piece.w; ++x) {
      const Tap& c = columns[x];
      const Uint8 *a = upper + c.first * 3, *b = upper + c.second * 3, *d = lower + c.first * 3, *e = lower + c.second * 3;
      uint32_t channel[3];
      for (int k = 0; k < 3; ++k) channel[k] = Lerp(Lerp(a[k], b[k], c.weight), Lerp(d[k], e[k], c.weight), r.weight);
      row[x] = 0xFF000000u | (channel[0] << 16) | (channel[1] << 8) | channel[2];
    }
  }
}

}  // namespace

const PackedPicture* PackedPixels(SDL_Texture* texture) {
  auto& s = S();
  if (s.packed.empty() || !texture) return nullptr;
  auto it = s.packed.find(texture);
  return it == s.packed.end() ? nullptr : it->second.get();
}

SDL_Texture* AdoptPacked(std::unique_ptr<PackedPicture> picture) {
  auto& s = S();
  if (!picture || !picture->Packed() || !s.renderer) return nullptr;
  // The handle the frame's commands and the caches know the picture by; it is never drawn.
  SDL_Texture* handle = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  MarkOpaque(handle);
  s.packed[handle] = std::move(picture);
  return handle;
}

SDL_Texture* PackedPart(SDL_Texture* handle, const PackedPicture& picture, Rect& t) {
  auto& s = S();
  const int w = picture.Width(), h = picture.Height();
  SDL_Rect src{static_cast<int>(t.x * w + 0.5f), static_cast<int>(t.y * h + 0.5f), static_cast<int>(t.width * w + 0.5f),
               static_cast<int>(t.height * h + 0.5f)};
  const SDL_Rect bounds{0, 0, w, h};
  if (!Intersect(src, bounds, src)) return nullptr;
  t = Rect{0, 0, 1, 1};
  State::Scaled& entry = s.scaled[State::ScaledKey{handle, src, src.w, src.h}];
  entry.lastUsed = s.frameNumber;
  if (entry.texture) return entry.texture;
  entry.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, src.w, src.h);
  if (!entry.texture) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < src.h; y += kBandHeight) {
      for (int x = 0; x < src.w; x += kBandWidth) {
        const SDL_Rect piece{x, y, std::min(kBandWidth, src.w - x), std::min(kBandHeight, src.h - y)};
        FillPiece(picture, src, SDL_Rect{0, 0, src.w, src.h}, piece, 0,
                  static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch + x * 4, pitch);
      }
    }
    SDL_UnlockTexture(entry.texture);
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  MarkOpaque(entry.texture);
  ++s.stats.textureUploads;
  MarkUnsettled();
  return entry.texture;
}

void FreePacked(SDL_Texture* texture) {
  auto& s = S();
  auto it = s.packed.find(texture);
  if (it == s.packed.end()) return;
  s.releasedBytes += it->second->Bytes();
  s.packed.erase(it);
}

void FreeAllPacked() {
  auto& s = S();
  s.packed.clear();
}

void CoolPacked() {
  auto& s = S();
  for (auto& [handle, picture] : s.packed)
    if (picture->IsWarm() && picture->LastDrawnDirectly() < s.frameNumber - kWarmFrames) picture->Cool();
}

void DrawPacked(SDL_Renderer* renderer, SDL_Texture*& band, const Command& c, const SDL_Rect& clip, bool direct) {
  const SDL_Rect dst{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
  SDL_Rect area;
  if (!c.packed || !Intersect(dst, clip, area)) return;
  if (direct) {
    // Drawn frame after frame while it comes in or fades: decoding it band by band every frame
    // would cost more than the rest of the frame.
    c.packed->Warm();
    c.packed->DrawnDirectly(S().frameNumber);
  }
  if (!band) band = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kBandWidth, kBandHeight);
  if (!band) return;
  SDL_SetTextureBlendMode(band, static_cast<SDL_BlendMode>(c.blend));
  SDL_SetTextureColorMod(band, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(band, c.a);
  for (int y = area.y; y < area.y + area.h; y += kBandHeight) {
    for (int x = area.x; x < area.x + area.w; x += kBandWidth) {
      const SDL_Rect piece{x, y, std::min(kBandWidth, area.x + area.w - x), std::min(kBandHeight, area.y + area.h - y)};
      const SDL_Rect in{0, 0, piece.w, piece.h};
      void* pixels = nullptr;
      int pitch = 0;
      // Locking waits for the queued copy of the last piece.
      if (SDL_LockTexture(band, &in, &pixels, &pitch) != 0) return;
      FillPiece(*c.packed, c.src, dst, piece, c.flip, static_cast<Uint8*>(pixels), pitch);
      SDL_UnlockTexture(band);
      SDL_RenderCopy(renderer, band, &in, &piece);
    }
  }
}

}  // namespace engine::Render::detail
