#pragma once
// The frame as a list of draw commands. Drawing code queues commands; Present compares the list
// with the previous frame's and rasterises only what changed: nothing when the two are equal
// (the last frame stays on screen).
// On a software target the commands that have not changed for a while are composed once into an
// opaque underlay the size of the frame; a frame is then a copy of it (where the screen changed)
// plus the commands that changed lately. Commands are told apart across frames by their owner
// (the graphic that drew them) and their place among that owner's commands.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::Render::detail {

class PackedPicture;

struct Command {
  // kTurned: a layer's picture mapped by its four corners (vertices), bounded by `dst`.
  // kPacked: a packed picture's `src` over `dst` (whole pixels), from `packed`; see RenderPacked.
  enum Kind : uint8_t { kCopy, kCopyEx, kGeometry, kFill, kTurned, kPacked };
  SDL_Texture* texture = nullptr;
  SDL_Rect src{0, 0, 0, 0};
  SDL_FRect dst{0, 0, 0, 0};
  SDL_Rect clip{0, 0, 0, 0};
  int32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  uint8_t kind = kCopy;
  uint8_t blend = SDL_BLENDMODE_BLEND;
  uint8_t flip = 0;
  uint8_t hasClip = 0;
  uint8_t r = 255, g = 255, b = 255, a = 255;  // colour modulation, or the fill colour
  // A layer's picture is redrawn in place: its version tells the frames apart.
  uint64_t version = 0;
  union {
    const SDL_Surface* picture = nullptr;  // kTurned: its premultiplied pixels for our own blit, if any
    const PackedPicture* packed;           // kPacked
  };
  const void* owner = nullptr;  // who queued it, and its place among that owner's commands
  uint64_t part = 0;
};
// Commands are compared byte for byte: no padding may hide in them.
static_assert(sizeof(Command) == offsetof(Command, part) + sizeof(uint64_t));

// A region as a few rectangles; past its capacity the nearest ones merge, so it only grows.
class Region {
 public:
  void Clear() { m_rects.clear(); }
  void Add(SDL_Rect r);
  bool Overlaps(const SDL_Rect& r) const;
  bool Empty() const { return m_rects.empty(); }
  long Area() const;  // at most the sum of the rectangles' areas
  const std::vector<SDL_Rect>& Rects() const { return m_rects; }

 private:
  std::vector<SDL_Rect> m_rects;
};

// Commands kept from one frame to be queued again on a later one (a graphic's draws, see
// Render::DrawRecord); their vertices and indices counted from the run's own start.
struct CommandRun {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out);
// Draws a queued packed picture where it meets `clip`, through `band` (made on first use);
// `direct`: into the frame itself, not into the underlay (the picture is then kept warm).
void DrawPacked(SDL_Renderer* renderer, SDL_Texture*& band, const Command& c, const SDL_Rect& clip, bool direct);
// Whether the command's pixels depend on the clip it is drawn under (beyond being cut by it):
// a scaled copy samples its picture from where the clipped rectangle starts.
bool ClipSensitive(const Command& c);

class FrameList {
 public:
  void Begin();
  // Queued with the current clip. A texture copy's colour is its modulation.
  void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color, SDL_BlendMode blend,
            int flip = 0);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
  // A packed picture's `src` over `dst` (whole pixels); `handle` names it among the textures.
  void Packed(SDL_Texture* handle, const PackedPicture* picture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color,
              SDL_BlendMode blend, int flip);
  // A premultiplied picture whose top-left, top-right, bottom-right and bottom-left corners land
  // on `corners`, faded as a whole by `fade`; everything it shows lies within `radius` of
  // `centre`. Drawn from `picture` by TurnedBlit on a 32-bit target, else as two triangles of
  // `texture`. Never taken into the underlay: the blit needs the frame's own pixels.
  void Turned(SDL_Texture* texture, const SDL_Surface* picture, uint64_t version, const SDL_FPoint corners[4],
              SDL_FPoint centre, float radius, Uint8 fade = 255);
  void SetClip(const SDL_Rect* clip);
  // Commands queued from now on belong to `owner` (null: the frame's own, such as the clear).
  void SetOwner(const void* owner);
  // Where the commands queued from now on begin.
  struct Mark {
    size_t commands = 0, vertices = 0, indices = 0;
  };
  Mark Here() const;
  // The commands queued since `from`, into `run`.
  void Keep(const Mark& from, CommandRun& run) const;
  // Queues the run's commands again, each with the current clip, owner and place.
  void Replay(const CommandRun& run);
  // Queues them again as they were kept: clips, owners and places too.
  void ReplayAsIs(const CommandRun& run);
  // Adds the textures the current frame's commands name.
  void AddTextures(std::vector<SDL_Texture*>& out) const;
  // The texture is about to be destroyed: commands that named it count as changed, and the next
  // texture made at its address is not taken for it.
  void Forget(SDL_Texture* texture);
  // Gives up the underlay.
  void DropUnderlay();
  // Gives up every texture of its own (textures are released, the renderer goes).
  void DropTextures();
  // Gives up the underlay to save its memory, while the screen changes whole (a scene comes in, a
  // backdrop cross-fades): it is made again once commands have been still for a settling time.
  void ReleaseUnderlay();

  // Rasterises the frame. `preserved`: the target still holds the previous frame's pixels.
  // Returns false when nothing changed and nothing was drawn; else `drawn`, if given, bounds
  // the part of the target drawn again.
  bool Execute(SDL_Renderer* renderer, SDL_Surface* target, int width, int height, bool preserved,
               SDL_Rect* drawn = nullptr);
  // The next frame is drawn in full (a texture was destroyed, the target was resized).
  void Invalidate() { m_valid = false; }
  size_t Size() const { return m_frames[m_current].commands.size(); }
  // Pixels of the underlay (0 while there is none).
  size_t UnderlayBytes() const;
  // How many of the last frame's commands were drawn over the underlay rather than taken from it.
  size_t LayeredCount() const;

  // Frames a command must stay unchanged before it goes into the underlay.
  static constexpr long kSettleFrames = 30;

 private:
  enum Flag : uint8_t { kOverUnderlay = 1, kDoomed = 2 };
  struct Frame {
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<long> changedAt;  // per command: the frame it last changed on (software targets)
    std::vector<uint8_t> flags;
  };
  // Appends the run's commands, their vertices and indices moved to where they now sit; returns
  // the first appended command's index.
  size_t AppendRun(const CommandRun& run);
  using Key = std::pair<const void*, uint64_t>;
  // Gives a new command the current clip, its graphic and its place among that graphic's commands.
  void Stamp(Command& c);
  bool Same(const Frame& a, const Command& x, const Frame& b, const Command& y) const;
  // Whether every command of the two frames is the Same, in the same order.
  bool SameCommands(const Frame& a, const Frame& b) const;
  SDL_Rect Bounds(const Frame& f, const Command& c) const;
  void Run(SDL_Renderer* renderer, SDL_Surface* target, const Frame& f, const Command& c, const SDL_Rect* damage);
  // The software path (RenderUnderlay.cpp).
  bool ExecuteLayered(SDL_Renderer* renderer, SDL_Surface* target, bool targetKept, SDL_Rect* drawn);
  void Age(Frame& now, const Frame& before);
  bool Layer(Frame& now);
  bool Rebake(SDL_Renderer* renderer, SDL_Surface* target, const Frame& now);
  // Whether the commands over the underlay are the same ones in the same order; those of them
  // that changed add where they were and are to `changed`.
  bool SameOverUnderlay(const Frame& now, const Frame& before, Region& changed) const;
  void AddOverUnderlay(const Frame& f, Region& into) const;
  // Lets the packed pictures that only the underlay is about to show go cold.
  void CoolIntoUnderlay(const Frame& now) const;
  // Grows the region over every clip-sensitive box it cuts (`m_boxes`).
  void Widen(Region& region) const;
  bool NamesForgotten(const Command& c) const;
  static void FindKeys(const Frame& f, std::vector<std::pair<Key, uint32_t>>& out);
  static long Find(const std::vector<std::pair<Key, uint32_t>>& keys, const Command& c);
  void Append(Frame& into, const Frame& from, const Command& c);

  Frame m_frames[2];
  int m_current = 0;
  bool m_valid = false;  // the target shows the frame drawn from m_frames[1 - m_current]
  bool m_hasClip = false;
  SDL_Rect m_clip{0, 0, 0, 0};
  const void* m_owner = nullptr;
  uint64_t m_part = 0;
  int m_width = 0, m_height = 0;
  std::vector<SDL_Texture*> m_forgotten;  // since the last Execute

  // The underlay: `m_baked`'s commands drawn in order, opaque, the size of the frame.
  SDL_Texture* m_underlay = nullptr;
  SDL_Texture* m_band = nullptr;  // packed pictures are drawn through it
  bool m_baking = false;          // commands are being drawn into the underlay
  bool m_layered = false;  // the last frame was drawn over the underlay
  Frame m_baked;
  long m_tick = 0;  // frames executed
  long m_nextSettle = 0;  // the first frame on which a command drawn over the underlay may settle
  long m_heldUntil = 0;   // after a release, no underlay is made before this frame
  // Scratch, kept between frames so that a frame allocates nothing.
  std::vector<std::pair<Key, uint32_t>> m_keys;
  std::vector<uint32_t> m_stable;
  std::vector<uint8_t> m_matched;
  std::vector<SDL_Rect> m_boxes;
  Region m_over, m_changed, m_damage, m_pairs;
};

// A translucent fill of a 32-bit surface, several times faster than SDL's blended fill.
void BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color);

// Where a turned picture lands: screen pixel centres map back to picture coordinates as
// (u, v) = origin + x * alongRow + y * alongColumn; only the disc of `radius` about `centre`
// (screen pixels) is visited.
struct TurnedMapping {
  SDL_FPoint origin, alongRow, alongColumn;
  SDL_FPoint centre;
  float radius = 0;
  Uint8 fade = 255;  // the whole picture's opacity
};
// Draws a premultiplied 32-bit picture (alpha in the top byte, colours laid out as the target's)
// over `target` within `clip`, sampled bilinearly. The picture keeps a clear border one texel
// wide: samples stay inside it.
void TurnedBlit(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* picture, const TurnedMapping& mapping);

}  // namespace engine::Render::detail
