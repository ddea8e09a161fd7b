// Layer pictures: a subtree's draws rasterised into a texture of their own, kept between frames.
// On a software renderer the picture is also read back into memory, premultiplied, for our own
// turned blit; elsewhere the texture itself is drawn as two triangles.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/RenderInternal.h"

namespace engine::Render {

using namespace detail;

struct LayerPicture::Parts {
  FrameList frame;                // the picture's own draws, compared with the last composition's
  std::vector<SDL_Rect> clips;    // the frame's clips, set aside while composing
  SDL_Texture* texture = nullptr;
  SDL_Surface* pixels = nullptr;  // the software blit's copy
  long generation = 0;            // of the renderer that made `texture`
  int w = 0, h = 0;               // of `texture`
  int composeW = 0, composeH = 0;
  uint64_t version = 0;           // counts compositions that changed a pixel
  Vector2 pivot;
  float radius = 0;               // of the disc about `pivot` holding every pixel shown
};

namespace {

// The software blit's picture: the frame's own channel order with alpha in the top byte.
Uint32 BlitFormat() {
  auto& s = S();
  if (!s.software) return SDL_PIXELFORMAT_UNKNOWN;
  switch (FramePixelFormat()) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGB888: return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGR888: return SDL_PIXELFORMAT_ABGR8888;
    default: return SDL_PIXELFORMAT_UNKNOWN;
  }
}

void Discard(LayerPicture::Parts& m) {
  auto& s = S();
  // A texture of a renderer since destroyed went with it.
  if (s.ready && m.generation == s.generation) {
    if (m.texture) DestroyTexture(m.texture);
    m.frame.DropTextures();
  }
  if (m.pixels) {
    if (s.ready) s.doomedPictures.push_back(m.pixels);
    else SDL_FreeSurface(m.pixels);
  }
  m.texture = nullptr;
  m.pixels = nullptr;
  m.w = m.h = 0;
}

bool Prepare(LayerPicture::Parts& m, int w, int h) {
  auto& s = S();
  if (m.texture && m.generation == s.generation && m.w == w && m.h == h) return true;
  if (m.generation != s.generation) m.texture = nullptr;
  Discard(m);
  m.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!m.texture) return false;
  if (const Uint32 format = BlitFormat(); format != SDL_PIXELFORMAT_UNKNOWN)
    m.pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  m.generation = s.generation;
  m.w = w;
  m.h = h;
  m.frame.Invalidate();
  ++s.stats.textureUploads;
  return true;
}

// Makes the read-back pixels of `area` strictly premultiplied (a clear pixel is all zero, no
// channel above alpha), which the blit's arithmetic counts on, and measures how far from the
// pivot anything there shows.
float Settle(SDL_Surface* pixels, const SDL_Rect& area, Vector2 pivot) {
  double farthest = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch);
    const double dy = std::max(std::fabs(y - pivot.y), std::fabs(y + 1 - pivot.y));
    for (int x = area.x; x < area.x + area.w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      const Uint32 c0 = std::min(p & 255, a), c1 = std::min((p >> 8) & 255, a), c2 = std::min((p >> 16) & 255, a);
      row[x] = (a << 24) | (c2 << 16) | (c1 << 8) | c0;
      const double dx = std::max(std::fabs(x - pivot.x), std::fabs(x + 1 - pivot.x));
      farthest = std::max(farthest, dx * dx + dy * dy);
    }
  }
  // A bilinear sample reaches one texel further.
  return farthest > 0 ? static_cast<float>(std::sqrt(farthest)) + 1.5f : 0;
}

}  // namespace

LayerPicture::LayerPicture() : m(std::make_unique<Parts>()) { S().layerFrames.push_back(&m->frame); }

LayerPicture::~LayerPicture() {
  auto& frames = S().layerFrames;
  frames.erase(std::remove(frames.begin(), frames.end(), &m->frame), frames.end());
  Discard(*m);
}

void LayerPicture::BeginCompose(int w, int h) {
  auto& s = S();
  FlushClear();  // the frame's clear belongs to the frame
  std::swap(s.frame, m->frame);
  std::swap(s.clips, m->clips);
  s.frame.Begin();
  const SDL_FRect all{0, 0, static_cast<float>(w), static_cast<float>(h)};
  s.frame.Fill(all, SDL_Color{0, 0, 0, 0}, SDL_BLENDMODE_NONE);
  m->composeW = w;
  m->composeH = h;
}

void LayerPicture::EndCompose(Vector2 pivot) {
  auto& s = S();
  std::swap(s.frame, m->frame);
  std::swap(s.clips, m->clips);
  m->clips.clear();
  if (!s.renderer || !Prepare(*m, m->composeW, m->composeH)) return;
  // A new pivot is measured from afresh, over the whole picture.
  if (pivot.x != m->pivot.x || pivot.y != m->pivot.y) m->frame.Invalidate();
  m->pivot = pivot;
  SDL_SetRenderTarget(s.renderer, m->texture);
  SDL_Rect area{0, 0, 0, 0};
  const bool drawn = m->frame.Execute(s.renderer, nullptr, m->w, m->h, true, &area);
  const bool whole = area.w == m->w && area.h == m->h;
  if (drawn && m->pixels) {
    auto* at = static_cast<Uint8*>(m->pixels->pixels) + static_cast<ptrdiff_t>(area.y) * m->pixels->pitch + area.x * 4;
    SDL_RenderReadPixels(s.renderer, &area, m->pixels->format->format, at, m->pixels->pitch);
  }
  SDL_SetRenderTarget(s.renderer, nullptr);
  if (drawn && m->pixels) {
    // A part redrawn can only widen the disc; a picture redrawn whole is measured afresh.
    const float reach = Settle(m->pixels, area, pivot);
    m->radius = whole ? reach : std::max(m->radius, reach);
  } else if (drawn) {
    m->radius = std::hypot(std::max(pivot.x, m->w - pivot.x), std::max(pivot.y, m->h - pivot.y));
  }
  if (drawn) ++m->version;
}

void LayerPicture::Draw(const Affine& toScreen, float alpha) {
  auto& s = S();
  const auto fade = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
  if (!m->texture || m->version == 0 || m->radius <= 0 || fade == 0) return;
  FlushClear();
  const float w = static_cast<float>(m->w), h = static_cast<float>(m->h);
  SDL_FPoint corners[4];
  const Vector2 at[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = toScreen.Apply(at[i]);
    corners[i] = {p.x, p.y};
  }
  const Vector2 centre = toScreen.Apply(m->pivot);
  const float radius = m->radius * std::max(toScreen.ScaleX(), toScreen.ScaleY());
  s.frame.Turned(m->texture, m->pixels, m->version, corners, SDL_FPoint{centre.x, centre.y}, radius, fade);
  ++s.stats.drawCalls;
}

}  // namespace engine::Render
