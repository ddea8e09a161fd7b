#include "engine/Render.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RenderInternal.h"
#include "engine/World.h"

namespace engine::Render {
namespace detail {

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
  SDL_Color c = s.clearColor;
  c.a = 255;
  s.frame.Fill(SDL_FRect{0, 0, s.pixels.x, s.pixels.y}, c, SDL_BLENDMODE_NONE);
}

void Submit(SDL_Texture* texture) {
  FlushClear();
  auto& s = S();
  if (s.vertices.empty()) return;
  s.frame.Geometry(texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                   s.indices.empty() ? nullptr : s.indices.data(), static_cast<int>(s.indices.size()));
  ++s.stats.drawCalls;
}

namespace {
const char kOpaqueTag = 0;
}

void MarkOpaque(SDL_Texture* texture) {
  if (texture) SDL_SetTextureUserData(texture, const_cast<char*>(&kOpaqueTag));
}

bool IsOpaque(SDL_Texture* texture) { return SDL_GetTextureUserData(texture) == &kOpaqueTag; }

SDL_Texture* Prescaled(SDL_Texture* source, const SDL_Rect& src, int w, int h) {
  auto& s = S();
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  auto [it, added] = s.scaled.try_emplace(State::ScaledKey{source, src, w, h});
  State::Scaled& entry = it->second;
  // A size seen on two frames in a row is kept; one that changes every frame (a tween) is not.
  const bool held = !added && entry.lastUsed >= s.frameNumber - 1;
  entry.lastUsed = s.frameNumber;
  if (entry.texture) return entry.texture;
  MarkUnsettled();  // drawn unscaled now, from a scaled copy from the next frame on
  if (!held) return nullptr;
  entry.texture = MakeScaledCopy(source, src, w, h);
  return entry.texture;
}

SDL_Texture* MakeScaledCopy(SDL_Texture* source, const SDL_Rect& src, int w, int h) {
  auto& s = S();
  Uint32 format = 0;
  SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
  SDL_Texture* scaled = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!scaled) return nullptr;
  SDL_SetRenderTarget(s.renderer, scaled);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_RenderCopy(s.renderer, source, &src, nullptr);
  SDL_SetRenderTarget(s.renderer, nullptr);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
  if (IsOpaque(source)) MarkOpaque(scaled);
  ++s.stats.textureUploads;
  return scaled;
}

SDL_Texture* FindShape(uint64_t key) {
  auto& s = S();
  auto it = s.shapes.find(key);
  if (it == s.shapes.end()) return nullptr;
  State::Shape& shape = it->second;
  if (shape.once && shape.lastUsed < s.frameNumber) {
    shape.once = false;
    --s.onceShapes;
  }
  shape.lastUsed = s.frameNumber;
  return shape.texture;
}

namespace {

void DropShape(std::unordered_map<uint64_t, State::Shape>::iterator& it) {
  auto& s = S();
  s.shapeBytes -= it->second.bytes;
  if (it->second.once) --s.onceShapes;
  DestroyTexture(it->second.texture);
  it = s.shapes.erase(it);
}

}  // namespace

void KeepShape(uint64_t key, SDL_Texture* texture, size_t bytes) {
  constexpr size_t kBudgetBytes = 24u << 20;
  constexpr size_t kMostShapes = 1024;
  auto& s = S();
  if (s.shapeBytes + bytes > kBudgetBytes || s.shapes.size() >= kMostShapes) {
    for (auto it = s.shapes.begin(); it != s.shapes.end();) {
      if (it->second.lastUsed < s.frameNumber - 1 && !Drawn(it->second.texture)) DropShape(it);
      else ++it;
    }
  }
  const bool seenBefore = std::find(std::begin(s.droppedOnce), std::end(s.droppedOnce), key) != std::end(s.droppedOnce);
  s.shapes[key] = State::Shape{texture, bytes, s.frameNumber, !seenBefore};
  MarkUnsettled();  // a first-seen shape goes after its frame unless a draw asks for it again
  s.shapeBytes += bytes;
  if (!seenBefore) ++s.onceShapes;
}

void TrimShapes() {
  // Two seconds unseen: the shapes of a scene or a panel left behind.
  constexpr long kUnusedFrames = 120;
  auto& s = S();
  const bool old = s.frameNumber % 30 == 0 || s.sweepSince;
  if (!old && s.onceShapes == 0) return;
  const long before = s.sweepSince ? s.sweepSince : s.frameNumber - kUnusedFrames;
  for (auto it = s.shapes.begin(); it != s.shapes.end();) {
    const State::Shape& shape = it->second;
    if (shape.once && shape.lastUsed < s.frameNumber) {
      s.droppedOnce[s.nextDropped++ % std::size(s.droppedOnce)] = it->first;
      DropShape(it);
    } else if (old && shape.lastUsed < before && !Drawn(shape.texture)) {
      DropShape(it);
    } else {
      ++it;
    }
  }
}

void TrimPrescaled() {
  auto& s = S();
  if (s.frameNumber % 30 != 0 && !s.sweepSince) return;
  const long before = s.sweepSince ? s.sweepSince : s.frameNumber - 30;
  for (auto it = s.scaled.begin(); it != s.scaled.end();) {
    if (it->second.lastUsed < before && !(it->second.texture && Drawn(it->second.texture))) {
      if (it->second.texture) {
        ForgetTexture(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
      }
      it = s.scaled.erase(it);
    } else {
      ++it;
    }
  }
}

void TrimPictures() {
  // Two seconds unseen: a closed panel's pictures, a scene left behind.
  constexpr long kUnusedFrames = 120;
  auto& s = S();
  if (s.frameNumber % 30 != 15 && !s.sweepSince) return;
  const long before = s.sweepSince ? s.sweepSince : s.frameNumber - kUnusedFrames;
  for (auto it = s.textures.begin(); it != s.textures.end();) {
    if (it->second.texture && it->second.lastUsed < before && !Drawn(it->second.texture)) {
      DestroyTexture(it->second.texture);
      it = s.textures.erase(it);
    } else {
      ++it;
    }
  }
}

void ForgetScaledOf(SDL_Texture* source) {
  auto& s = S();
  for (auto it = s.scaled.begin(); it != s.scaled.end();) {
    if (it->first.source == source) {
      if (it->second.texture) s.doomed.push_back(it->second.texture);
      it = s.scaled.erase(it);
    } else {
      ++it;
    }
  }
}

// Opaque pictures at full alpha skip blending altogether.
bool CopyUpright(SDL_Texture* texture, const Affine& toWorld, const Rect& local, SDL_Color c, const Rect& t) {
  if (std::fabs(toWorld.b) > 1e-6f || std::fabs(toWorld.c) > 1e-6f) return false;
  auto& s = S();
  Vector2 a = WorldToPixel(toWorld.Apply({local.x, local.y + local.height}));
  Vector2 b = WorldToPixel(toWorld.Apply({local.x + local.width, local.y}));
  const PackedPicture* const packed = PackedPixels(texture);
  Uint32 format = 0;
  int w = 0, h = 0;
  if (packed) w = packed->Width(), h = packed->Height();
  else SDL_QueryTexture(texture, &format, nullptr, &w, &h);
  SDL_Rect src{static_cast<int>(t.x * w + 0.5f), static_cast<int>(t.y * h + 0.5f),
               static_cast<int>(t.width * w + 0.5f), static_cast<int>(t.height * h + 0.5f)};
  SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
  int flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (b.y < a.y ? SDL_FLIP_VERTICAL : 0);
  bool opaque = (!SDL_ISPIXELFORMAT_ALPHA(format) || IsOpaque(texture)) && c.a == 255;
  bool coversTarget = opaque && dst.x <= 0.5f && dst.y <= 0.5f && dst.x + dst.w >= s.pixels.x - 0.5f &&
                      dst.y + dst.h >= s.pixels.y - 0.5f && s.clips.empty();
  if (coversTarget) s.clearPending = false;
  else FlushClear();
  SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const bool ownSize = std::fabs(dst.w - src.w) < 1.0f && std::fabs(dst.h - src.h) < 1.0f;
  if (packed) {
    // Drawn by our own code, on whole pixels: at its own size where a texture would land, scaled
    // where a scaled copy would.
    const SDL_Rect bounds{0, 0, w, h};
    if (!Intersect(src, bounds, src)) return true;
    const SDL_FRect whole = ownSize ? SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(src.w),
                                                static_cast<float>(src.h)}
                                    : SDL_FRect{std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.w), std::trunc(dst.h)};
    if (whole.w > 0 && whole.h > 0) s.frame.Packed(texture, packed, src, whole, c, blend, flip);
  } else if (flip) {
    s.frame.Copy(texture, src, dst, c, blend, flip);
  } else if (ownSize) {
    // Same size: snap to whole pixels so the software renderer takes its plain blit instead of
    // a scaled one (off-by-a-fraction sizes are many times slower).
    SDL_FRect whole{std::round(dst.x), std::round(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
    s.frame.Copy(texture, src, whole, c, blend);
  } else if (SDL_Texture* scaled = Prescaled(texture, src, static_cast<int>(dst.w), static_cast<int>(dst.h))) {
    // The renderer's own rounding of the scaled rectangle, drawn from the picture scaled once.
    SDL_FRect whole{std::trunc(dst.x), std::trunc(dst.y), std::trunc(dst.w), std::trunc(dst.h)};
    s.frame.Copy(scaled, SDL_Rect{0, 0, static_cast<int>(whole.w), static_cast<int>(whole.h)}, whole, c, blend);
  } else {
    s.frame.Copy(texture, src, dst, c, blend);
  }
  ++s.stats.drawCalls;
  return true;
}


}  // namespace detail

using namespace detail;

namespace {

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
    // Drawing in software, SDL would otherwise show the window's pixels through a GPU texture of
    // its own; on a machine without a GPU that spins up a software GL rasteriser beside ours.
    // The window system's own framebuffer is cheaper. A user's setting still wins.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0)
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) {
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
      s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!s.renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  ++s.generation;
  ++s.drawEpoch;
  SDL_RendererInfo info;
  s.software = SDL_GetRendererInfo(s.renderer, &info) == 0 && std::string(info.name) == "software";
  s.frame.Invalidate();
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
  ++s.drawEpoch;
  Invalidate();
}

void Invalidate() {
  auto& s = S();
  s.frame.Invalidate();
  s.presentPending = true;
}

Vector2 WorldToPixel(Vector2 world) {
  auto& s = S();
  return {s.pixels.x / 2 + world.x * s.scale, s.pixels.y / 2 - world.y * s.scale};
}

Vector2 PixelToWorld(Vector2 pixel) {
  auto& s = S();
  return {(pixel.x - s.pixels.x / 2) / s.scale, (s.pixels.y / 2 - pixel.y) / s.scale};
}

Affine WorldToPixelTransform() {
  auto& s = S();
  return {s.scale, 0, 0, -s.scale, s.pixels.x / 2, s.pixels.y / 2};
}

long FrameNumber() { return S().frameNumber; }

void BeginFrame(Color clear) {
  auto& s = S();
  s.stats = {};
  s.clearColor = ToSdl(clear);
  s.clearPending = true;
  ++s.frameNumber;
  s.frame.Begin();
}

namespace {

// The pixels a software renderer draws into: the headless surface or the window's.
SDL_Surface* SoftwareTarget() {
  auto& s = S();
  if (!s.software) return nullptr;
  return s.surface ? s.surface : s.window ? SDL_GetWindowSurface(s.window) : nullptr;
}

}  // namespace

void Present() {
  auto& s = S();
  FlushClear();
  if (!s.renderer) return;
  s.stats.redrawn = s.frame.Execute(s.renderer, SoftwareTarget(), static_cast<int>(s.pixels.x),
                                    static_cast<int>(s.pixels.y), s.software);
  if (s.frameNumber % 15 == 0) GatherDrawn();  // for the trims below and the shape budget
  // The sweep after a scene change waits for a gathering of what the new scene draws, and for
  // its first frames, in which pictures are still being scaled and shapes made.
  constexpr long kSceneSettleFrames = 8;
  s.sweepSince = 0;
  if (s.sceneStart && s.frameNumber % 15 == 0 && s.frameNumber >= s.sceneStart + kSceneSettleFrames) {
    s.sweepSince = s.sceneStart;
    s.sceneStart = 0;
  }
  TrimPrescaled();
  CoolPacked();
  TrimPictures();
  TrimShapes();
  DestroyDoomed();
  GiveBackFreedPages();
  // An unchanged frame is not shown again: the window still shows it.
  if (s.window && (s.stats.redrawn || s.presentPending)) SDL_RenderPresent(s.renderer);
  s.presentPending = false;
}

Uint32 FramePixelFormat() {
  if (SDL_Surface* target = SoftwareTarget()) return target->format->format;
  return SDL_PIXELFORMAT_ARGB8888;
}

namespace {

// An opaque picture converted into the frame's format. The software renderer lets us write a
// texture's own pixels, so the conversion goes straight into them: no converted copy beside the
// decoded one and the texture.
SDL_Texture* OpaqueTexture(SDL_Surface* surface) {
  auto& s = S();
  const Uint32 format = FramePixelFormat();
  SDL_Texture* texture = nullptr;
  // A colour key becomes alpha only through SDL's surface conversion.
  if (s.software && !SDL_HasColorKey(surface) && !SDL_MUSTLOCK(surface)) {
    texture = SDL_CreateTexture(s.renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      const bool converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                               surface->pitch, format, pixels, pitch) == 0;
      SDL_UnlockTexture(texture);
      if (!converted) SDL_DestroyTexture(texture), texture = nullptr;
    } else if (texture) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (!texture) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
    if (!converted) return nullptr;
    texture = SDL_CreateTextureFromSurface(s.renderer, converted);
    SDL_FreeSurface(converted);
    if (!texture) return nullptr;
  }
  // Converting from a picture without alpha leaves the frame's alpha byte at full.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  MarkOpaque(texture);
  return texture;
}

}  // namespace

SDL_Texture* CreateOpaqueTexture(SDL_Surface* surface) {
  if (!surface || !S().renderer) return nullptr;
  return OpaqueTexture(surface);
}

SDL_Texture* TextureFromDecoded(SDL_Surface* decoded, bool opaque) {
  SDL_Renderer* renderer = S().renderer;
  SDL_Texture* texture = nullptr;
  if (decoded && renderer) texture = opaque ? OpaqueTexture(decoded) : SDL_CreateTextureFromSurface(renderer, decoded);
  SDL_FreeSurface(decoded);
  return texture;
}

void DestroyTexture(SDL_Texture* texture) {
  if (!texture) return;
  ForgetScaledOf(texture);
  // This frame's commands may still name it: it goes once the frame is drawn.
  S().doomed.push_back(texture);
  ForgetTexture(texture);
}

namespace detail {

void ForgetTexture(SDL_Texture* texture) {
  auto& s = S();
  ++s.drawEpoch;
  s.frame.Forget(texture);
  for (FrameList* layer : s.layerFrames) layer->Forget(texture);
}

void DestroyDoomed() {
  auto& s = S();
  for (SDL_Texture* texture : s.doomed) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    s.releasedBytes += static_cast<size_t>(w) * h * 4;
    FreePacked(texture);
    SDL_DestroyTexture(texture);
  }
  s.doomed.clear();
  for (SDL_Surface* surface : s.doomedPictures) {
    s.releasedBytes += static_cast<size_t>(surface->pitch) * surface->h;
    SDL_FreeSurface(surface);
  }
  s.doomedPictures.clear();
}

void GiveBackFreedPages() {
#if defined(__GLIBC__)
  // The heap keeps the pages of what it freed resident (only its top goes back by itself): the
  // shapes, runs and pictures of a scene left behind would stay in the process's memory.
  // It takes a millisecond or two: at most once a second.
  constexpr size_t kWorthBytes = 4u << 20;
  constexpr long kFramesApart = 60;
  auto& s = S();
  if (s.releasedBytes < kWorthBytes || s.frameNumber - s.lastGiveBack < kFramesApart) return;
  s.releasedBytes = 0;
  s.lastGiveBack = s.frameNumber;
  malloc_trim(0);
#endif
}

}  // namespace detail

bool SaveScreenshot(const std::filesystem::path& file) {
  auto& s = S();
  if (!s.renderer) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A software frame is written from its own pixels: no second full screen beside it.
  if (SDL_Surface* frame = SoftwareTarget(); frame && !SDL_GetRenderTarget(s.renderer)) {
    SDL_RenderFlush(s.renderer);
    if (WriteFramePng(frame, file)) return true;
  }
  int w = static_cast<int>(s.pixels.x), h = static_cast<int>(s.pixels.y);
  // Read straight into the order the PNG writer takes, so it makes no converted copy of its own.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (ok) {
    ok = IMG_SavePNG(shot, file.c_str()) == 0;
  }
  if (!ok) Log::Error("screenshot {} failed: {}", file.string(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine::Render


// The renderer frees its textures itself when it goes first.
engine::Texture::~Texture() {
  if (m_Texture && Render::IsReady()) Render::DestroyTexture(m_Texture);
}

namespace engine::Render {

SDL_Texture* Texture(const std::string& resourcePath) {
  auto& s = S();
  if (!s.renderer || resourcePath.empty()) return nullptr;
  auto it = s.textures.find(resourcePath);
  if (it != s.textures.end()) {
    it->second.lastUsed = s.frameNumber;
    return it->second.texture;
  }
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
  SDL_Texture* texture = DecodeOpaquePng(path);
  if (!texture) {
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
      const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || surface->format->palette;
      texture = TextureFromDecoded(surface, !alpha);
    }
  }
  if (!texture) Log::Error("picture {} could not be loaded: {}", resourcePath, IMG_GetError());
  else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++s.stats.textureUploads;
  s.textures[resourcePath] = State::Picture{texture, s.frameNumber};
  return texture;
}

Vector2 TextureSize(SDL_Texture* texture) {
  int w = 0, h = 0;
  if (const PackedPicture* packed = PackedPixels(texture)) w = packed->Width(), h = packed->Height();
  else if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void ReleaseTextures() {
  auto& s = S();
  DestroyDoomed();
  ++s.drawEpoch;
  s.drawnTextures.clear();
  // Nothing queued may name the textures that go now.
  s.frame.Begin();
  s.frame.Begin();
  s.frame.DropTextures();
  for (FrameList* layer : s.layerFrames) layer->DropTextures();
  FreeAllPacked();
  for (auto& [key, scaled] : s.scaled)
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  s.scaled.clear();
  s.frame.Invalidate();
  for (auto& [key, shape] : s.shapes)
    if (shape.texture) SDL_DestroyTexture(shape.texture);
  s.shapes.clear();
  s.shapeBytes = 0;
  s.onceShapes = 0;
  for (auto& [path, picture] : s.textures)
    if (picture.texture) SDL_DestroyTexture(picture.texture);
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
  s.frame.SetClip(&r);
}

void PopClip() {
  auto& s = S();
  if (!s.clips.empty()) s.clips.pop_back();
  s.frame.SetClip(s.clips.empty() ? nullptr : &s.clips.back());
}

void DrawTexture(SDL_Texture* texture, const Affine& toWorld, const Rect& local, Color tint, const Rect* uv) {
  auto& s = S();
  if (!texture || tint.a <= 0.001f) return;
  Rect t = uv ? *uv : Rect{0, 0, 1, 1};
  SDL_Color c = ToSdl(tint);
  if (CopyUpright(texture, toWorld, local, c, t)) return;
  if (const PackedPicture* packed = PackedPixels(texture)) {
    texture = PackedPart(texture, *packed, t);
    if (!texture) return;
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  s.vertices.clear();
  s.indices.clear();
  // Texture v runs downward while local y runs up.
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y}), c, {t.x, t.y + t.height}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y}), c, {t.x + t.width, t.y + t.height}});
  s.vertices.push_back({ToPixel(toWorld, {local.x + local.width, local.y + local.height}), c, {t.x + t.width, t.y}});
  s.vertices.push_back({ToPixel(toWorld, {local.x, local.y + local.height}), c, {t.x, t.y}});
  // SDL's software renderer takes two triangles forming an exactly upright rectangle for a
  // rectangle copy, which cannot turn the picture: a quarter-turned one is nudged off exactness.
  SDL_FPoint& corner = s.vertices[0].position;
  if (std::fabs(toWorld.a) <= 1e-6f && std::fabs(toWorld.d) <= 1e-6f &&
      (corner.x == s.vertices[1].position.x || corner.y == s.vertices[1].position.y))
    corner.x += 1.0f / 1024;
  s.indices.insert(s.indices.end(), {0, 1, 2, 0, 2, 3});
  Submit(texture);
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

void SetDrawOwner(const void* owner) { S().frame.SetOwner(owner); }

size_t UnderlayBytes() { return S().frame.UnderlayBytes(); }

size_t PackedBytes() {
  size_t bytes = 0;
  for (const auto& [handle, picture] : S().packed) bytes += picture->Bytes();
  return bytes;
}

void ReleaseUnderlay() { S().frame.ReleaseUnderlay(); }

// The new scene draws from the next frame on.
void SceneChanged() { S().sceneStart = S().frameNumber + 1; }

long SweepUnusedSince() { return S().sweepSince; }

bool DrawnLately(SDL_Texture* texture) { return texture && Drawn(texture); }


void DrawMesh(SDL_Texture* texture, const Affine& toWorld, const std::vector<MeshVertex>& vertices,
              const std::vector<int>& indices, float alpha) {
  auto& st = S();
  st.vertices.clear();
  st.indices.clear();
  for (const MeshVertex& v : vertices)
    st.vertices.push_back({ToPixel(toWorld, v.position), ToSdl(v.color.WithAlpha(v.color.a * alpha)), {v.uv.x, v.uv.y}});
  for (int i : indices)
    if (i >= 0 && i < static_cast<int>(vertices.size())) st.indices.push_back(i);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  Submit(texture);
  st.vertices.clear();
  st.indices.clear();
}

}  // namespace engine::Render
