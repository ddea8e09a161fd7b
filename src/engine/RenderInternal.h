#pragma once
// Drawing state shared by the backend (Render.cpp) and the procedural shapes (RenderShapes.cpp).
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/PackedPicture.h"
#include "engine/Render.h"
#include "engine/RenderFrame.h"

namespace engine::Render::detail {

struct State {
  bool ready = false;
  bool headless = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  Vector2 pixels{540, 960};
  float scale = 0.5f;
  struct Picture {
    SDL_Texture* texture = nullptr;  // null: the file is missing or could not be decoded
    long lastUsed = 0;               // frame number
  };
  std::unordered_map<std::string, Picture> textures;
  std::map<std::pair<bool, int>, TTF_Font*> fonts;
  std::vector<SDL_Rect> clips;
  std::vector<SDL_Vertex> vertices;  // reused scratch buffers
  std::vector<int> indices;
  std::vector<Vector2> outline;
  std::vector<Vector2> innerOutline;
  struct Shape {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    long lastUsed = 0;  // frame number
    bool once = false;  // made this frame and not seen before: dropped unless the next frame uses it
  };
  std::unordered_map<uint64_t, Shape> shapes;
  size_t shapeBytes = 0;  // pixels held by `shapes`
  long onceShapes = 0;    // entries of `shapes` marked `once`
  // Shapes recently dropped after one frame: one made again (a looping pulse) is kept.
  uint64_t droppedOnce[128] = {};
  size_t nextDropped = 0;
  // The frame's clear waits for the first draw: a full-screen opaque picture makes it needless.
  bool clearPending = false;
  SDL_Color clearColor{0, 0, 0, 255};
  Stats stats;
  FrameList frame;  // this frame's draw commands, compared with the last one's at Present
  bool software = false;  // the target keeps its pixels between frames
  bool presentPending = false;  // the window needs the last frame shown again (exposed, resized)
  long frameNumber = 0;
  // Pictures drawn at another size than their own, scaled once; see Prescaled.
  struct ScaledKey {
    SDL_Texture* source;
    SDL_Rect src;
    int w, h;
    bool operator==(const ScaledKey& o) const {
      return source == o.source && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
             w == o.w && h == o.h;
    }
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const {
      size_t h = std::hash<const void*>()(k.source);
      for (int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;  // made once the size has held for two frames
    long lastUsed = 0;
  };
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;
  std::vector<SDL_Texture*> doomed;  // destroyed once the frame that may name them is drawn
  std::vector<SDL_Surface*> doomedPictures;  // layer pictures' pixels, likewise
  size_t releasedBytes = 0;  // pixels freed since the heap last gave its free pages back
  long lastGiveBack = 0;     // the frame it did
  long sceneStart = 0;       // the frame the newest scene began drawing on, until its sweep
  long sweepSince = 0;       // this frame's SweepUnusedSince
  std::vector<FrameList*> layerFrames;        // the layer pictures' own command lists
  long generation = 0;  // counts renderers made: textures of an older one died with it
  // Draw records (RenderRecord.cpp): one made under another epoch may name a texture since gone
  // or pixels of another screen size.
  uint64_t drawEpoch = 1;
  bool unsettled = false;  // the draws being recorded made or waited for a cached picture
  uint64_t unsettledCount = 0;  // how often that was so, ever: spans of draws hold several records
  FrameList::Mark recordStart;
  bool recordClearPending = false;
  long recordDrawCalls = 0;
  // The textures a recent frame's commands named (the frame's and the layer pictures'), sorted.
  std::vector<SDL_Texture*> drawnTextures;
  // Packed pictures (RenderPacked.cpp) by the handle they are drawn by.
  std::unordered_map<SDL_Texture*, std::unique_ptr<PackedPicture>> packed;
};

State& S();
SDL_Color ToSdl(Color c);
SDL_FPoint ToPixel(const Affine& toWorld, Vector2 local);
// Performs the frame's clear if no full-screen opaque picture has made it needless yet.
void FlushClear();
// The picture of `source`'s `src` at w x h pixels, or null while the size is still changing.
SDL_Texture* Prescaled(SDL_Texture* source, const SDL_Rect& src, int w, int h);
// The picture of `source`'s `src` at w x h pixels, drawn so by the renderer's own scaling.
SDL_Texture* MakeScaledCopy(SDL_Texture* source, const SDL_Rect& src, int w, int h);
// Drops the scaled copies of a picture about to be destroyed.
void ForgetScaledOf(SDL_Texture* source);
// A cached shape texture, or null; `bytes` of a new one make room by dropping shapes unused on
// this frame and the last (shapes the screen shows are kept even over the budget). A shape made
// for the first time is let go after its frame unless the next one draws it too: a growing
// panel makes a new size every frame, and each is needed once.
SDL_Texture* FindShape(uint64_t key);
void KeepShape(uint64_t key, SDL_Texture* texture, size_t bytes);
// Lets go the shapes a size tween made for one frame, and the shapes unused for a while.
void TrimShapes();
// A texture about to be destroyed: the frame and every layer picture stop taking it for itself.
void ForgetTexture(SDL_Texture* texture);
// Destroys the textures given up since the last frame was drawn.
void DestroyDoomed();
// A draw being recorded made or waited for a cached picture: it is not kept (see DrawRecord).
inline void MarkUnsettled() {
  S().unsettled = true;
  ++S().unsettledCount;
}
// Gathers the textures the frame just drawn names; Drawn then tells whether that frame drew one:
// caches keep what is shown however long ago a draw last asked for it (a recorded draw queued
// again asks no cache).
void GatherDrawn();
bool Drawn(SDL_Texture* texture);
// Hands the heap's free pages back to the system once enough pixels were freed.
void GiveBackFreedPages();
// Drops scaled copies unused for a while.
void TrimPrescaled();
// Packed pictures: compressed three-byte pixels drawn by our own code (RenderPacked.cpp). The
// picture a handle stands for, or null for any other texture.
const PackedPicture* PackedPixels(SDL_Texture* texture);
// Takes a complete packed picture and returns the handle it is drawn by (null, and the picture
// freed, when no handle can be made).
SDL_Texture* AdoptPacked(std::unique_ptr<PackedPicture> picture);
// A texture of part `t` (uv) of a packed picture at its own pixels, for a turned draw; `t` becomes
// the whole of it. Kept as a scaled copy is.
SDL_Texture* PackedPart(SDL_Texture* handle, const PackedPicture& picture, Rect& t);
// Lets go the decoded pixels of packed pictures no frame drew straight for a while.
void CoolPacked();
// The handle is being destroyed: its picture goes with it.
void FreePacked(SDL_Texture* texture);
void FreeAllPacked();

// Lets pictures by path go once nothing has drawn them for a while; they load again when drawn.
void TrimPictures();
// Pictures with no alpha channel of their own, whatever their pixel format.
void MarkOpaque(SDL_Texture* texture);
bool IsOpaque(SDL_Texture* texture);
// Writes a 32-bit ARGB frame as an RGBA PNG, row by row from its own pixels; false when the
// frame is laid out otherwise or the file cannot be written.
bool WriteFramePng(const SDL_Surface* frame, const std::filesystem::path& file);
// Draws the scratch vertices and indices.
void Submit(SDL_Texture* texture);
// An unrotated picture as a plain copy; false when the transform rotates it.
bool CopyUpright(SDL_Texture* texture, const Affine& toWorld, const Rect& local, SDL_Color c, const Rect& t);

}  // namespace engine::Render::detail
