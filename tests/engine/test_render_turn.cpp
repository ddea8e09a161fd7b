// A turned picture drawn by our own blit: quarter turns move texels exactly, a faded one is its
// texels faded, a uniform picture at any angle blends exactly as a fill of its colour, the clip
// holds, and a frame that turns or redraws the picture in place, drawn where it changed, equals
// the same frame drawn in full.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/RenderFrame.h"

namespace {

using engine::Render::detail::BlendFill;
using engine::Render::detail::FrameList;

constexpr int kW = 64, kH = 64;

Uint32& At(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// A frame-sized software target over a busy background.
struct Target {
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) At(surface, x, y) = 0xFF000000u | (Uint32(x * 4) << 16) | (Uint32(y * 4) << 8) | Uint32((x * y) & 255);
  }
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(At(surface, x, y));
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// A premultiplied picture with a clear border one texel wide; `texel` gives the inside.
template <typename Texel>
SDL_Surface* Picture(int w, int h, Texel texel) {
  SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) At(p, x, y) = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 0 : texel(x, y);
  return p;
}

Uint32 Premultiplied(Uint32 a, Uint32 r, Uint32 g, Uint32 b) { return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | b * a / 255; }

// Premultiplied "over", one channel at a time.
Uint32 Over(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= (((d >> shift) & 255) * (255 - a) / 255 + ((s >> shift) & 255)) << shift;
  return out;
}

// The corners of a w x h picture turned by `degrees` (clockwise on screen) about its centre,
// which lands on `centre`.
void Corners(int w, int h, double degrees, SDL_FPoint centre, SDL_FPoint out[4]) {
  const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  const double px[4] = {0, double(w), double(w), 0}, py[4] = {0, 0, double(h), double(h)};
  for (int i = 0; i < 4; ++i) {
    const double x = px[i] - w / 2.0, y = py[i] - h / 2.0;
    out[i] = {static_cast<float>(centre.x + x * c - y * s), static_cast<float>(centre.y + x * s + y * c)};
  }
}

// One frame of the picture alone, or over a plain backdrop the frame draws first.
void DrawTurned(Target& t, FrameList& frames, SDL_Surface* picture, double degrees, SDL_FPoint centre, uint64_t version = 1,
                const SDL_Rect* clip = nullptr, bool backdrop = false, Uint8 fade = 255) {
  SDL_FPoint corners[4];
  Corners(picture->w, picture->h, degrees, centre, corners);
  frames.Begin();
  if (backdrop) frames.Fill(SDL_FRect{0, 0, kW, kH}, SDL_Color{30, 40, 50, 255}, SDL_BLENDMODE_NONE);
  frames.SetClip(clip);
  frames.Turned(nullptr, picture, version, corners, centre, std::hypot(picture->w, picture->h) / 2 + 1.5f, fade);
  frames.SetClip(nullptr);
  frames.Execute(t.renderer, t.surface, kW, kH, true);
}

TEST(TurnedBlitTest, AQuarterTurnMovesEveryTexelExactly) {
  SDL_Surface* picture = Picture(10, 6, [](int x, int y) { return Premultiplied(40 + x * 20, 250 - y * 30, x * 25, 77); });
  const struct {
    int degrees;
    int dx[2], dy[2];  // where texel (i, j) lands: centre + (dx . (i, j), dy . (i, j)) from the picture's centre
  } turns[] = {{0, {1, 0}, {0, 1}}, {90, {0, -1}, {1, 0}}, {180, {-1, 0}, {0, -1}}, {270, {0, 1}, {-1, 0}}};
  for (const auto& turn : turns) {
    Target t, expected;
    FrameList frames;
    const SDL_FPoint centre{30, 34};
    DrawTurned(t, frames, picture, turn.degrees, centre);
    for (int j = 0; j < picture->h; ++j)
      for (int i = 0; i < picture->w; ++i) {
        // Texel centres land on pixel centres: the pixel under a texel's centre shows it.
        const double x = i + 0.5 - picture->w / 2.0, y = j + 0.5 - picture->h / 2.0;
        const int sx = static_cast<int>(std::floor(centre.x + turn.dx[0] * x + turn.dx[1] * y));
        const int sy = static_cast<int>(std::floor(centre.y + turn.dy[0] * x + turn.dy[1] * y));
        At(expected.surface, sx, sy) = Over(At(picture, i, j), At(expected.surface, sx, sy));
      }
    EXPECT_EQ(t.Pixels(), expected.Pixels()) << "turned by " << turn.degrees;
  }
  SDL_FreeSurface(picture);
}

// Faded as a whole, every texel lands as itself times the fade, to within a level of rounding;
// the pictures' rows are long enough for the eight-a-step path and its tail.
TEST(TurnedBlitTest, AFadedPictureIsEveryTexelFaded) {
  SDL_Surface* picture = Picture(21, 6, [](int x, int y) { return Premultiplied(40 + x * 10, 250 - y * 30, x * 12, 77); });
  const SDL_FPoint centre{30.5f, 34};
  Target untouched;
  for (int fade : {128, 40, 0}) {
    Target t;
    FrameList frames;
    DrawTurned(t, frames, picture, 0, centre, 1, nullptr, false, static_cast<Uint8>(fade));
    int worst = 0;
    for (int j = 0; j < picture->h; ++j)
      for (int i = 0; i < picture->w; ++i) {
        const int sx = static_cast<int>(std::floor(centre.x + i + 0.5 - picture->w / 2.0));
        const int sy = static_cast<int>(std::floor(centre.y + j + 0.5 - picture->h / 2.0));
        Uint32 faded = 0;
        for (int shift = 0; shift < 32; shift += 8)
          faded |= static_cast<Uint32>(std::lround(((At(picture, i, j) >> shift) & 255) * fade / 255.0)) << shift;
        const Uint32 want = Over(faded, At(untouched.surface, sx, sy)), got = At(t.surface, sx, sy);
        for (int shift = 0; shift < 32; shift += 8)
          worst = std::max(worst, std::abs(static_cast<int>((want >> shift) & 255) - static_cast<int>((got >> shift) & 255)));
      }
    EXPECT_LE(worst, 1) << "faded to " << fade;
  }
  SDL_FreeSurface(picture);
}

TEST(TurnedBlitTest, AUniformPictureAtAnyAngleBlendsAsAFillOfItsColour) {
  const SDL_Color colours[] = {{200, 100, 50, 128}, {9, 250, 77, 255}, {255, 255, 255, 3}};
  const std::vector<Uint32> background = Target().Pixels();
  for (const SDL_Color& c : colours) {
    SDL_Surface* picture = Picture(40, 40, [&](int, int) { return Premultiplied(c.a, c.r, c.g, c.b); });
    for (double degrees : {0.0, 17.0, 37.5, 133.0}) {
      Target turned, filled;
      FrameList frames;
      const SDL_FPoint centre{31.3f, 32.6f};
      DrawTurned(turned, frames, picture, degrees, centre);
      BlendFill(filled.surface, SDL_Rect{0, 0, kW, kH}, c);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const double d = std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y);
          // Well inside the picture's coloured square: the fill; outside its corners: untouched.
          const Uint32 want = d < 17 ? At(filled.surface, x, y) : d > 30 ? background[y * kW + x] : At(turned.surface, x, y);
          ASSERT_EQ(At(turned.surface, x, y), want) << "pixel " << x << "," << y << " at " << degrees << " degrees, alpha " << int(c.a);
        }
    }
    SDL_FreeSurface(picture);
  }
}

TEST(TurnedBlitTest, NothingOutsideTheClipChanges) {
  SDL_Surface* picture = Picture(40, 30, [](int x, int y) { return Premultiplied(255, x * 6, y * 8, 99); });
  Target t;
  const std::vector<Uint32> before = t.Pixels();
  FrameList frames;
  const SDL_Rect clip{10, 0, 20, kH};
  DrawTurned(t, frames, picture, 25, SDL_FPoint{32, 32}, 1, &clip);
  const std::vector<Uint32> after = t.Pixels();
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= clip.x && x < clip.x + clip.w;
      if (!inside) ASSERT_EQ(after[y * kW + x], before[y * kW + x]) << "pixel " << x << "," << y;
      changed += inside && after[y * kW + x] != before[y * kW + x];
    }
  EXPECT_GT(changed, 20 * 20);  // the strip inside it is drawn
  SDL_FreeSurface(picture);
}

TEST(TurnedBlitTest, AFrameDrawnWhereItChangedEqualsTheSameFrameDrawnInFull) {
  // From one frame to the next the picture turns, moves, or is redrawn in place (a new version).
  const struct {
    double degrees[2];
    float x[2];
    bool redrawn;
  } changes[] = {{{0, 23}, {30, 30}, false}, {{23, 46}, {30, 36}, false}, {{10, 10}, {30, 30}, true}};
  for (const auto& change : changes) {
    SDL_Surface* picture = Picture(30, 24, [](int x, int y) { return Premultiplied(180, x * 8, y * 10, 40); });
    Target kept, fresh;
    FrameList keptFrames, freshFrames;
    DrawTurned(kept, keptFrames, picture, change.degrees[0], SDL_FPoint{change.x[0], 32}, 1, nullptr, true);
    if (change.redrawn)
      for (int x = 5; x < 20; ++x) At(picture, x, 8) = Premultiplied(255, 255, 255, 0);
    const uint64_t version = change.redrawn ? 2 : 1;
    DrawTurned(kept, keptFrames, picture, change.degrees[1], SDL_FPoint{change.x[1], 32}, version, nullptr, true);
    DrawTurned(fresh, freshFrames, picture, change.degrees[1], SDL_FPoint{change.x[1], 32}, version, nullptr, true);
    EXPECT_EQ(kept.Pixels(), fresh.Pixels()) << "from " << change.degrees[0] << " to " << change.degrees[1] << " degrees";
    SDL_FreeSurface(picture);
  }
}

}  // namespace
