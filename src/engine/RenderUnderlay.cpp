// The software target's frame: an opaque underlay holding the commands that settled, and the
// commands that changed lately drawn over it.
//
// Why a frame drawn so is the frame drawn command by command: a command goes over the underlay
// when it changed lately or overlaps one that goes over it and came before it. At any pixel, then,
// every command taken into the underlay comes before every command drawn over it, and each group
// keeps its own order.
#include <algorithm>
#include <climits>

#include "engine/PackedPicture.h"
#include "engine/RenderFrame.h"

namespace engine::Render::detail {
namespace {

bool SameKey(const Command& a, const Command& b) { return a.owner == b.owner && a.part == b.part; }

// A change that covers most of the screen is drawn in full, without the clips' overhead.
bool MostOf(long area, int width, int height) { return area >= static_cast<long>(width) * height * 7 / 10; }

}  // namespace

void FrameList::FindKeys(const Frame& f, std::vector<std::pair<Key, uint32_t>>& out) {
  out.clear();
  for (size_t i = 0; i < f.commands.size(); ++i) out.push_back({{f.commands[i].owner, f.commands[i].part}, static_cast<uint32_t>(i)});
  std::sort(out.begin(), out.end());
}

long FrameList::Find(const std::vector<std::pair<Key, uint32_t>>& keys, const Command& c) {
  const Key key{c.owner, c.part};
  auto it = std::lower_bound(keys.begin(), keys.end(), std::pair<Key, uint32_t>{key, 0});
  return it != keys.end() && it->first == key ? static_cast<long>(it->second) : -1;
}

bool FrameList::NamesForgotten(const Command& c) const {
  return c.texture && std::find(m_forgotten.begin(), m_forgotten.end(), c.texture) != m_forgotten.end();
}

void FrameList::Append(Frame& into, const Frame& from, const Command& c) {
  Command copy = c;
  if (c.kind == Command::kGeometry || c.kind == Command::kTurned) {
    copy.firstVertex = static_cast<int32_t>(into.vertices.size());
    copy.firstIndex = static_cast<int32_t>(into.indices.size());
    into.vertices.insert(into.vertices.end(), from.vertices.begin() + c.firstVertex,
                         from.vertices.begin() + c.firstVertex + c.vertexCount);
    into.indices.insert(into.indices.end(), from.indices.begin() + c.firstIndex, from.indices.begin() + c.firstIndex + c.indexCount);
  }
  into.commands.push_back(copy);
}

// Each command learns when it last changed from the previous frame's command of the same key.
void FrameList::Age(Frame& now, const Frame& before) {
  const size_t n = now.commands.size(), m = before.commands.size();
  bool keyed = false;
  size_t next = 0;  // where the previous frame's matching command is looked for first
  for (size_t i = 0; i < n; ++i) {
    const Command& c = now.commands[i];
    long at = m_tick;
    long k = -1;
    if (next < m && SameKey(before.commands[next], c)) {
      k = static_cast<long>(next);
    } else {
      if (!keyed) FindKeys(before, m_keys), keyed = true;
      k = Find(m_keys, c);
    }
    if (k >= 0) {
      next = static_cast<size_t>(k) + 1;
      if (!(before.flags[k] & kDoomed) && Same(now, c, before, before.commands[k])) at = before.changedAt[k];
    }
    uint8_t flags = 0;
    if (!m_forgotten.empty() && NamesForgotten(c)) at = m_tick, flags = kDoomed;
    now.changedAt[i] = at;
    now.flags[i] = flags;
  }
}

// Splits the frame into the underlay's commands (`m_stable`) and those drawn over it; false when
// nothing can be taken from the underlay, or when a command changing lately covers the whole
// screen (a fade, a scene coming in): every pixel is drawn over it then, and an underlay would
// save a full-screen buffer's worth of memory for almost nothing.
bool FrameList::Layer(Frame& now) {
  m_over.Clear();
  m_stable.clear();
  m_nextSettle = LONG_MAX;
  bool fading = false;
  for (size_t i = 0; i < now.commands.size(); ++i) {
    const SDL_Rect box = Bounds(now, now.commands[i]);
    const long settles = now.changedAt[i] + kSettleFrames;
    if (settles > m_tick && box.x <= 0 && box.y <= 0 && box.x + box.w >= m_width && box.y + box.h >= m_height)
      fading = true;
    // A turned picture is blitted by our own code into the frame's pixels, which the underlay
    // (a texture) does not give: it is always drawn over it.
    const bool over = settles > m_tick || (now.flags[i] & kDoomed) || m_over.Overlaps(box) ||
                      now.commands[i].kind == Command::kTurned;
    if (over) {
      m_over.Add(box);
      if (settles > m_tick) m_nextSettle = std::min(m_nextSettle, settles);
      now.flags[i] |= kOverUnderlay;
    } else {
      now.flags[i] &= ~kOverUnderlay;
      m_stable.push_back(static_cast<uint32_t>(i));
    }
  }
  return !m_stable.empty() && !fading;
}

// Brings the underlay up to the frame's settled commands, redrawing it where they differ from the
// ones it holds; `m_changed` is where its pixels may have changed. False when it cannot be made.
bool FrameList::Rebake(SDL_Renderer* renderer, SDL_Surface* target, const Frame& now) {
  m_changed.Clear();
  const SDL_Rect screen{0, 0, m_width, m_height};
  bool whole = false;
  int w = 0, h = 0;
  if (m_underlay) SDL_QueryTexture(m_underlay, nullptr, nullptr, &w, &h);
  if (!m_underlay || w != m_width || h != m_height) {
    DropUnderlay();
    CoolIntoUnderlay(now);
    const Uint32 format = target ? target->format->format : SDL_PIXELFORMAT_ARGB8888;
    m_underlay = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, m_width, m_height);
    if (!m_underlay) return false;
    SDL_SetTextureBlendMode(m_underlay, SDL_BLENDMODE_NONE);
    whole = true;
  }
  if (!whole) {
    bool same = m_baked.commands.size() == m_stable.size();
    for (size_t k = 0; same && k < m_stable.size(); ++k) {
      const Command& c = now.commands[m_stable[k]];
      same = SameKey(c, m_baked.commands[k]) && Same(now, c, m_baked, m_baked.commands[k]);
    }
    if (same) return true;
    // Commands kept, in the same order, need no redrawing; all others are redrawn where they
    // were and where they are.
    FindKeys(m_baked, m_keys);
    m_matched.assign(m_baked.commands.size(), 0);
    long last = -1;
    for (uint32_t i : m_stable) {
      const Command& c = now.commands[i];
      const long k = Find(m_keys, c);
      if (k > last && Same(now, c, m_baked, m_baked.commands[k])) {
        m_matched[k] = 1;
        last = k;
      } else {
        m_changed.Add(Bounds(now, c));
      }
    }
    for (size_t k = 0; k < m_baked.commands.size(); ++k)
      if (!m_matched[k]) m_changed.Add(Bounds(m_baked, m_baked.commands[k]));
    m_boxes.clear();
    for (uint32_t i : m_stable)
      if (ClipSensitive(now.commands[i])) m_boxes.push_back(Bounds(now, now.commands[i]));
    Widen(m_changed);
    whole = MostOf(m_changed.Area(), m_width, m_height);
  }
  // The frame's own target may be a texture too (a layer picture's).
  SDL_Texture* const frameTarget = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, m_underlay);
  auto bake = [&](const SDL_Rect* clip) {
    for (uint32_t i : m_stable) {
      const Command& c = now.commands[i];
      SDL_Rect overlap;
      if (clip && !Intersect(Bounds(now, c), *clip, overlap)) continue;
      Run(renderer, nullptr, now, c, clip);  // no direct pixel access to a texture: SDL's own fill
    }
  };
  m_baking = true;
  if (whole) {
    m_changed.Clear();
    m_changed.Add(screen);
    bake(nullptr);
  } else {
    for (const SDL_Rect& r : m_changed.Rects()) bake(&r);
  }
  m_baking = false;
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderTarget(renderer, frameTarget);
  m_baked.commands.clear();
  m_baked.vertices.clear();
  m_baked.indices.clear();
  for (uint32_t i : m_stable) Append(m_baked, now, now.commands[i]);
  return true;
}

// A packed picture only the underlay will show lets its decoded pixels go before the underlay's
// are taken: it is drawn into it a band at a time, and the two are not held at once.
void FrameList::CoolIntoUnderlay(const Frame& now) const {
  auto overNames = [&](const PackedPicture* picture) {
    for (size_t i = 0; i < now.commands.size(); ++i)
      if ((now.flags[i] & kOverUnderlay) && now.commands[i].kind == Command::kPacked && now.commands[i].packed == picture)
        return true;
    return false;
  };
  for (uint32_t i : m_stable) {
    const Command& c = now.commands[i];
    if (c.kind == Command::kPacked && c.packed && c.packed->IsWarm() && !overNames(c.packed)) c.packed->Cool();
  }
}

void FrameList::Widen(Region& region) const {
  for (bool grew = true; grew;) {
    grew = false;
    for (const SDL_Rect& box : m_boxes) {
      for (const SDL_Rect& r : region.Rects()) {
        SDL_Rect overlap;
        if (Intersect(r, box, overlap) && (overlap.w != box.w || overlap.h != box.h)) {
          region.Add(box);  // invalidates the loop over the region's rectangles
          grew = true;
          break;
        }
      }
    }
  }
}

bool FrameList::SameOverUnderlay(const Frame& now, const Frame& before, Region& changed) const {
  size_t j = 0;
  for (size_t i = 0; i < now.commands.size(); ++i) {
    if (!(now.flags[i] & kOverUnderlay)) continue;
    while (j < before.commands.size() && !(before.flags[j] & kOverUnderlay)) ++j;
    if (j == before.commands.size() || (before.flags[j] & kDoomed) || !SameKey(now.commands[i], before.commands[j]))
      return false;
    if (!Same(now, now.commands[i], before, before.commands[j])) {
      changed.Add(Bounds(now, now.commands[i]));
      changed.Add(Bounds(before, before.commands[j]));
    }
    ++j;
  }
  while (j < before.commands.size() && !(before.flags[j] & kOverUnderlay)) ++j;
  return j == before.commands.size();
}

void FrameList::AddOverUnderlay(const Frame& f, Region& into) const {
  for (size_t i = 0; i < f.commands.size(); ++i)
    if (f.flags[i] & kOverUnderlay) into.Add(Bounds(f, f.commands[i]));
}

bool FrameList::ExecuteLayered(SDL_Renderer* renderer, SDL_Surface* target, bool targetKept, SDL_Rect* drawn) {
  Frame& now = m_frames[m_current];
  const Frame& before = m_frames[1 - m_current];
  ++m_tick;
  const size_t n = now.commands.size();
  const bool identical = m_forgotten.empty() && before.flags.size() == n && SameCommands(now, before);
  if (identical) {
    now.changedAt = before.changedAt;
    now.flags = before.flags;
  } else {
    now.changedAt.resize(n);
    now.flags.resize(n);
    Age(now, before);
  }
  m_changed.Clear();
  // An unchanged frame splits as the last one did until a command settles.
  if (!identical || m_tick >= m_nextSettle) {
    const bool held = m_tick < m_heldUntil;
    m_layered = !held && Layer(now) && Rebake(renderer, target, now);
    if (held) m_nextSettle = m_heldUntil;
    if (!m_layered) {
      // Nothing comes from the underlay: its memory goes until commands settle again.
      for (uint8_t& f : now.flags) f |= kOverUnderlay;
      DropUnderlay();
    }
  }
  m_forgotten.clear();
  if (identical && targetKept) return false;
  bool whole = !targetKept;
  m_damage.Clear();
  if (!whole) {
    for (const SDL_Rect& r : m_changed.Rects()) m_damage.Add(r);
    // The same commands over the underlay: only those that changed are drawn again (and what
    // lies under and over them), not a still picture beside a pulsing button.
    m_pairs.Clear();
    if (SameOverUnderlay(now, before, m_pairs)) {
      for (const SDL_Rect& r : m_pairs.Rects()) m_damage.Add(r);
    } else {
      AddOverUnderlay(now, m_damage);
      AddOverUnderlay(before, m_damage);
    }
    if (m_damage.Empty()) return false;
    m_boxes.clear();
    for (size_t i = 0; i < n; ++i)
      if ((now.flags[i] & kOverUnderlay) && ClipSensitive(now.commands[i])) m_boxes.push_back(Bounds(now, now.commands[i]));
    Widen(m_damage);
    whole = MostOf(m_damage.Area(), m_width, m_height);
  }
  auto draw = [&](const SDL_Rect* clip) {
    if (m_layered) {
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetTextureColorMod(m_underlay, 255, 255, 255);
      SDL_SetTextureAlphaMod(m_underlay, 255);
      SDL_RenderCopy(renderer, m_underlay, clip, clip);
    }
    for (size_t i = 0; i < n; ++i) {
      if (!(now.flags[i] & kOverUnderlay)) continue;
      const Command& c = now.commands[i];
      SDL_Rect overlap;
      if (clip && !Intersect(Bounds(now, c), *clip, overlap)) continue;
      Run(renderer, target, now, c, clip);
    }
  };
  if (whole) {
    draw(nullptr);
  } else {
    for (const SDL_Rect& r : m_damage.Rects()) draw(&r);
    if (drawn) {
      int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
      for (const SDL_Rect& r : m_damage.Rects())
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
      *drawn = {x0, y0, x1 - x0, y1 - y0};
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderFlush(renderer);
  return true;
}

void FrameList::DropUnderlay() {
  if (m_underlay) SDL_DestroyTexture(m_underlay);
  m_underlay = nullptr;
  m_layered = false;
  m_baked.commands.clear();
  m_baked.vertices.clear();
  m_baked.indices.clear();
}

void FrameList::DropTextures() {
  DropUnderlay();
  if (m_band) SDL_DestroyTexture(m_band);
  m_band = nullptr;
}

void FrameList::ReleaseUnderlay() {
  DropUnderlay();
  // Made again at once, it would be held beside the pictures coming in (the old screen is still
  // drawn while a scene loads, a backdrop about to fade in is not drawn yet).
  m_heldUntil = m_tick + 1 + kSettleFrames;
  // The last split counted on the underlay: the next frame, changed or not, splits again.
  m_nextSettle = 0;
}

size_t FrameList::UnderlayBytes() const {
  int w = 0, h = 0;
  if (m_underlay) SDL_QueryTexture(m_underlay, nullptr, nullptr, &w, &h);
  return static_cast<size_t>(w) * h * 4;
}

size_t FrameList::LayeredCount() const {
  const Frame& f = m_frames[m_current];
  return static_cast<size_t>(std::count_if(f.flags.begin(), f.flags.end(), [](uint8_t x) { return x & kOverUnderlay; }));
}

}  // namespace engine::Render::detail
