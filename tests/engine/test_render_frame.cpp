// The frame's command list: a frame drawn only where it changed must equal the same frame drawn
// in full, an unchanged frame draws nothing, and the fast translucent fill blends exactly as
// SDL's software renderer does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/RenderFrame.h"

namespace {

using engine::Render::detail::BlendFill;
using engine::Render::detail::FrameList;

constexpr int kW = 96, kH = 64;

struct Target {
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Surface* dots = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < 64; ++i) static_cast<Uint32*>(dots->pixels)[i] = (Uint32(i * 4) << 24) | (Uint32(i * 3) << 16) | 0x3080;
    picture = SDL_CreateTextureFromSurface(renderer, dots);
    SDL_FreeSurface(dots);
  }
  ~Target() {
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> out(kW * kH);
    for (int y = 0; y < kH; ++y)
      std::memcpy(&out[y * kW], static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kW * 4);
    return out;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
};

// A small scene: background, a picture that moves with `x`, a translucent band, a clipped
// picture and a triangle.
void Queue(FrameList& frame, const Target& t, float x) {
  frame.Begin();
  frame.Fill(SDL_FRect{0, 0, kW, kH}, SDL_Color{30, 40, 50, 255}, SDL_BLENDMODE_NONE);
  frame.Copy(t.picture, SDL_Rect{0, 0, 8, 8}, SDL_FRect{x, 10, 16, 16}, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
  frame.Fill(SDL_FRect{0, 20, kW, 12}, SDL_Color{200, 100, 0, 90}, SDL_BLENDMODE_BLEND);
  SDL_Rect clip{50, 0, 20, kH};
  frame.SetClip(&clip);
  frame.Copy(t.picture, SDL_Rect{0, 0, 8, 8}, SDL_FRect{44, 30, 24, 24}, SDL_Color{255, 200, 200, 180}, SDL_BLENDMODE_BLEND);
  frame.SetClip(nullptr);
  const SDL_Vertex tri[3] = {{{70, 5}, {0, 255, 0, 200}, {0, 0}}, {{90, 5}, {0, 255, 0, 200}, {0, 0}}, {{80, 25}, {0, 0, 255, 200}, {0, 0}}};
  frame.Geometry(nullptr, tri, 3, nullptr, 0);
}

TEST(FrameListTest, AFrameDrawnWhereItChangedEqualsTheSameFrameDrawnInFull) {
  const float moves[][2] = {{4, 5}, {4, 30}, {10, 60}, {60, 2}};
  for (const auto& move : moves) {
    Target kept, fresh;
    FrameList keptFrames, freshFrames;
    Queue(keptFrames, kept, move[0]);
    ASSERT_TRUE(keptFrames.Execute(kept.renderer, kept.surface, kW, kH, true));
    Queue(keptFrames, kept, move[1]);
    ASSERT_TRUE(keptFrames.Execute(kept.renderer, kept.surface, kW, kH, true));
    Queue(freshFrames, fresh, move[1]);
    ASSERT_TRUE(freshFrames.Execute(fresh.renderer, fresh.surface, kW, kH, true));
    EXPECT_EQ(kept.Pixels(), fresh.Pixels()) << "picture moved from x " << move[0] << " to " << move[1];
  }
}

TEST(FrameListTest, AnUnchangedFrameDrawsNothingUntilInvalidated) {
  Target t;
  FrameList frames;
  Queue(frames, t, 4);
  EXPECT_TRUE(frames.Execute(t.renderer, t.surface, kW, kH, true));
  Queue(frames, t, 4);
  EXPECT_FALSE(frames.Execute(t.renderer, t.surface, kW, kH, true));
  frames.Invalidate();
  Queue(frames, t, 4);
  EXPECT_TRUE(frames.Execute(t.renderer, t.surface, kW, kH, true));
  // A new size is a new frame, even with the same commands.
  Queue(frames, t, 4);
  EXPECT_TRUE(frames.Execute(t.renderer, t.surface, kW - 1, kH, true));
}

TEST(BlendFillTest, BlendsExactlyAsTheSoftwareRenderersFill) {
  const SDL_Color colours[] = {{20, 15, 41, 153}, {255, 255, 255, 1}, {0, 0, 0, 254}, {200, 100, 50, 128}, {9, 250, 77, 31}};
  for (const SDL_Color& c : colours) {
    Target ours, sdl;
    for (Target* t : {&ours, &sdl})
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->surface->pixels) + y * t->surface->pitch)[x] =
              (Uint32(255 - y) << 24) | (Uint32(x * 2) << 16) | (Uint32(y * 4) << 8) | Uint32((x * y) & 255);
    const SDL_Rect area{3, 5, kW - 7, kH - 9};
    BlendFill(ours.surface, area, c);
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl.renderer, &area);
    SDL_RenderFlush(sdl.renderer);
    EXPECT_EQ(ours.Pixels(), sdl.Pixels()) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << int(c.a);
  }
}

}  // namespace
