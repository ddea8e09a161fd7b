#include "engine/Render.h"

#include <SDL_image.h>

#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/World.h"

namespace engine::Render {
namespace {

struct State {
  bool ready = false;
  bool headless = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  Vector2 pixels{540, 960};
  float scale = 0.5f;
  std::unordered_map<std::string, SDL_Texture*> textures;
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  std::vector<SDL_Rect> clips;
  std::vector<SDL_Vertex> vertices;  // reused scratch buffers
  std::vector<int> indices;
  std::vector<Vector2> outline;
  std::unordered_map<uint64_t, SDL_Texture*> shapes;
  // The frame's clear waits for the first draw: a full-screen opaque picture makes it needless.
  bool clearPending = false;
  SDL_Color clearColor{0, 0, 0, 255};
  Stats stats;
};

State& S() {
  static State s;
  return s;
}

SDL_Color ToSdl(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

SDL_FPoint ToPixel(const Affine& toWorld, Vector2 local) {
  Vector2 p = WorldToPixel(toWorld.Apply(local));
  return {p.x, p.y};
}

void FlushClear() {
  auto& s = S();
  if (!s.clearPending) return;
  s.clearPending = false;
  SDL_SetRenderDrawColor(s.renderer, s.clearColor.r, s.clearColor.g, s.clearColor.b, 255);
  SDL_RenderClear(s.renderer);
}

void Submit(SDL_Texture* texture) {
  FlushClear();
  auto& s = S();
  if (s.vertices.empty()) return;
  SDL_RenderGeometry(s.renderer, texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                     s.indices.empty() ? nullptr : s.indices.data(), static_cast<int>(s.indices.size()));
  ++s.stats.drawCalls;
}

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
// Opaque pictures at full alpha skip blending altogether.
bool CopyUpright(SDL_Texture* texture, const Affine& toWorld, const Rect& local, SDL_Color c, const Rect& t) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  auto& s = S();
  Vector2 a = WorldToPixel(toWorld.Apply({local.x, local.y + local.height}));
  Vector2 b = WorldToPixel(toWorld.Apply({local.x + local.width, local.y}));
  Uint32 format = 0;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, &format, nullptr, &w, &h);
  SDL_Rect src{static_cast<int>(t.x * w + 0.5f), static_cast<int>(t.y * h + 0.5f),
               static_cast<int>(t.width * w + 0.5f), static_cast<int>(t.height * h + 0.5f)};
  SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
  int flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (b.y < a.y ? SDL_FLIP_VERTICAL : 0);
  bool opaque = !SDL_ISPIXELFORMAT_ALPHA(format) && c.a == 255;
  bool coversTarget = opaque && dst.x <= 0.5f && dst.y <= 0.5f && dst.x + dst.w >= s.pixels.x - 0.5f &&
                      dst.y + dst.h >= s.pixels.y - 0.5f && s.clips.empty();
  if (coversTarget) s.clearPending = false;
  else FlushClear();
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (flip) {
    SDL_RenderCopyExF(s.renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  } else if (std::fabs(dst.w - src.w) < 1.0f && std::fabs(dst.h - src.h) < 1.0f) {
    // Same size: snap to whole pixels so the software renderer takes its plain blit instead of
    // a scaled one (off-by-a-fraction sizes are many times slower).
    SDL_Rect whole{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), src.w, src.h};
    SDL_RenderCopy(s.renderer, texture, &src, &whole);
  } else {
    SDL_RenderCopyF(s.renderer, texture, &src, &dst);
  }
  if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++s.stats.drawCalls;
  return true;
}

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
SDL_Texture* ShapeTexture(int w, int h, int radius, int ring, SDL_Color rgb, int lip = 0, SDL_Color lipRgb = {0, 0, 0, 0}) {
  auto& s = S();
  uint64_t key = (uint64_t(w) << 44) | (uint64_t(h) << 24) | (uint64_t(radius) << 10) | uint64_t(ring);
  key ^= (uint64_t(rgb.r) << 16 | uint64_t(rgb.g) << 8 | rgb.b) * 0x9E3779B97F4A7C15ull;
  key ^= (uint64_t(lip) << 32 | uint64_t(lipRgb.r) << 24 | uint64_t(lipRgb.g) << 16 | uint64_t(lipRgb.b) << 8 | lipRgb.a) *
         0xC2B2AE3D27D4EB4Full;
  if (auto it = s.shapes.find(key); it != s.shapes.end()) return it->second;
  if (s.shapes.size() >= 1024) {
    for (auto& [k, tex] : s.shapes) SDL_DestroyTexture(tex);
    s.shapes.clear();
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h + lip, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const float lipAlpha = lipRgb.a / 255.0f;
  for (int y = 0; y < h + lip; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) {
      float face = y < h ? RoundedCoverage(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h),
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
  SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++s.stats.textureUploads;
  s.shapes[key] = texture;
  return texture;
}

// Draws an upright shape from the cache; false when rotated or too large to be worth caching.
bool DrawCachedShape(const Affine& toWorld, const Rect& local, float radius, float ring, Color color) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  float sx = std::fabs(toWorld.a) * S().scale, sy = std::fabs(toWorld.d) * S().scale;
  int w = static_cast<int>(local.width * sx + 0.5f), h = static_cast<int>(local.height * sy + 0.5f);
  if (w <= 0 || h <= 0) return true;
  if (w * h > 1200 * 1200 || w > 4000 || h > 4000) return false;
  float scale = std::min(sx, sy);
  int r = static_cast<int>(std::clamp(radius, 0.0f, std::min(local.width, local.height) / 2) * scale + 0.5f);
  int ringPx = ring > 0 ? std::max(1, static_cast<int>(ring * scale + 0.5f)) : 0;
  SDL_Color c = ToSdl(color);
  SDL_Texture* texture = ShapeTexture(w, h, r, ringPx, c);
  if (!texture) return false;
  return CopyUpright(texture, toWorld, local, SDL_Color{255, 255, 255, c.a}, Rect{0, 0, 1, 1});
}

// A raised tile from one cached texture; false when rotated (the caller draws two shapes).
bool DrawCachedRaised(const Affine& toWorld, const Rect& local, float radius, Color face, Color lipColor, float lipDepth) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  float sx = std::fabs(toWorld.a) * S().scale, sy = std::fabs(toWorld.d) * S().scale;
  int w = static_cast<int>(local.width * sx + 0.5f), h = static_cast<int>(local.height * sy + 0.5f);
  int lip = static_cast<int>(lipDepth * sy + 0.5f);
  if (w <= 0 || h <= 0) return true;
  if (w * (h + lip) > 1200 * 1200) return false;
  int r = static_cast<int>(std::clamp(radius, 0.0f, std::min(local.width, local.height) / 2) * std::min(sx, sy) + 0.5f);
  SDL_Color c = ToSdl(face), l = ToSdl(lipColor);
  // The face's own alpha applies to the whole tile, the lip keeps its alpha relative to it.
  SDL_Texture* texture = ShapeTexture(w, h, r, 0, SDL_Color{c.r, c.g, c.b, 255}, lip, l);
  if (!texture) return false;
  Rect whole{local.x, local.y - lipDepth, local.width, local.height + lipDepth};
  return CopyUpright(texture, toWorld, whole, SDL_Color{255, 255, 255, c.a}, Rect{0, 0, 1, 1});
}

// Plain upright rectangles need no geometry at all.
bool FillUpright(const Affine& toWorld, const Rect& local, Color color) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  auto& s = S();
  Vector2 a = WorldToPixel(toWorld.Apply({local.x, local.y + local.height}));
  Vector2 b = WorldToPixel(toWorld.Apply({local.x + local.width, local.y}));
  SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  SDL_Color c = ToSdl(color);
  FlushClear();
  SDL_SetRenderDrawBlendMode(s.renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(s.renderer, &r);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  ++s.stats.drawCalls;
  return true;
}

// A vertical gradient as a narrow cached texture stretched sideways.
SDL_Texture* GradientTexture(int h, SDL_Color top, SDL_Color bottom) {
  auto& s = S();
  uint64_t key = (uint64_t(h) << 32) ^ (uint64_t(top.r) << 24 | uint64_t(top.g) << 16 | uint64_t(top.b) << 8 | top.a) ^
                 ((uint64_t(bottom.r) << 24 | uint64_t(bottom.g) << 16 | uint64_t(bottom.b) << 8 | bottom.a) << 40) ^ (1ull << 63);
  if (auto it = s.shapes.find(key); it != s.shapes.end()) return it->second;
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
  s.shapes[key] = texture;
  return texture;
}

float LocalPixel(const Affine& toWorld) {
  float sx = toWorld.ScaleX() * S().scale;
  return sx > 0.0001f ? 1.0f / sx : 0;
}

TTF_Font* OpenFont(bool bold, int size) {
  const char* shipped = bold ? "fonts/Game-Bold.ttf" : "fonts/Game-Regular.ttf";
  std::filesystem::path path = Paths::Resource(shipped);
  if (!std::filesystem::exists(path))
    path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) Log::Error("font {} could not be opened: {}", path.string(), TTF_GetError());
  return font;
}

}  // namespace

bool Init(const Options& options, std::string& error) {
  auto& s = S();
  if (s.ready) return true;
  s.headless = options.headless;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (TTF_Init() != 0) {
    error = TTF_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (options.headless) {
    s.surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s.surface) {
      error = SDL_GetError();
      return false;
    }
    s.renderer = SDL_CreateSoftwareRenderer(s.surface);
  } else {
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
      error = SDL_GetError();
      return false;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!s.renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  int w = options.width, h = options.height;
  if (s.window) SDL_GetRendererOutputSize(s.renderer, &w, &h);
  OnResize(w, h);
  s.ready = true;
  return true;
}

void Shutdown() {
  auto& s = S();
  ReleaseTextures();
  for (auto& [key, font] : s.fonts)
    if (font) TTF_CloseFont(font);
  s.fonts.clear();
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.surface) SDL_FreeSurface(s.surface);
  if (s.window) SDL_DestroyWindow(s.window);
  s.renderer = nullptr;
  s.surface = nullptr;
  s.window = nullptr;
  if (s.ready) {
    IMG_Quit();
    TTF_Quit();
  }
  s.ready = false;
}

bool IsReady() { return S().ready; }
bool IsHeadless() { return S().headless; }
SDL_Renderer* Sdl() { return S().renderer; }
SDL_Window* Window() { return S().window; }
Vector2 PixelSize() { return S().pixels; }
float Scale() { return S().scale; }

void OnResize(int width, int height) {
  auto& s = S();
  s.pixels = {static_cast<float>(width), static_cast<float>(height)};
  // Match the 1080 x 1920 reference; the longer side of a different aspect grows.
  float sx = width / 1080.0f, sy = height / 1920.0f;
  s.scale = std::min(sx, sy);
  World::SetScreenSize({width / s.scale, height / s.scale});
}

Vector2 WorldToPixel(Vector2 world) {
  auto& s = S();
  return {s.pixels.x / 2 + world.x * s.scale, s.pixels.y / 2 - world.y * s.scale};
}

Vector2 PixelToWorld(Vector2 pixel) {
  auto& s = S();
  return {(pixel.x - s.pixels.x / 2) / s.scale, (s.pixels.y / 2 - pixel.y) / s.scale};
}

void BeginFrame(Color clear) {
  auto& s = S();
  s.stats = {};
  s.clearColor = ToSdl(clear);
  s.clearPending = true;
}

void Present() {
  auto& s = S();
  FlushClear();
  if (s.window) SDL_RenderPresent(s.renderer);
}

bool SaveScreenshot(const std::filesystem::path& file) {
  auto& s = S();
  FlushClear();
  if (!s.renderer) return false;
  int w = static_cast<int>(s.pixels.x), h = static_cast<int>(s.pixels.y);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
  if (ok) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok) Log::Error("screenshot {} failed: {}", file.string(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

SDL_Texture* Texture(const std::string& resourcePath) {
  auto& s = S();
  if (!s.renderer || resourcePath.empty()) return nullptr;
  auto it = s.textures.find(resourcePath);
  if (it != s.textures.end()) return it->second;
  std::filesystem::path path = Paths::Resource(resourcePath);
  if (!path.has_extension() || !std::filesystem::exists(path)) {
    for (const char* ext : {".png", ".jpg"}) {
      auto candidate = Paths::Resource(resourcePath + ext);
      if (std::filesystem::exists(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  SDL_Texture* texture = IMG_LoadTexture(s.renderer, path.c_str());
  if (!texture) Log::Error("picture {} could not be loaded: {}", resourcePath, IMG_GetError());
  else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++s.stats.textureUploads;
  s.textures[resourcePath] = texture;
  return texture;
}

Vector2 TextureSize(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void ReleaseTextures() {
  auto& s = S();
  for (auto& [key, texture] : s.shapes)
    if (texture) SDL_DestroyTexture(texture);
  s.shapes.clear();
  for (auto& [path, texture] : s.textures)
    if (texture) SDL_DestroyTexture(texture);
  s.textures.clear();
}

void PushClip(const Rect& world) {
  auto& s = S();
  Vector2 a = WorldToPixel({world.x, world.y + world.height});
  Vector2 b = WorldToPixel({world.x + world.width, world.y});
  SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x + 0.5f),
             static_cast<int>(b.y - a.y + 0.5f)};
  if (!s.clips.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&s.clips.back(), &r, &out)) out = {0, 0, 0, 0};
    r = out;
  }
  s.clips.push_back(r);
  SDL_RenderSetClipRect(s.renderer, &r);
}

void PopClip() {
  auto& s = S();
  if (!s.clips.empty()) s.clips.pop_back();
  SDL_RenderSetClipRect(s.renderer, s.clips.empty() ? nullptr : &s.clips.back());
}

void DrawTexture(SDL_Texture* texture, const Affine& toWorld, const Rect& local, Color tint, const Rect* uv) {
  auto& s = S();
  if (!texture || tint.a <= 0.001f) return;
  Rect t = uv ? *uv : Rect{0, 0, 1, 1};
  SDL_Color c = ToSdl(tint);
  if (CopyUpright(texture, toWorld, local, c, t)) return;
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  s.vertices.clear();
  s.indices.clear();
  // Texture v runs downward while local y runs up.
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y}), c, {t.x, t.y + t.height}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y}), c, {t.x + t.width, t.y + t.height}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y + local.height}), c, {t.x + t.width, t.y}});
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y + local.height}), c, {t.x, t.y}});
  s.indices.insert(s.indices.end(), {0, 1, 2, 0, 2, 3});
  Submit(texture);
}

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
  std::vector<Vector2> outer, inner;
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

TTF_Font* Font(bool bold, int pixelSize) {
  auto& s = S();
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(bold, pixelSize);
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second;
  TTF_Font* font = OpenFont(bold, pixelSize);
  s.fonts[key] = font;
  return font;
}

Stats& FrameStats() { return S().stats; }

}  // namespace engine::Render
