// Procedural shapes: anti-aliased rounded rectangles, rings, raised tiles, gradients and convex
// polygons, drawn from cached textures when upright and as triangles otherwise.
#include <algorithm>
#include <cmath>

#include "engine/RenderInternal.h"

namespace engine::Render {

using namespace detail;

namespace {

// Outline of a rounded rectangle, counter-clockwise, in local space.
void BuildOutline(const Rect& r, float radius, float pixelsPerUnit, std::vector<Vector2>& out) {
  out.clear();
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  if (radius <= 0.01f) {
    out.push_back({r.x, r.y});
    out.push_back({r.x + r.width, r.y});
    out.push_back({r.x + r.width, r.y + r.height});
    out.push_back({r.x, r.y + r.height});
    return;
  }
  int segments = std::clamp(static_cast<int>(radius * pixelsPerUnit / 2.5f), 3, 20);
  struct Corner { float cx, cy, start; };
  const Corner corners[4] = {{r.x + r.width - radius, r.y + radius, -90},
                             {r.x + r.width - radius, r.y + r.height - radius, 0},
                             {r.x + radius, r.y + r.height - radius, 90},
                             {r.x + radius, r.y + radius, 180}};
  for (const auto& c : corners) {
    for (int i = 0; i <= segments; ++i) {
      float a = (c.start + 90.0f * i / segments) * 3.14159265f / 180.0f;
      out.push_back({c.cx + radius * std::cos(a), c.cy + radius * std::sin(a)});
    }
  }
}

// Fills a convex outline with a soft edge one pixel wide.
void FillOutline(const Affine& toWorld, const std::vector<Vector2>& outline, Color color, float featherLocal) {
  auto& s = S();
  s.vertices.clear();
  s.indices.clear();
  if (outline.size() < 3) return;
  SDL_Color solid = ToSdl(color);
  SDL_Color clear = solid;
  clear.a = 0;
  Vector2 centre{0, 0};
  for (auto p : outline) centre += p;
  centre = centre / static_cast<float>(outline.size());
  int n = static_cast<int>(outline.size());
  s.vertices.push_back({ToPixel(toWorld, centre), solid, {0, 0}});
  for (int i = 0; i < n; ++i) s.vertices.push_back({ToPixel(toWorld, outline[i]), solid, {0, 0}});
  for (int i = 0; i < n; ++i) {
    s.indices.push_back(0);
    s.indices.push_back(1 + i);
    s.indices.push_back(1 + (i + 1) % n);
  }
  if (featherLocal > 0) {
    for (int i = 0; i < n; ++i) {
      Vector2 prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
      Vector2 tangent = next - prev;
      float len = tangent.Length();
      Vector2 normal = len > 0 ? Vector2{tangent.y / len, -tangent.x / len} : Vector2{0, 0};
      s.vertices.push_back({ToPixel(toWorld, outline[i] + normal * featherLocal), clear, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
      int a = 1 + i, b = 1 + (i + 1) % n, oa = 1 + n + i, ob = 1 + n + (i + 1) % n;
      s.indices.insert(s.indices.end(), {a, oa, ob, a, ob, b});
    }
  }
  Submit(nullptr);
}

// Unrotated pictures are drawn as plain copies: exact and much faster than textured triangles.

// Coverage of a rounded rectangle (or a ring of `ring` pixels inside it) at a pixel centre.
float RoundedCoverage(float px, float py, float w, float h, float r, float ring) {
  auto inside = [&](float inset) {
    float rr = std::max(0.0f, r - inset);
    float x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
    float cx = std::clamp(px, x0 + rr, x1 - rr), cy = std::clamp(py, y0 + rr, y1 - rr);
    float dx = px - cx, dy = py - cy;
    float dist = rr > 0 ? std::sqrt(dx * dx + dy * dy) - rr : std::max(std::max(x0 - px, px - x1), std::max(y0 - py, py - y1));
    if (rr > 0 && (px < x0 || px > x1 || py < y0 || py > y1) && dist < 0) dist = 0.5f;
    return std::clamp(0.5f - dist, 0.0f, 1.0f);
  };
  float outer = inside(0);
  return ring > 0 ? outer * (1.0f - inside(ring)) : outer;
}

// Anti-aliased shapes by pixel size and colour. The colour is baked in because the software
// renderer blends an unmodulated texture several times faster than a tinted one; the board and
// the buttons reuse a handful of sizes and colours, so the cache stays small.
// With `skipRows` the rows from `band` to `band + skipRows` are left out: a shape drawn in bands
// (see DrawBanded) never reads them, and they are most of a tall card's pixels.
uint64_t ShapeKey(int w, int h, int radius, int ring, SDL_Color rgb) {
  const uint64_t key = (uint64_t(w) << 44) | (uint64_t(h) << 24) | (uint64_t(radius) << 10) | uint64_t(ring);
  return key ^ (uint64_t(rgb.a) << 24 | uint64_t(rgb.r) << 16 | uint64_t(rgb.g) << 8 | rgb.b) * 0x9E3779B97F4A7C15ull;
}

// The shape's texture, kept in the shape cache under `key`; takes the surface.
SDL_Texture* KeptShape(uint64_t key, SDL_Surface* surface) {
  auto& s = S();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, surface);
  const size_t bytes = static_cast<size_t>(surface->w) * surface->h * 4;
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++s.stats.textureUploads;
  // Bounded by count and by bytes: a panel that grows in makes a new size every frame.
  if (texture) KeepShape(key, texture, bytes);
  return texture;
}

SDL_Texture* ShapeTexture(int w, int h, int radius, int ring, SDL_Color rgb, int lip = 0, SDL_Color lipRgb = {0, 0, 0, 0},
                          int band = 0, int skipRows = 0) {
  uint64_t key = ShapeKey(w, h, radius, ring, rgb);
  key ^= (uint64_t(lip) << 32 | uint64_t(lipRgb.r) << 24 | uint64_t(lipRgb.g) << 16 | uint64_t(lipRgb.b) << 8 | lipRgb.a) *
         0xC2B2AE3D27D4EB4Full;
  key ^= (uint64_t(band) << 32 | uint64_t(skipRows)) * 0xD6E8FEB86659FD93ull;
  if (SDL_Texture* cached = FindShape(key)) return cached;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h + lip - skipRows, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const float lipAlpha = lipRgb.a / 255.0f, faceAlpha = rgb.a / 255.0f;
  for (int stored = 0; stored < h + lip - skipRows; ++stored) {
    const int y = stored < band ? stored : stored + skipRows;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + stored * surface->pitch);
    for (int x = 0; x < w; ++x) {
      float face = y < h ? faceAlpha * RoundedCoverage(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h),
                                           static_cast<float>(radius), static_cast<float>(ring))
                         : 0.0f;
      float under = lip > 0 && y >= lip ? lipAlpha * RoundedCoverage(x + 0.5f, y - lip + 0.5f, static_cast<float>(w),
                                                                     static_cast<float>(h), static_cast<float>(radius), 0)
                                        : 0.0f;
      // The face drawn over the lip ("over" compositing, stored unpremultiplied).
      float a = face + under * (1 - face);
      auto mix = [&](Uint8 f, Uint8 l) {
        return a > 0 ? static_cast<Uint32>((f * face + l * under * (1 - face)) / a + 0.5f) : Uint32(f);
      };
      row[x] = (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | (mix(rgb.r, lipRgb.r) << 16) | (mix(rgb.g, lipRgb.g) << 8) |
               mix(rgb.b, lipRgb.b);
    }
  }
  return KeptShape(key, surface);
}

// The two side strips, `side` pixels wide, of a ring's rows from `top` to `top + rows`, side by
// side: with them the ring's picture can leave its middle rows out (see DrawBanded).
SDL_Texture* RingSides(int w, int h, int radius, int ring, SDL_Color rgb, int top, int rows, int side) {
  uint64_t key = ShapeKey(w, h, radius, ring, rgb);
  key ^= (uint64_t(top) << 40 | uint64_t(rows) << 20 | uint64_t(side)) * 0x94D049BB133111EBull;
  if (SDL_Texture* cached = FindShape(key)) return cached;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2 * side, rows, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const float faceAlpha = rgb.a / 255.0f;
  for (int stored = 0; stored < rows; ++stored) {
    const int y = top + stored;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + stored * surface->pitch);
    for (int i = 0; i < 2 * side; ++i) {
      const int x = i < side ? i : w - 2 * side + i;
      // As ShapeTexture makes a face with no lip under it.
      const float a = faceAlpha * RoundedCoverage(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h),
                                                  static_cast<float>(radius), static_cast<float>(ring));
      row[i] = (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | (Uint32(rgb.r) << 16) | (Uint32(rgb.g) << 8) | rgb.b;
    }
  }
  return KeptShape(key, surface);
}

// A cached shape drawn in bands: only the top and bottom bands, which hold the rounded corners,
// are blended from the picture. The rows between them are plain: an opaque face is copied
// without blending (an order of magnitude cheaper in the software renderer), a translucent one
// is a uniform fill, and a ring blends only its two side strips and skips its empty middle.
// False when the copy would not be pixel-exact.
struct Bands {
  int radius = 0;      // corner radius in pixels
  int faceHeight = 0;  // rows of the face (a raised tile's lip lies below)
  int skippedRows = 0;  // rows of the face's middle the picture leaves out (see ShapeTexture)
  int ring = 0;        // ring thickness in pixels, 0 for a filled shape
  SDL_Texture* sides = nullptr;  // a ring's side strips when the picture leaves its middle out
  SDL_Color fill{255, 255, 255, 255};  // the face's colour; its alpha below 255 blends
  Uint8 alphaMod = 255;
};

bool DrawBanded(SDL_Texture* texture, const Affine& toWorld, const Rect& whole, const Bands& bands) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  auto& s = S();
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  h += bands.skippedRows;  // the height drawn
  Vector2 a = WorldToPixel(toWorld.Apply({whole.x, whole.y + whole.height}));
  Vector2 b = WorldToPixel(toWorld.Apply({whole.x + whole.width, whole.y}));
  if (std::fabs((b.x - a.x) - w) >= 1.0f || std::fabs((b.y - a.y) - h) >= 1.0f) return false;
  // One pixel of margin keeps the soft edge inside the blended bands.
  int top = bands.radius + 1, solid = bands.faceHeight - 2 * top;
  int side = bands.ring + 1;
  if (solid < 8 || (bands.ring > 0 && 2 * side >= w)) return false;
  FlushClear();
  int x = static_cast<int>(std::lround(a.x)), y = static_cast<int>(std::lround(a.y));
  const SDL_Color mod{255, 255, 255, bands.alphaMod};
  auto f = [](int v) { return static_cast<float>(v); };
  SDL_Rect topSrc{0, 0, w, top}, lowSrc{0, top + solid - bands.skippedRows, w, h - top - solid};
  s.frame.Copy(texture, topSrc, SDL_FRect{f(x), f(y), f(w), f(top)}, mod, SDL_BLENDMODE_BLEND);
  s.frame.Copy(texture, lowSrc, SDL_FRect{f(x), f(y + top + solid), f(w), f(h - top - solid)}, mod, SDL_BLENDMODE_BLEND);
  if (bands.ring > 0 && bands.sides) {
    s.frame.Copy(bands.sides, SDL_Rect{0, 0, side, solid}, SDL_FRect{f(x), f(y + top), f(side), f(solid)}, mod, SDL_BLENDMODE_BLEND);
    s.frame.Copy(bands.sides, SDL_Rect{side, 0, side, solid}, SDL_FRect{f(x + w - side), f(y + top), f(side), f(solid)}, mod,
                 SDL_BLENDMODE_BLEND);
  } else if (bands.ring > 0) {
    s.frame.Copy(texture, SDL_Rect{0, top, side, solid}, SDL_FRect{f(x), f(y + top), f(side), f(solid)}, mod, SDL_BLENDMODE_BLEND);
    s.frame.Copy(texture, SDL_Rect{w - side, top, side, solid}, SDL_FRect{f(x + w - side), f(y + top), f(side), f(solid)}, mod,
                 SDL_BLENDMODE_BLEND);
  } else if (bands.fill.a == 255 && bands.alphaMod == 255) {
    // Solid rows of the face's colour: a plain fill, and the picture keeps one blend mode.
    s.frame.Fill(SDL_FRect{f(x), f(y + top), f(w), f(solid)}, bands.fill, SDL_BLENDMODE_NONE);
  } else {
    SDL_Color c = bands.fill;
    c.a = static_cast<Uint8>(c.a * bands.alphaMod / 255);
    s.frame.Fill(SDL_FRect{f(x), f(y + top), f(w), f(solid)}, c, SDL_BLENDMODE_BLEND);
  }
  s.stats.drawCalls += 3;
  return true;
}

bool DrawCachedShape(const Affine& toWorld, const Rect& local, float radius, float ring, Color color) {
  if (std::fabs(toWorld.a) < 1e-6f && std::fabs(toWorld.d) < 1e-6f) {
    // A quarter turn (vertical bands): the symmetric shape is the same shape with its sides
    // swapped, drawn upright over the same pixels.
    Vector2 p = toWorld.Apply({local.x, local.y}), q = toWorld.Apply({local.x + local.width, local.y + local.height});
    Rect box{std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
    float unit = std::min(toWorld.ScaleX(), toWorld.ScaleY());
    return DrawCachedShape(Affine{}, box, radius * unit, ring * unit, color);
  }
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  float sx = std::fabs(toWorld.a) * S().scale, sy = std::fabs(toWorld.d) * S().scale;
  int w = static_cast<int>(local.width * sx + 0.5f), h = static_cast<int>(local.height * sy + 0.5f);
  if (w <= 0 || h <= 0) return true;
  // A dialog's card at the largest screens still fits; larger shapes fall back to triangles.
  if (w * h > 2048 * 2048 || w > 4000 || h > 4000) return false;
  float scale = std::min(sx, sy);
  int r = static_cast<int>(std::clamp(radius, 0.0f, std::min(local.width, local.height) / 2) * scale + 0.5f);
  int ringPx = ring > 0 ? std::max(1, static_cast<int>(ring * scale + 0.5f)) : 0;
  SDL_Color c = ToSdl(color);
  // Translucent shapes bake their alpha in steps of 1/16 (a fade reuses a few textures); only the
  // remainder is modulated, and an unmodulated copy blends several times faster.
  Uint8 baked = static_cast<Uint8>(std::clamp(std::round(c.a / 255.0f * 16), 1.0f, 16.0f) / 16 * 255 + 0.5f);
  // Within a few levels of the step the difference cannot be seen: skip the modulation.
  Uint8 rest = std::abs(int(c.a) - int(baked)) <= 4 ? 255 : static_cast<Uint8>(std::clamp(c.a * 255.0f / baked, 0.0f, 255.0f) + 0.5f);
  const SDL_Color face{c.r, c.g, c.b, baked};
  Bands bands;
  bands.radius = std::max(r, ringPx);
  bands.faceHeight = h;
  bands.ring = ringPx;
  bands.fill = face;
  bands.alphaMod = rest;
  // A filled shape in bands needs only the rows of its two bands; a ring, those and its two
  // side strips.
  const int top = bands.radius + 1, solid = h - 2 * top, side = ringPx + 1;
  if (solid >= 8 && (ringPx == 0 || 2 * side < w)) {
    bands.skippedRows = solid;
    SDL_Texture* bandsOnly = ShapeTexture(w, h, r, ringPx, face, 0, SDL_Color{0, 0, 0, 0}, top, solid);
    if (ringPx > 0) bands.sides = RingSides(w, h, r, ringPx, face, top, solid, side);
    if (bandsOnly && (ringPx == 0 || bands.sides) && DrawBanded(bandsOnly, toWorld, local, bands)) return true;
    bands.skippedRows = 0;
    bands.sides = nullptr;
  }
  SDL_Texture* texture = ShapeTexture(w, h, r, ringPx, face);
  if (!texture) return false;
  if (DrawBanded(texture, toWorld, local, bands)) return true;
  return CopyUpright(texture, toWorld, local, SDL_Color{255, 255, 255, rest}, Rect{0, 0, 1, 1});
}

// A raised tile from one cached texture; false when rotated (the caller draws two shapes).
bool DrawCachedRaised(const Affine& toWorld, const Rect& local, float radius, Color face, Color lipColor, float lipDepth) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  float sx = std::fabs(toWorld.a) * S().scale, sy = std::fabs(toWorld.d) * S().scale;
  int w = static_cast<int>(local.width * sx + 0.5f), h = static_cast<int>(local.height * sy + 0.5f);
  int lip = static_cast<int>(lipDepth * sy + 0.5f);
  if (w <= 0 || h <= 0) return true;
  if (w * (h + lip) > 2048 * 2048) return false;
  int r = static_cast<int>(std::clamp(radius, 0.0f, std::min(local.width, local.height) / 2) * std::min(sx, sy) + 0.5f);
  SDL_Color c = ToSdl(face), l = ToSdl(lipColor);
  // The face's own alpha applies to the whole tile, the lip keeps its alpha relative to it.
  const SDL_Color opaqueFace{c.r, c.g, c.b, 255};
  Rect whole{local.x, local.y - lipDepth, local.width, local.height + lipDepth};
  Bands bands;
  bands.radius = r;
  bands.faceHeight = h;
  bands.fill = opaqueFace;
  const int top = r + 1, solid = h - 2 * top;
  if (c.a == 255 && l.a == 255 && solid >= 8) {
    bands.skippedRows = solid;
    SDL_Texture* bandsOnly = ShapeTexture(w, h, r, 0, opaqueFace, lip, l, top, solid);
    if (bandsOnly && DrawBanded(bandsOnly, toWorld, whole, bands)) return true;
    bands.skippedRows = 0;
  }
  SDL_Texture* texture = ShapeTexture(w, h, r, 0, opaqueFace, lip, l);
  if (!texture) return false;
  if (c.a == 255 && l.a == 255 && DrawBanded(texture, toWorld, whole, bands)) return true;
  return CopyUpright(texture, toWorld, whole, SDL_Color{255, 255, 255, c.a}, Rect{0, 0, 1, 1});
}

// Plain upright rectangles need no geometry at all.
bool FillUpright(const Affine& toWorld, const Rect& local, Color color) {
  // A quarter turn maps the rectangle onto an upright one too (vertical bands): filling that
  // keeps its edges on the same pixels as the upright tiles beside it.
  const bool upright = std::fabs(toWorld.b) <= 1e-6f && std::fabs(toWorld.c) <= 1e-6f;
  const bool quarterTurn = std::fabs(toWorld.a) <= 1e-6f && std::fabs(toWorld.d) <= 1e-6f;
  if (!upright && !quarterTurn) return false;
  auto& s = S();
  Vector2 a = WorldToPixel(toWorld.Apply({local.x, local.y + local.height}));
  Vector2 b = WorldToPixel(toWorld.Apply({local.x + local.width, local.y}));
  // Whole pixels, rounded as cached tiles are placed (nearest corner, nearest size), so a band
  // and the tiles it joins share their edges instead of missing by a truncated pixel.
  const float w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
  SDL_Rect r{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
             static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
  if (r.w <= 0 || r.h <= 0) return true;
  SDL_Color c = ToSdl(color);
  FlushClear();
  s.frame.Fill(SDL_FRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)}, c,
               c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  ++s.stats.drawCalls;
  return true;
}

// A vertical gradient as a narrow cached texture stretched sideways.
SDL_Texture* GradientTexture(int h, SDL_Color top, SDL_Color bottom) {
  auto& s = S();
  uint64_t key = (uint64_t(h) << 32) ^ (uint64_t(top.r) << 24 | uint64_t(top.g) << 16 | uint64_t(top.b) << 8 | top.a) ^
                 ((uint64_t(bottom.r) << 24 | uint64_t(bottom.g) << 16 | uint64_t(bottom.b) << 8 | bottom.a) << 40) ^ (1ull << 63);
  if (SDL_Texture* cached = FindShape(key)) return cached;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < h; ++y) {
    float t = h > 1 ? static_cast<float>(y) / (h - 1) : 0;
    auto mix = [t](Uint8 a, Uint8 b) { return static_cast<Uint32>(a + (b - a) * t + 0.5f); };
    Uint32 pixel = mix(top.a, bottom.a) << 24 | mix(top.r, bottom.r) << 16 | mix(top.g, bottom.g) << 8 | mix(top.b, bottom.b);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < 4; ++x) row[x] = pixel;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (texture) KeepShape(key, texture, static_cast<size_t>(h) * 16);
  return texture;
}

float LocalPixel(const Affine& toWorld) {
  float sx = toWorld.ScaleX() * S().scale;
  return sx > 0.0001f ? 1.0f / sx : 0;
}

}  // namespace


void DrawRaisedRect(const Affine& toWorld, const Rect& local, float radius, Color face, Color lipColor, float lipDepth) {
  if (local.width <= 0 || local.height <= 0 || face.a <= 0.001f) return;
  if (DrawCachedRaised(toWorld, local, radius, face, lipColor, lipDepth)) return;
  DrawRoundedRect(toWorld, {local.x, local.y - lipDepth, local.width, local.height}, radius,
                  lipColor.WithAlpha(lipColor.a * face.a));
  DrawRoundedRect(toWorld, local, radius, face);
}

void DrawRoundedRect(const Affine& toWorld, const Rect& local, float radius, Color color) {
  if (color.a <= 0.001f || local.width <= 0 || local.height <= 0) return;
  if (radius <= 0.01f && FillUpright(toWorld, local, color)) return;
  if (radius > 0.01f && DrawCachedShape(toWorld, local, radius, 0, color)) return;
  auto& s = S();
  BuildOutline(local, radius, 1.0f / std::max(LocalPixel(toWorld), 1e-4f), s.outline);
  FillOutline(toWorld, s.outline, color, LocalPixel(toWorld));
}

void DrawRoundedOutline(const Affine& toWorld, const Rect& local, float radius, float thickness, Color color) {
  if (color.a <= 0.001f || thickness <= 0) return;
  if (DrawCachedShape(toWorld, local, radius, thickness, color)) return;
  auto& s = S();
  float px = LocalPixel(toWorld);
  std::vector<Vector2>& outer = s.outline;
  std::vector<Vector2>& inner = s.innerOutline;
  BuildOutline(local, radius, 1.0f / std::max(px, 1e-4f), outer);
  Rect in{local.x + thickness, local.y + thickness, local.width - 2 * thickness, local.height - 2 * thickness};
  float innerRadius = std::max(0.0f, radius - thickness);
  // Same vertex count on both rings so they can be stitched.
  int segments = static_cast<int>(outer.size());
  BuildOutline(in, radius > 0.01f ? std::max(innerRadius, 0.02f) : 0, 1.0f / std::max(px, 1e-4f), inner);
  if (static_cast<int>(inner.size()) != segments) {
    inner = outer;
    for (auto& p : inner) p = local.Center() + (p - local.Center()) * ((local.width - 2 * thickness) / local.width);
  }
  s.vertices.clear();
  s.indices.clear();
  SDL_Color c = ToSdl(color);
  for (int i = 0; i < segments; ++i) s.vertices.push_back({ToPixel(toWorld, outer[i]), c, {0, 0}});
  for (int i = 0; i < segments; ++i) s.vertices.push_back({ToPixel(toWorld, inner[i]), c, {0, 0}});
  for (int i = 0; i < segments; ++i) {
    int a = i, b = (i + 1) % segments, ia = segments + i, ib = segments + (i + 1) % segments;
    s.indices.insert(s.indices.end(), {a, b, ib, a, ib, ia});
  }
  Submit(nullptr);
}

void DrawConvex(const Affine& toWorld, const Vector2* points, int count, Color color) {
  if (count < 3 || color.a <= 0.001f) return;
  auto& s = S();
  s.outline.assign(points, points + count);
  FillOutline(toWorld, s.outline, color, LocalPixel(toWorld));
}

void DrawGradient(const Affine& toWorld, const Rect& local, Color top, Color bottom) {
  auto& s = S();
  if (std::fabs(toWorld.b) < 1e-6f && std::fabs(toWorld.c) < 1e-6f) {
    int h = static_cast<int>(local.height * std::fabs(toWorld.d) * s.scale + 0.5f);
    if (h <= 0) return;
    if (SDL_Texture* texture = GradientTexture(std::min(h, 4096), ToSdl(top), ToSdl(bottom))) {
      if (CopyUpright(texture, toWorld, local, SDL_Color{255, 255, 255, 255}, Rect{0, 0, 1, 1})) return;
    }
  }
  SDL_Color t = ToSdl(top), b = ToSdl(bottom);
  s.vertices.clear();
  s.indices.clear();
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y}), b, {0, 0}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y}), b, {0, 0}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y + local.height}), t, {0, 0}});
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y + local.height}), t, {0, 0}});
  s.indices.insert(s.indices.end(), {0, 1, 2, 0, 2, 3});
  Submit(nullptr);
}


}  // namespace engine::Render
