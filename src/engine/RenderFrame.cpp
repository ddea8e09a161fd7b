/*
 * Records a frame as a list of draw commands and rasterises it through SDL when it differs from
 * the frame before. Two frame buffers alternate: Begin switches to the older one and empties it,
 * the queueing methods stamp commands with the current clip, owner and place and append them, and
 * Execute compares the two buffers and passes the commands to Run in the order they were queued.
 * Keep copies a stretch of the current frame out with offsets of its own, and Replay appends it
 * again later. Translucent fills and turned pictures may be written straight into the target
 * surface, which needs the renderer's pending work flushed first. Bounds and Run cut to the size
 * that Execute stores, so they depend on it having been set.
 */
#include "engine/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine::Render::detail {

// Rectangles that merely touch do not intersect: {0,0,10,10} and {10,0,5,5} give a width of 0 and
// false. The edges are computed before `out` is written, so `out` may be one of the inputs, as
// Bounds and Run rely on.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return out.w > 0 && out.h > 0;
}

namespace {

// Widened before the multiplication, so the product is formed as a long and not as an int.
long AreaOf(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Empty rectangles are left out on either side; otherwise the position of a zero-sized one would
// stretch the box towards it.
void Unite(SDL_Rect& into, const SDL_Rect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  if (into.w <= 0 || into.h <= 0) {
    into = r;
    return;
  }
  int x0 = std::min(into.x, r.x), y0 = std::min(into.y, r.y);
  int x1 = std::max(into.x + into.w, r.x + r.w), y1 = std::max(into.y + into.h, r.y + r.h);
  into = {x0, y0, x1 - x0, y1 - y0};
}

// Rounds outwards before adding the margin: a span from 10.2 to 20.5 becomes 9 to 22, a width of
// 13.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
  // A pixel of margin covers the renderer's rounding and soft edges.
  int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
  int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
  return {l, t, r - l, b - t};
}

bool Whole(const SDL_FRect& r) {
  return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h);
}

// The software renderer's own rounding of a filled rectangle.
SDL_Rect FillPixels(const SDL_FRect& r) {
  // The casts drop the fraction, and a side shorter than a pixel still fills one: a height of 0.4
  // becomes 1. Run uses this so that its own blend covers the same pixels as SDL's fill.
  return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1), std::max(static_cast<int>(r.h), 1)};
}

// Screen pixel centres mapped back into the picture, whose texel centres sit at whole numbers.
TurnedMapping MappingOf(const Command& c, const SDL_Vertex* corners) {
  // Corners run top-left, top-right, bottom-right, bottom-left, so 1 and 3 give the two edges
  // leaving the origin. The mapping is affine and the corner at 2 is not needed.
  const SDL_FPoint o = corners[0].position, right = corners[1].position, down = corners[3].position;
  const double w = c.picture->w, h = c.picture->h;
  const double ex = (right.x - o.x) / w, ey = (right.y - o.y) / w;  // one texel along a picture row
  const double fx = (down.x - o.x) / h, fy = (down.y - o.y) / h;    // one texel down a column
  const double det = ex * fy - fx * ey;
  TurnedMapping m;
  // A picture squashed to a line or a point has no inverse; its mapping goes back with the default
  // radius of 0.
  if (std::fabs(det) < 1e-12) return m;
  // The inverse of the matrix with columns (ex, ey) and (fx, fy). An unrotated picture drawn at
  // twice its size has ex = fy = 2 and det = 4, so ia = id = 0.5: one screen pixel moves half a
  // texel.
  const double ia = fy / det, ib = -fx / det, ic = -ey / det, id = ex / det;  // screen step -> texels
  const double sx = 0.5 - o.x, sy = 0.5 - o.y;
  // The first 0.5 is the centre of screen pixel 0, the second moves texel centres to whole
  // numbers. At its own size with its corner at x = 10, the origin is -9.5 - 0.5 = -10, so pixel
  // 10 lands on texel 0.
  m.origin = {static_cast<float>(ia * sx + ib * sy - 0.5), static_cast<float>(ic * sx + id * sy - 0.5)};
  m.alongRow = {static_cast<float>(ia), static_cast<float>(ic)};
  m.alongColumn = {static_cast<float>(ib), static_cast<float>(id)};
  // Turned stored the disc's bounding square in `dst`, so its half sizes give back the centre and
  // the radius.
  m.centre = {c.dst.x + c.dst.w / 2, c.dst.y + c.dst.h / 2};
  m.radius = c.dst.w / 2;
  m.fade = c.a;
  return m;
}

}  // namespace

bool ClipSensitive(const Command& c) {
  switch (c.kind) {
    case Command::kCopy:
      // A 64x64 source drawn 64x64 at whole coordinates is a plain blit that a clip merely cuts;
      // drawn at 128x128 or at x = 10.5 it is resampled.
      return !Whole(c.dst) || c.dst.w != c.src.w || c.dst.h != c.src.h;
    case Command::kCopyEx:
      return true;
    case Command::kGeometry:
      return c.texture != nullptr;  // the renderer may take a textured rectangle for a scaled copy
    default:
      return false;
  }
}

// Each round either stores `r` and returns, or takes one stored rectangle out and swells `r` to
// cover it. The swollen `r` may reach others, so the search starts over; the list shrinks every
// round, which ends the loop. The stored rectangles therefore never overlap.
void Region::Add(SDL_Rect r) {
  constexpr size_t kMost = 16;
  if (r.w <= 0 || r.h <= 0) return;
  if (m_rects.capacity() < kMost) m_rects.reserve(kMost);
  for (;;) {
    // Overlapping rectangles become one, so no pixel is counted twice.
    size_t merge = m_rects.size();
    SDL_Rect overlap;
    for (size_t i = 0; i < m_rects.size() && merge == m_rects.size(); ++i)
      if (Intersect(m_rects[i], r, overlap)) merge = i;
    if (merge == m_rects.size()) {
      if (m_rects.size() < kMost) {
        m_rects.push_back(r);
        return;
      }
      // Full, and nothing overlaps: the partner that wastes the fewest pixels is taken. With no
      // overlap the growth cannot be negative, so -1 can stand for no candidate yet.
      long least = -1;
      for (size_t i = 0; i < m_rects.size(); ++i) {
        SDL_Rect u = r;
        Unite(u, m_rects[i]);
        // Pixels the joint box covers that neither rectangle did: 10x10 boxes at x = 0 and x = 20
        // unite to 30x10, so 300 - 100 - 100 = 100.
        const long growth = AreaOf(u) - AreaOf(m_rects[i]) - AreaOf(r);
        if (least < 0 || growth < least) least = growth, merge = i;
      }
    }
    Unite(r, m_rects[merge]);
    // The last rectangle fills the gap, so removal shifts nothing; the order of the rectangles has
    // no meaning.
    m_rects[merge] = m_rects.back();
    m_rects.pop_back();
  }
}

bool Region::Overlaps(const SDL_Rect& r) const {
  SDL_Rect overlap;
  for (const SDL_Rect& mine : m_rects)
    if (Intersect(mine, r, overlap)) return true;
  return false;
}

// Add keeps the rectangles apart, so the plain sum counts no pixel twice.
long Region::Area() const {
  long area = 0;
  for (const SDL_Rect& r : m_rects) area += AreaOf(r);
  return area;
}

// The buffer left behind is what Execute compares against, so every Begin needs its Execute, or an
// Invalidate: a second Begin in a row would leave a frame that was never drawn as the previous
// one. Clearing keeps the vectors' capacity for the new frame.
void FrameList::Begin() {
  m_current = 1 - m_current;
  Frame& f = m_frames[m_current];
  f.commands.clear();
  f.vertices.clear();
  f.indices.clear();
  f.changedAt.clear();
  f.flags.clear();
  m_hasClip = false;
  m_owner = nullptr;
  m_part = 0;
}

// Numbering restarts at 0 with every call, even for the same owner, so an owner set twice in a
// frame gives its later commands the same places as its earlier ones.
void FrameList::SetOwner(const void* owner) {
  m_owner = owner;
  m_part = 0;
}

// A mark is a set of positions in the current frame's buffers and loses its meaning at the next
// Begin.
FrameList::Mark FrameList::Here() const {
  const Frame& f = m_frames[m_current];
  return {f.commands.size(), f.vertices.size(), f.indices.size()};
}

void FrameList::Keep(const Mark& from, CommandRun& run) const {
  const Frame& f = m_frames[m_current];
  run.commands.assign(f.commands.begin() + static_cast<ptrdiff_t>(from.commands), f.commands.end());
  run.vertices.assign(f.vertices.begin() + static_cast<ptrdiff_t>(from.vertices), f.vertices.end());
  run.indices.assign(f.indices.begin() + static_cast<ptrdiff_t>(from.indices), f.indices.end());
  // Offsets become relative to the run: with the mark at 40 vertices, a command starting at vertex
  // 44 is kept with 4. AppendRun adds the new base back. Other kinds use no vertices and keep
  // their offsets untouched.
  for (Command& c : run.commands) {
    if (c.kind != Command::kGeometry && c.kind != Command::kTurned) continue;
    c.firstVertex -= static_cast<int32_t>(from.vertices);
    c.firstIndex -= static_cast<int32_t>(from.indices);
  }
}

void FrameList::Replay(const CommandRun& run) {
  // AppendRun returns where the run begins, so commands queued earlier keep their stamps.
  for (size_t i = AppendRun(run); i < m_frames[m_current].commands.size(); ++i) Stamp(m_frames[m_current].commands[i]);
}

void FrameList::ReplayAsIs(const CommandRun& run) { AppendRun(run); }

size_t FrameList::AppendRun(const CommandRun& run) {
  Frame& f = m_frames[m_current];
  // The bases must be read before the inserts, while the buffer sizes still tell where the run's
  // data will start.
  const auto vertexBase = static_cast<int32_t>(f.vertices.size()), indexBase = static_cast<int32_t>(f.indices.size());
  f.vertices.insert(f.vertices.end(), run.vertices.begin(), run.vertices.end());
  f.indices.insert(f.indices.end(), run.indices.begin(), run.indices.end());
  const size_t first = f.commands.size();
  f.commands.insert(f.commands.end(), run.commands.begin(), run.commands.end());
  if (vertexBase == 0 && indexBase == 0) return first;
  for (size_t i = first; i < f.commands.size(); ++i) {
    Command& c = f.commands[i];
    if (c.kind == Command::kGeometry || c.kind == Command::kTurned) {
      c.firstVertex += vertexBase;
      c.firstIndex += indexBase;
    }
  }
  return first;
}

// Appends without clearing `out` or dropping duplicates: a texture named by three commands is
// added three times.
void FrameList::AddTextures(std::vector<SDL_Texture*>& out) const {
  for (const Command& c : m_frames[m_current].commands)
    if (c.texture) out.push_back(c.texture);
}

void FrameList::Forget(SDL_Texture* texture) {
  if (texture) m_forgotten.push_back(texture);
}

void FrameList::SetClip(const SDL_Rect* clip) {
  m_hasClip = clip != nullptr;
  if (clip) m_clip = *clip;
}

// Places follow the order of queueing, so an owner's third command has part 2. Calling this for a
// command that is not queued would shift the places of those after it.
void FrameList::Stamp(Command& c) {
  c.hasClip = m_hasClip;
  if (m_hasClip) c.clip = m_clip;
  c.owner = m_owner;
  c.part = m_part++;
}

void FrameList::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color,
                     SDL_BlendMode blend, int flip) {
  Command c;
  // SDL's plain copy takes no flip, so any flip selects the extended call.
  c.kind = flip ? Command::kCopyEx : Command::kCopy;
  c.texture = texture;
  c.src = src;
  c.dst = dst;
  c.flip = static_cast<uint8_t>(flip);
  // Kept in one byte: SDL's predefined modes fit, but a mode from SDL_ComposeCustomBlendMode would
  // be cut short.
  c.blend = static_cast<uint8_t>(blend);
  c.r = color.r, c.g = color.g, c.b = color.b, c.a = color.a;
  Stamp(c);
  m_frames[m_current].commands.push_back(c);
}

void FrameList::Packed(SDL_Texture* handle, const PackedPicture* picture, const SDL_Rect& src, const SDL_FRect& dst,
                       SDL_Color color, SDL_BlendMode blend, int flip) {
  // Copy fills and stamps the command, then the queued one is relabelled in place, so a packed
  // picture uses up one place like any other command.
  Copy(handle, src, dst, color, blend, flip);
  Command& c = m_frames[m_current].commands.back();
  c.kind = Command::kPacked;
  c.packed = picture;
}

void FrameList::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount) {
  Frame& f = m_frames[m_current];
  Command c;
  c.kind = Command::kGeometry;
  c.texture = texture;
  // Taken before the vertices are appended, so it points at the first of them. The caller's arrays
  // must not lie inside this frame's own buffers, which the inserts may move.
  c.firstVertex = static_cast<int32_t>(f.vertices.size());
  c.vertexCount = vertexCount;
  c.firstIndex = static_cast<int32_t>(f.indices.size());
  // Without indices the count is 0, and Run then hands SDL a null index list, which makes it take
  // the vertices in order, three to a triangle.
  c.indexCount = indices ? indexCount : 0;
  Stamp(c);
  f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
  if (indices) f.indices.insert(f.indices.end(), indices, indices + indexCount);
  f.commands.push_back(c);
}

void FrameList::Turned(SDL_Texture* texture, const SDL_Surface* picture, uint64_t version, const SDL_FPoint corners[4],
                       SDL_FPoint centre, float radius, Uint8 fade) {
  Frame& f = m_frames[m_current];
  Command c;
  c.kind = Command::kTurned;
  c.a = fade;
  c.texture = texture;
  c.picture = picture;
  c.version = version;
  // The disc's bounding square: centre (100, 50) with radius 20 gives {80, 30, 40, 40}. Bounds
  // cuts to it and MappingOf reads the disc back from it.
  c.dst = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
  c.firstVertex = static_cast<int32_t>(f.vertices.size());
  c.vertexCount = 4;
  Stamp(c);
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Premultiplied, the picture fades by all four channels.
  for (int i = 0; i < 4; ++i) f.vertices.push_back(SDL_Vertex{corners[i], SDL_Color{fade, fade, fade, fade}, uv[i]});
  f.commands.push_back(c);
}

void FrameList::Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend) {
  Command c;
  c.kind = Command::kFill;
  c.dst = rect;
  c.blend = static_cast<uint8_t>(blend);
  c.r = color.r, c.g = color.g, c.b = color.b, c.a = color.a;
  Stamp(c);
  m_frames[m_current].commands.push_back(c);
}

bool FrameList::SameCommands(const Frame& a, const Frame& b) const {
  const size_t n = a.commands.size();
  if (n != b.commands.size()) return false;
  // Byte for byte throughout (a still frame, whose commands all sit where they sat), one compare.
  auto bytesEqual = [](const auto& x, const auto& y) {
    // The data pointer of an empty vector may be null, which memcmp must not be given.
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), sizeof(x[0]) * x.size()) == 0);
  };
  if (bytesEqual(a.commands, b.commands) && bytesEqual(a.vertices, b.vertices) && bytesEqual(a.indices, b.indices))
    return true;
  // The bytes can differ in buffer offsets alone, which Same leaves out, so the commands are
  // judged one by one before the frame counts as changed.
  for (size_t i = 0; i < n; ++i)
    if (!Same(a, a.commands[i], b, b.commands[i])) return false;
  return true;
}

// Compares two stretches of the struct around the vertex and index fields, so it depends on the
// order of Command's members: a field added between `firstVertex` and `kind` would go uncompared.
// Floats are compared by their bits, so 0.0 and -0.0 count as different, which costs a redraw and
// nothing more.
bool FrameList::Same(const Frame& fa, const Command& x, const Frame& fb, const Command& y) const {
  // Everything but where the command's vertices sit in its frame's buffers.
  constexpr size_t kHead = offsetof(Command, firstVertex);
  constexpr size_t kTail = offsetof(Command, kind);
  if (std::memcmp(&x, &y, kHead) != 0 || std::memcmp(&x.kind, &y.kind, sizeof(Command) - kTail) != 0) return false;
  if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
  if (x.kind != Command::kGeometry && x.kind != Command::kTurned) return true;
  // The offsets may differ between the frames, so the vertices and indices they lead to are
  // compared instead.
  return std::memcmp(&fa.vertices[x.firstVertex], &fb.vertices[y.firstVertex], sizeof(SDL_Vertex) * x.vertexCount) == 0 &&
         (x.indexCount == 0 ||
          std::memcmp(&fa.indices[x.firstIndex], &fb.indices[y.firstIndex], sizeof(int) * x.indexCount) == 0);
}

// The screen pixels a command may touch, cut to the frame and to its own clip; an all-zero
// rectangle when nothing of it can show.
SDL_Rect FrameList::Bounds(const Frame& f, const Command& c) const {
  SDL_Rect box;
  if (c.kind == Command::kGeometry || c.kind == Command::kTurned) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < c.vertexCount; ++i) {
      const SDL_FPoint& p = f.vertices[c.firstVertex + i].position;
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // With no vertices the starting extremes would still stand and give a box turned inside out.
    box = c.vertexCount ? Around(x0, y0, x1, y1) : SDL_Rect{0, 0, 0, 0};
    // A turned picture shows only within its disc: a wide one's corners reach past it, a long
    // one's disc past its sides.
    if (c.kind == Command::kTurned && !Intersect(box, Around(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h), box))
      box = {0, 0, 0, 0};
  } else {
    box = Around(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h);
  }
  SDL_Rect screen{0, 0, m_width, m_height}, out;
  if (!Intersect(box, screen, out)) return {0, 0, 0, 0};
  if (c.hasClip && !Intersect(out, c.clip, out)) return {0, 0, 0, 0};
  return out;
}

// The clip is narrowed from the frame to the command's own clip and then to `damage`; a command
// left with nothing is skipped before any renderer state is touched. The result also bounds the
// code that writes pixels directly, which the renderer's clip does not hold back.
void FrameList::Run(SDL_Renderer* renderer, SDL_Surface* target, const Frame& f, const Command& c, const SDL_Rect* damage) {
  SDL_Rect clip{0, 0, m_width, m_height};
  if (c.hasClip && !Intersect(clip, c.clip, clip)) return;
  if (damage && !Intersect(clip, *damage, clip)) return;
  bool clipped = c.hasClip || damage;
  SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  const auto blend = static_cast<SDL_BlendMode>(c.blend);
  switch (c.kind) {
    case Command::kCopy:
    case Command::kCopyEx:
      // Modulation and blend mode belong to the texture and outlast the draw, so they are set
      // again for every copy; another command may have left others on the same texture.
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_SetTextureBlendMode(c.texture, blend);
      if (c.kind == Command::kCopyEx) {
        SDL_RenderCopyExF(renderer, c.texture, &c.src, &c.dst, 0, nullptr, static_cast<SDL_RendererFlip>(c.flip));
      } else if (Whole(c.dst)) {
        // Whole pixels let the software renderer take its plain blit.
        SDL_Rect dst{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
        SDL_RenderCopy(renderer, c.texture, &c.src, &dst);
      } else {
        SDL_RenderCopyF(renderer, c.texture, &c.src, &c.dst);
      }
      break;
    case Command::kGeometry:
      if (c.texture) {
        // Geometry takes its colours from the vertices, so whatever modulation an earlier copy
        // left on the texture is reset.
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      }
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, c.texture, &f.vertices[c.firstVertex], c.vertexCount,
                         c.indexCount ? &f.indices[c.firstIndex] : nullptr, c.indexCount);
      break;
    case Command::kTurned: {
      const SDL_Vertex* corners = &f.vertices[c.firstVertex];
      if (c.picture && target && target->format->BytesPerPixel == 4) {
        // SDL may still hold earlier draws in its queue; they must reach the surface before its
        // pixels are written directly, or they would land on top of this picture.
        SDL_RenderFlush(renderer);
        TurnedBlit(target, clip, c.picture, MappingOf(c, corners));
        break;
      }
      static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
      // The picture's colours are already multiplied by its alpha, so the source is added at
      // factor one and not scaled by alpha again.
      static const SDL_BlendMode kPremultiplied =
          SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                     SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
      SDL_SetTextureColorMod(c.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(c.texture, 255);
      // A renderer that does not support the composed mode reports failure here, and ordinary
      // blending takes its place.
      if (SDL_SetTextureBlendMode(c.texture, kPremultiplied) != 0) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, c.texture, corners, 4, kQuad, 6);
      break;
    }
    case Command::kPacked:
      DrawPacked(renderer, m_band, c, clip, !m_baking);
      break;
    case Command::kFill: {
      SDL_Rect area;
      // The intersection comes last, so `area` is computed when the cheaper conditions hold.
      // Opaque fills, other blend modes and other pixel sizes go through SDL.
      if (blend == SDL_BLENDMODE_BLEND && target && target->format->BytesPerPixel == 4 && c.a < 255 &&
          Intersect(FillPixels(c.dst), clip, area)) {
        SDL_RenderFlush(renderer);
        BlendFill(target, area, SDL_Color{c.r, c.g, c.b, c.a});
        break;
      }
      SDL_SetRenderDrawBlendMode(renderer, blend);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &c.dst);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      break;
    }
  }
}

bool FrameList::Execute(SDL_Renderer* renderer, SDL_Surface* target, int width, int height, bool preserved,
                        SDL_Rect* drawn) {
  // Must be worked out before the stored size is overwritten: after a resize or an Invalidate the
  // previous frame says nothing about the target's pixels.
  const bool targetKept = m_valid && m_width == width && m_height == height;
  m_width = width;
  m_height = height;
  m_valid = true;
  // Starts as the whole frame, and stays so when this function then returns false, so it has
  // meaning only when something was drawn.
  if (drawn) *drawn = {0, 0, width, height};
  if (preserved) return ExecuteLayered(renderer, target, targetKept, drawn);
  // The target is drawn in full whenever anything changed; a texture given up makes the
  // previous frame's pointers meaningless.
  const Frame& now = m_frames[m_current];
  const Frame& before = m_frames[1 - m_current];
  // Read before the list is emptied. A new texture may get a destroyed one's address, so equal
  // pointers would not prove equal pictures.
  const bool comparable = targetKept && m_forgotten.empty();
  m_forgotten.clear();
  if (comparable && SameCommands(now, before)) return false;
  for (const Command& c : now.commands) Run(renderer, target, now, c, nullptr);
  // Run leaves its last clip set on the renderer; it is lifted so that later drawing is not cut by
  // it.
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
  return true;
}

#if defined(__x86_64__)
// Eight pixels a step where the processor has them.
__attribute__((target_clones("avx2", "default")))
#endif
void BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color color) {
  // The software renderer's blend, exactly: dst = dst * (255 - a) / 255 + src * a / 255, each
  // term rounded down; two channels at a time, x / 255 as (x + (x >> 8) + 1) >> 8.
  const Uint32 a = color.a, inva = 255 - a;
  // Nothing is clipped here: `rect` must already lie inside the surface, and the surface must have
  // four bytes a pixel. Run ensures both before calling.
  const SDL_PixelFormat* f = target->format;
  // Rounded down like the other term: a channel of 200 at alpha 128 gives 25600 / 255 = 100.
  auto premul = [a](Uint32 c) { return c * a / 255; };
  // The frame's own layout of the colour, premultiplied, split into its two lane pairs.
  const Uint32 packed = (premul(color.r) << f->Rshift) | (premul(color.g) << f->Gshift) | (premul(color.b) << f->Bshift) |
                        (f->Amask ? (a << f->Ashift) : 0);
  // Every second byte is left empty, so each channel has 16 bits to work in; the largest product,
  // 255 * 255 = 65025, fits without reaching its neighbour.
  const Uint32 addLow = packed & 0x00FF00FF, addHigh = (packed >> 8) & 0x00FF00FF;
  auto div255 = [](Uint32 x) { return ((x + ((x >> 8) & 0x00FF00FF) + 0x00010001) >> 8) & 0x00FF00FF; };
  // Locals, so the compiler knows the stores cannot move the bounds and vectorises the rows.
  const int width = rect.w, x0 = rect.x, y0 = rect.y, y1 = rect.y + rect.h, pitch = target->pitch;
  auto* const pixels = static_cast<Uint8*>(target->pixels);
  for (int y = y0; y < y1; ++y) {
    // The pitch is in bytes and may exceed the width times four, so the row is found on the byte
    // pointer before the cast.
    Uint32* const row = reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * pitch) + x0;
    for (int x = 0; x < width; ++x) {
      const Uint32 d = row[x];
      // The two terms cannot exceed inva + a = 255, so no sum carries into the next channel. A
      // channel of 100 under 200 at alpha 128 becomes 12700 / 255 = 49, plus 100, so 149.
      const Uint32 low = div255((d & 0x00FF00FF) * inva) + addLow;
      const Uint32 high = div255(((d >> 8) & 0x00FF00FF) * inva) + addHigh;
      row[x] = low | (high << 8);
    }
  }
}

}  // namespace engine::Render::detail
