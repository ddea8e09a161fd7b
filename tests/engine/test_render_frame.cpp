// The frame's command list: a frame drawn only where it changed (and over the underlay of what
// settled) must equal the same frame drawn in full, an unchanged frame draws nothing, and the
// fast translucent fill blends exactly as SDL's software renderer does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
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

// A scene of owned items that change now and then: pictures, fills, a clipped picture and
// triangles, over an opaque background.
struct Item {
  int kind = 0;  // 0 picture, 1 translucent fill, 2 scaled picture, 3 triangle, 4 clipped picture
  float x = 0, y = 0;
  Uint8 shade = 255;
};

void QueueItems(FrameList& frame, SDL_Texture* picture, const std::vector<Item>& items) {
  frame.Begin();
  frame.SetOwner(&items);
  frame.Fill(SDL_FRect{0, 0, kW, kH}, SDL_Color{30, 40, 50, 255}, SDL_BLENDMODE_NONE);
  for (const Item& it : items) {
    frame.SetOwner(&it);
    const SDL_Color tint{it.shade, 255, static_cast<Uint8>(255 - it.shade / 2), static_cast<Uint8>(120 + it.shade / 3)};
    switch (it.kind) {
      case 0:
        frame.Copy(picture, SDL_Rect{0, 0, 8, 8}, SDL_FRect{std::floor(it.x), std::floor(it.y), 8, 8}, tint, SDL_BLENDMODE_BLEND);
        break;
      case 1:
        frame.Fill(SDL_FRect{it.x, it.y, 20, 9}, tint, SDL_BLENDMODE_BLEND);
        break;
      case 2:
        frame.Copy(picture, SDL_Rect{0, 0, 8, 8}, SDL_FRect{it.x, it.y, 13.5f, 11}, tint, SDL_BLENDMODE_BLEND);
        break;
      case 3: {
        const SDL_Vertex tri[3] = {{{it.x, it.y}, tint, {0, 0}}, {{it.x + 15, it.y + 2}, tint, {0, 0}}, {{it.x + 6, it.y + 14}, tint, {0, 0}}};
        frame.Geometry(nullptr, tri, 3, nullptr, 0);
        break;
      }
      default: {
        const SDL_Rect clip{static_cast<int>(it.x) + 3, 0, 9, kH};
        frame.SetClip(&clip);
        frame.Copy(picture, SDL_Rect{0, 0, 8, 8}, SDL_FRect{it.x, it.y, 16, 16}, tint, SDL_BLENDMODE_BLEND);
        frame.SetClip(nullptr);
      }
    }
  }
}

SDL_Texture* MakePicture(SDL_Renderer* renderer, int seed) {
  SDL_Surface* dots = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < 64; ++i)
    static_cast<Uint32*>(dots->pixels)[i] = (Uint32((i * 4 + seed * 37) & 255) << 24) | (Uint32(i * 3 + seed) << 16) | 0x3080;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, dots);
  SDL_FreeSurface(dots);
  return texture;
}

// Frame after frame, items move, change colour, hold still long enough to settle into the
// underlay, the target loses its pixels and the picture is replaced (a new texture may take the
// old one's address): every frame must show what drawing its commands in full shows.
TEST(FrameListTest, EveryFrameOverTheUnderlayEqualsTheSameFrameDrawnInFull) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Item> items(14);
    for (size_t i = 0; i < items.size(); ++i)
      items[i] = {static_cast<int>(i % 5), uniform(-6, kW - 4), uniform(-6, kH - 4), static_cast<Uint8>(random() & 255)};
    Target layered, full;
    SDL_Texture* picture[2] = {MakePicture(layered.renderer, 0), MakePicture(full.renderer, 0)};
    FrameList layeredFrames, fullFrames;
    int hold = 0;
    for (int frame = 0; frame < 400; ++frame) {
      const int roll = static_cast<int>(random() % 100);
      if (hold > 0) {
        --hold;
      } else if (roll < 8) {
        hold = FrameList::kSettleFrames + static_cast<int>(random() % 10);
      } else if (roll < 12) {
        layeredFrames.Invalidate();
      } else if (roll < 15) {
        layeredFrames.Forget(picture[0]);
        // One by one, so the new texture is likely to get the old one's address.
        SDL_DestroyTexture(picture[0]);
        picture[0] = MakePicture(layered.renderer, frame);
        SDL_DestroyTexture(picture[1]);
        picture[1] = MakePicture(full.renderer, frame);
      } else {
        for (int changes = static_cast<int>(random() % 3); changes-- > 0;) {
          Item& it = items[random() % items.size()];
          if (random() % 2) it.x = std::clamp(it.x + uniform(-5, 5), -6.0f, kW - 4.0f), it.y = std::clamp(it.y + uniform(-5, 5), -6.0f, kH - 4.0f);
          else it.shade = static_cast<Uint8>(random() & 255);
        }
      }
      QueueItems(layeredFrames, picture[0], items);
      layeredFrames.Execute(layered.renderer, layered.surface, kW, kH, true);
      QueueItems(fullFrames, picture[1], items);
      fullFrames.Invalidate();
      fullFrames.Execute(full.renderer, full.surface, kW, kH, false);
      ASSERT_EQ(layered.Pixels(), full.Pixels()) << "seed " << seed << ", frame " << frame;
    }
    EXPECT_GT(layeredFrames.UnderlayBytes(), 0u) << "nothing ever settled";
    layeredFrames.DropUnderlay();
    SDL_DestroyTexture(picture[0]);
    SDL_DestroyTexture(picture[1]);
  }
}

// Once the frame has settled, a full redraw takes the settled commands from the underlay and
// draws only what still changes over it.
TEST(FrameListTest, SettledCommandsComeFromTheUnderlay) {
  Target t;
  std::vector<Item> items{{0, 10, 10, 200}, {1, 40, 30, 90}, {3, 60, 5, 30}};
  FrameList frames;
  for (int i = 0; i <= FrameList::kSettleFrames; ++i) {
    QueueItems(frames, t.picture, items);
    frames.Execute(t.renderer, t.surface, kW, kH, true);
  }
  EXPECT_EQ(frames.LayeredCount(), 0u);
  // One item changes: it alone is drawn over the underlay, and whatever follows it where it lies.
  items[0].shade = 20;
  QueueItems(frames, t.picture, items);
  EXPECT_TRUE(frames.Execute(t.renderer, t.surface, kW, kH, true));
  EXPECT_EQ(frames.LayeredCount(), 1u);
  frames.DropUnderlay();
}

// A full-screen veil fading over settled items leaves no underlay while it changes (every pixel
// is drawn over it anyway), and one comes back once the veil holds still; an underlay given up
// between two unchanged frames is not counted on by the next, and comes back only after a
// settling time. Every frame equals the same frame drawn in full.
TEST(FrameListTest, AFadeOfTheWholeScreenHoldsNoUnderlay) {
  Target layered, full;
  const std::vector<Item> items{{0, 10, 10, 200}, {1, 40, 30, 90}, {3, 60, 5, 30}};
  const int veil = 0;
  auto queue = [&](FrameList& frames, SDL_Texture* picture, int step) {
    QueueItems(frames, picture, items);
    frames.SetOwner(&veil);
    const Uint8 alpha = static_cast<Uint8>(std::min(step, 20) * 10);
    frames.Fill(SDL_FRect{0, 0, kW, kH}, SDL_Color{10, 0, 30, alpha}, SDL_BLENDMODE_BLEND);
  };
  FrameList layeredFrames, fullFrames;
  const int settled = FrameList::kSettleFrames + 1;
  const int released = 20 + settled;
  for (int step = -settled; step < released + 2 * settled; ++step) {
    queue(layeredFrames, layered.picture, std::max(step, 0));
    if (step == released) layeredFrames.ReleaseUnderlay();
    if (step == 20 + settled + 1) layeredFrames.Invalidate();
    layeredFrames.Execute(layered.renderer, layered.surface, kW, kH, true);
    queue(fullFrames, full.picture, std::max(step, 0));
    fullFrames.Invalidate();
    fullFrames.Execute(full.renderer, full.surface, kW, kH, false);
    ASSERT_EQ(layered.Pixels(), full.Pixels()) << "step " << step;
    if (step == -1) EXPECT_GT(layeredFrames.UnderlayBytes(), 0u) << "the items never settled";
    if (step >= 1 && step < 20) EXPECT_EQ(layeredFrames.UnderlayBytes(), 0u) << "step " << step;
    // Given up, it is not made again at once though nothing changes: it stays away a settling time.
    if (step >= released && step < released + FrameList::kSettleFrames) EXPECT_EQ(layeredFrames.UnderlayBytes(), 0u) << "step " << step;
  }
  EXPECT_GT(layeredFrames.UnderlayBytes(), 0u) << "the still veil never settled";
  layeredFrames.DropUnderlay();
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
