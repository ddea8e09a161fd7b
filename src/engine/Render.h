#pragma once
// SDL2 drawing backend: a window, or an offscreen software surface when headless.
// Draw calls take world transforms in reference units (y up, origin at the screen centre).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A decoded picture; Resources::DecodeTexture makes one, an Image draws it.
class Texture {
 public:
  explicit Texture(SDL_Texture* texture) : m_Texture(texture) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  SDL_Texture* Sdl() const { return m_Texture; }

 private:
  SDL_Texture* m_Texture;
};

}  // namespace engine

namespace engine::Render {

struct Options {
  bool headless = false;
  int width = 540;   // window or surface size in pixels
  int height = 960;
  std::string title;  // the window's title, from the application
};

// Returns false with a message when no window can be opened.
bool Init(const Options& options, std::string& error);
void Shutdown();
bool IsReady();
bool IsHeadless();

SDL_Renderer* Sdl();
SDL_Window* Window();
Vector2 PixelSize();
float Scale();  // pixels per reference unit
Vector2 WorldToPixel(Vector2 world);
Vector2 PixelToWorld(Vector2 pixel);
// WorldToPixel as a transform.
Affine WorldToPixelTransform();
// Counts the frames begun.
long FrameNumber();
// The window changed size: recompute the reference screen.
void OnResize(int width, int height);

void BeginFrame(Color clear);
// Draws what changed since the last frame and shows it; a frame equal to the last one is not
// drawn again and the window keeps showing the last one.
void Present();
// The window lost its contents (exposed, restored): the next frame is drawn and shown in full.
void Invalidate();
bool SaveScreenshot(const std::filesystem::path& file);

// Textures by resource path ("EffectLayer/bg/bg_1" or with ".png"); cached, null when missing.
SDL_Texture* Texture(const std::string& resourcePath);
Vector2 TextureSize(SDL_Texture* texture);
void ReleaseTextures();
// Destroys a texture the drawing code made (text runs); frames that showed it are not reused.
void DestroyTexture(SDL_Texture* texture);
// The frame's own pixel format: opaque pictures in it are copied without conversion.
Uint32 FramePixelFormat();
// An opaque picture in the frame's format, marked so it is copied without blending.
SDL_Texture* CreateOpaqueTexture(SDL_Surface* surface);
// A texture from a freshly decoded picture, which it takes and frees (null in, null out). An
// opaque one is converted straight into the texture's pixels where the renderer allows, so a
// full-screen picture is held at most twice (decoded and converted) while it loads.
SDL_Texture* TextureFromDecoded(SDL_Surface* decoded, bool opaque);
// An 8-bit RGB PNG without a transparent colour, read straight into an opaque texture in the
// frame's format; null when the file is another kind of picture or the renderer cannot take it
// so (then decode it with SDL_image).
SDL_Texture* DecodeOpaquePng(const std::filesystem::path& file);
// The same picture kept packed, three bytes a pixel compressed a band of rows at a time, and drawn
// by our own code (a backdrop: a full screen of pixels drawn mostly into the underlay); null as
// DecodeOpaquePng. The texture
// returned stands for the picture: it is drawn, sized and destroyed as any other.
SDL_Texture* DecodePackedPng(const std::filesystem::path& file);

// Clipping to a world-space axis-aligned rectangle (scroll views); nested clips intersect.
void PushClip(const Rect& worldRect);
void PopClip();

void DrawTexture(SDL_Texture* texture, const Affine& toWorld, const Rect& local, Color tint,
                 const Rect* uv = nullptr);
// Rounded rectangle with a soft one-pixel edge; radius 0 gives a plain rectangle and a radius
// of half the shorter side gives a capsule or circle.
void DrawRoundedRect(const Affine& toWorld, const Rect& local, float radius, Color color);
// A rounded rectangle over a second one of `lipColor` shifted `lipDepth` down: a raised tile.
void DrawRaisedRect(const Affine& toWorld, const Rect& local, float radius, Color face, Color lipColor, float lipDepth);
// A ring (outline) of `thickness` inside the rounded rectangle.
void DrawRoundedOutline(const Affine& toWorld, const Rect& local, float radius, float thickness, Color color);
// A convex polygon given in local space.
void DrawConvex(const Affine& toWorld, const Vector2* points, int count, Color color);
// Triangles of coloured, textured vertices given in local space (a null texture draws colour only).
struct MeshVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};
void DrawMesh(SDL_Texture* texture, const Affine& toWorld, const std::vector<MeshVertex>& vertices,
              const std::vector<int>& indices, float alpha);
// A vertical two-colour gradient filling the rectangle.
void DrawGradient(const Affine& toWorld, const Rect& local, Color top, Color bottom);

// A picture a subtree is composed into, upright, and then drawn whole however it is turned
// (CachedLayer). Composing again redraws only the part of the picture whose draws changed.
class LayerPicture {
 public:
  LayerPicture();
  ~LayerPicture();
  LayerPicture(const LayerPicture&) = delete;
  LayerPicture& operator=(const LayerPicture&) = delete;
  // Until EndCompose, draws go into a w x h picture instead of the frame: a world point p lands
  // on its pixel WorldToPixel(p).
  void BeginCompose(int w, int h);
  // `pivot` (in picture pixels) is the point it turns about: what it shows is measured from there.
  void EndCompose(Vector2 pivot);
  // Queues the picture as one draw, its pixel (x, y) landing on screen pixel toScreen.Apply({x, y}),
  // faded as a whole by `alpha`.
  void Draw(const Affine& toScreen, float alpha = 1);

  struct Parts;  // the drawing code's own

 private:
  std::unique_ptr<Parts> m;
};

// One graphic's draws on a frame, kept to be queued again on later frames while nothing it draws
// from has changed: a still screen then costs no drawing code, only the walk of its scene.
class DrawRecord {
 public:
  DrawRecord();
  ~DrawRecord();
  DrawRecord(const DrawRecord&) = delete;
  DrawRecord& operator=(const DrawRecord&) = delete;
  struct Parts;  // the drawing code's own

 private:
  friend bool EndRecord(DrawRecord& record);
  friend bool Replay(const DrawRecord& record);
  friend bool EndSpan(const struct SpanStart& start, DrawRecord& record);
  friend bool ReplaySpan(const DrawRecord& record, long graphics);
  std::unique_ptr<Parts> m;
};
// What is queued from BeginRecord to EndRecord goes into `record` too. EndRecord is false, and
// the record unusable, when those draws would not repeat as they are: they made, or still waited
// for, a cached picture (a size that changes, a shape seen for the first time).
void BeginRecord();
bool EndRecord(DrawRecord& record);
// Queues the recorded draws again, exactly as the draws themselves would; false (nothing queued)
// when the renderer changed meanwhile (a texture went, the screen was resized, another clip).
bool Replay(const DrawRecord& record);
// A span: the draws of several graphics in a row (a subtree of them) kept whole, each command
// with the owner, place and clip it was queued with, for a caller that knows every one of those
// draws would repeat as it was. Spans do not nest; records of single graphics may lie inside.
struct SpanStart {
  size_t commands = 0, vertices = 0, indices = 0;
  bool clearPending = false;
  long drawCalls = 0;
  uint64_t unsettled = 0;
};
SpanStart BeginSpan();
// False, and the record unusable, as EndRecord; also when a draw inside was not kept.
bool EndSpan(const SpanStart& start, DrawRecord& record);
// Queues the span again as the `graphics` graphics in it would, each from its record; false
// (nothing queued) as Replay.
bool ReplaySpan(const DrawRecord& record, long graphics);
// Every draw is made afresh on the next frame, whatever its record.
void ForgetDrawRecords();

// Fonts by pixel size; the game ships one regular and one bold face.
TTF_Font* Font(bool bold, int pixelSize);

// What is drawn from now on belongs to `owner` (a graphic), until the next call: the renderer
// follows each owner's drawing from frame to frame, and keeps what stays the same in one picture.
void SetDrawOwner(const void* owner);
// The memory that picture takes (the frame's size in pixels, 4 bytes each; 0 when there is none).
size_t UnderlayBytes();
// The memory packed pictures take: compressed, and decoded while drawn straight into the frame.
size_t PackedBytes();
// Gives up the underlay before a scene change: the new scene redraws every pixel, and the
// underlay's memory is better free while its pictures load. It comes back once commands settle.
void ReleaseUnderlay();
// A new scene starts: once it has drawn a few frames, the cached pictures, scaled copies, shapes
// and text runs it did not draw go (the last scene's), not two seconds later as unused ones do.
void SceneChanged();
// On the frame the caches are swept after a scene change, the frame since which a cached picture
// must have been asked for (or drawn lately) to stay; 0 on every other frame.
long SweepUnusedSince();
// Whether a recent frame drew the texture, its draw asked for anew or queued again from a record:
// a cache of pictures keeps those however long ago it was last asked for them.
bool DrawnLately(SDL_Texture* texture);

struct Stats {
  long drawCalls = 0;
  long textureUploads = 0;
  bool redrawn = false;  // the last Present drew anything
  long repeated = 0;     // graphics whose draws were queued again from their records
};
Stats& FrameStats();

}  // namespace engine::Render
