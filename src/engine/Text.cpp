// Text layout and drawing: rich-text runs, wrapping, alignment and a texture cache of runs.
#include <list>
#include <typeinfo>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {
namespace {

struct CachedRun {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;           // the cropped picture
  int offsetX = 0, offsetY = 0;  // where it sits inside the run's full line box
};

// The rendered picture a run used last, while the cache still holds it: a steady label finds
// its picture without building a key (one for the shadow, one for the face).
struct RunMemo {
  uint64_t epoch = 0;
  int pixelSize = 0;
  Uint32 color = 0;
  CachedRun run;
  long* lastUsed = nullptr;  // the cache entry's, valid while the epoch holds
};

struct Run {
  std::string text;
  float size;  // reference units
  bool hasColor = false;
  Color color;
  float width = 0, height = 0, ascent = 0;
  RunMemo memo[2];
};

struct Line {
  std::vector<Run> runs;
  float width = 0, height = 0, ascent = 0;
};

bool ParseHexColor(const std::string& hex, Color& out) {
  std::string h = hex[0] == '#' ? hex.substr(1) : hex;
  if (h.size() != 6 && h.size() != 8) return false;
  unsigned v = 0;
  for (char c : h) {
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  if (h.size() == 6) out = Color::FromRgba8((v >> 16) & 255, (v >> 8) & 255, v & 255);
  else out = Color::FromRgba8(v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
  return true;
}

// Splits rich text into runs and hard line breaks (a run with text "\n").
void ParseRich(const std::string& text, float baseSize, std::vector<Run>& out) {
  out.clear();
  std::vector<float> sizes{baseSize};
  std::vector<std::pair<bool, Color>> colors{{false, Color::White()}};
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back({current, sizes.back(), colors.back().first, colors.back().second});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    if (c == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("size=", 0) == 0) {
          flush();
          try {
            sizes.push_back(std::stof(tag.substr(5)));
          } catch (...) {
            sizes.push_back(sizes.back());
          }
        } else if (tag == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          flush();
          Color col;
          colors.push_back({ParseHexColor(tag.substr(6), col), col});
        } else if (tag == "/color") {
          flush();
          if (colors.size() > 1) colors.pop_back();
        } else if (tag == "b" || tag == "/b") {
          flush();
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    if (c == '\n') {
      flush();
      out.push_back({"\n", sizes.back(), false, Color{}});
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  flush();
}

SDL_Color ToSdlColor(Color c) {
  auto ch = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The ink's bounding box in a rendered run: the line box around the glyphs is mostly transparent,
// and every transparent pixel still costs a blend in the software renderer.
SDL_Rect InkBounds(SDL_Surface* surface) {
  SDL_Rect box{0, 0, 0, 0};
  if (SDL_LockSurface(surface) != 0) return {0, 0, surface->w, surface->h};
  int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
  const Uint32 alphaMask = surface->format->Amask;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if (!(row[x] & alphaMask)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  SDL_UnlockSurface(surface);
  if (maxX >= minX) box = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  return box;
}

// Rendered runs keyed by face, pixel size and text; least recently used ones are dropped, and
// ones no label has drawn for a while.
class RunCache {
 public:
  // Changes whenever a rendered run is dropped: memos older than it may name a lost picture.
  uint64_t Epoch() const { return m_epoch; }

  // Through the run's memo while nothing was dropped since it was made. A memo hit does not
  // refresh the run's place in the order, only its last use; a drop changes the epoch, and every
  // visible run is looked up again, so a run in use that was dropped comes back on the next frame.
  CachedRun Get(RunMemo& memo, bool bold, int pixelSize, const std::string& text, SDL_Color color) {
    const Uint32 packed = (Uint32(color.r) << 24) | (Uint32(color.g) << 16) | (Uint32(color.b) << 8) | color.a;
    if (memo.epoch == m_epoch && memo.pixelSize == pixelSize && memo.color == packed) {
      *memo.lastUsed = Render::FrameNumber();
      return memo.run;
    }
    Entry& entry = Find(bold, pixelSize, text, color);
    memo.run = entry.run;
    memo.lastUsed = &entry.lastUsed;
    memo.epoch = m_epoch;
    memo.pixelSize = pixelSize;
    memo.color = packed;
    return memo.run;
  }

  // Runs no label has shown for a second go (a panel left behind, the prefixes of a word traced a
  // moment ago: with their shadows, a megabyte a word); checked every half second. A label drawn
  // again from its record asks for no run: the frame says it showed it.
  void TrimUnused() {
    constexpr long kUnusedFrames = 60;
    const long now = Render::FrameNumber();
    const long sweep = Render::SweepUnusedSince();  // a scene change: the last scene's runs go
    if (now % 30 != 20 && !sweep) return;
    const long before = sweep ? sweep : now - kUnusedFrames;
    for (auto it = m_map.begin(); it != m_map.end();) {
      if (it->second.lastUsed < before && !Render::DrawnLately(it->second.run.texture)) {
        ++m_epoch;
        Render::DestroyTexture(it->second.run.texture);
        m_order.erase(it->second.order);
        it = m_map.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Entry {
    CachedRun run;
    std::list<std::string>::iterator order;
    long lastUsed = 0;  // frame number
  };

  // The colour is baked into the run: the software renderer blends an untinted texture several
  // times faster than a tinted one, and a label's colour rarely changes.
  Entry& Find(bool bold, int pixelSize, const std::string& text, SDL_Color color) {
    m_key.clear();
    m_key += bold ? 'b' : 'r';
    m_key += std::to_string(pixelSize);
    m_key += ':';
    m_key += std::to_string((Uint32(color.r) << 24) | (Uint32(color.g) << 16) | (Uint32(color.b) << 8) | color.a);
    m_key += ':';
    m_key += text;
    const std::string& key = m_key;
    auto it = m_map.find(key);
    if (it != m_map.end()) {
      m_order.splice(m_order.begin(), m_order, it->second.order);
      it->second.lastUsed = Render::FrameNumber();
      return it->second;
    }
    CachedRun run;
    if (TTF_Font* font = Render::Font(bold, pixelSize)) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
      if (surface && surface->format->BytesPerPixel == 4) {
        SDL_Rect ink = InkBounds(surface);
        if (ink.w > 0 && ink.h > 0) {
          SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, ink.w, ink.h, 32, surface->format->format);
          if (cropped) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, &ink, cropped, nullptr);
            run.texture = SDL_CreateTextureFromSurface(Render::Sdl(), cropped);
            SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
            run.w = ink.w;
            run.h = ink.h;
            run.offsetX = ink.x;
            run.offsetY = ink.y;
            SDL_FreeSurface(cropped);
            ++Render::FrameStats().textureUploads;
          }
        }
      }
      if (surface) SDL_FreeSurface(surface);
    }
    m_order.push_front(key);
    Entry& entry = m_map[key];
    entry = {run, m_order.begin(), Render::FrameNumber()};
    while (m_map.size() > kCapacity) {
      ++m_epoch;
      auto last = m_map.find(m_order.back());
      Render::DestroyTexture(last->second.run.texture);
      m_map.erase(last);
      m_order.pop_back();
    }
    return entry;
  }

  uint64_t m_epoch = 1;
  static constexpr size_t kCapacity = 600;
  std::string m_key;  // reused so a cache hit does not allocate
  std::list<std::string> m_order;
  std::unordered_map<std::string, Entry> m_map;
};

RunCache& Cache() {
  static RunCache cache;
  return cache;
}

int PixelSizeFor(float referenceSize) {
  return std::max(4, static_cast<int>(referenceSize * Render::Scale() + 0.5f));
}

// Measures a run in reference units at the current render scale.
void Measure(Run& run, bool bold) {
  float scale = Render::Scale();
  int px = PixelSizeFor(run.size);
  TTF_Font* font = Render::Font(bold, px);
  int w = 0, h = 0;
  if (font && !run.text.empty()) TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
  run.width = w / scale;
  run.height = (font ? TTF_FontLineSkip(font) : px) / scale;
  run.ascent = (font ? TTF_FontAscent(font) : px) / scale;
}

void Layout(const Text& t, float maxWidth, std::vector<Line>& lines, float sizeFactor) {
  static std::vector<Run> runs;
  if (t.richText) {
    ParseRich(t.text, t.fontSize * sizeFactor, runs);
  } else {
    runs.clear();
    if (!t.text.empty()) runs.push_back({t.text, t.fontSize * sizeFactor, false, Color{}});
  }
  lines.clear();
  lines.emplace_back();
  auto pushRun = [&](Run run) {
    Measure(run, t.bold);
    Line& line = lines.back();
    line.width += run.width;
    line.height = std::max(line.height, run.height);
    line.ascent = std::max(line.ascent, run.ascent);
    line.runs.push_back(std::move(run));
  };
  for (auto& run : runs) {
    if (run.text == "\n") {
      if (lines.back().runs.empty()) {
        Run probe{" ", run.size, false, Color{}};
        Measure(probe, t.bold);
        lines.back().height = probe.height;
        lines.back().ascent = probe.ascent;
      }
      lines.emplace_back();
      continue;
    }
    if (!t.wrap || maxWidth <= 0) {
      pushRun(run);
      continue;
    }
    // Greedy word wrap inside the run.
    size_t start = 0;
    while (start < run.text.size()) {
      size_t end = run.text.find(' ', start);
      std::string word = run.text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
      Run piece{word, run.size, run.hasColor, run.color};
      Measure(piece, t.bold);
      Line& line = lines.back();
      if (!line.runs.empty() && line.width + piece.width > maxWidth + 0.5f) {
        // Trailing space of the previous piece does not count.
        lines.emplace_back();
        if (!word.empty() && word == " ") {
          start = end == std::string::npos ? run.text.size() : end + 1;
          continue;
        }
      }
      Line& target = lines.back();
      target.width += piece.width;
      target.height = std::max(target.height, piece.height);
      target.ascent = std::max(target.ascent, piece.ascent);
      target.runs.push_back(std::move(piece));
      start = end == std::string::npos ? run.text.size() : end + 1;
    }
  }
  if (lines.back().runs.empty() && lines.size() > 1) lines.pop_back();
}

float TotalHeight(const std::vector<Line>& lines, float spacing) {
  float h = 0;
  for (size_t i = 0; i < lines.size(); ++i) h += lines[i].height * (i + 1 < lines.size() ? spacing : 1);
  return h;
}

float MaxWidth(const std::vector<Line>& lines) {
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  return w;
}

}  // namespace

struct Text::LayoutCache {
  std::string text;
  float fontSize = 0, width = 0, height = 0, lineSpacing = 0, scale = 0;
  bool bold = false, wrap = false, bestFit = false, richText = true;
  std::vector<Line> lines;

  bool Matches(const Text& t, const Rect& box) const {
    return text == t.text && fontSize == t.fontSize && width == box.width && height == box.height &&
           lineSpacing == t.lineSpacing && scale == Render::Scale() && bold == t.bold && wrap == t.wrap &&
           bestFit == t.bestFit && richText == t.richText;
  }
  void Remember(const Text& t, const Rect& box) {
    text = t.text;
    fontSize = t.fontSize;
    width = box.width;
    height = box.height;
    lineSpacing = t.lineSpacing;
    scale = Render::Scale();
    bold = t.bold;
    wrap = t.wrap;
    bestFit = t.bestFit;
    richText = t.richText;
  }
};

Text::Text() { raycastTarget = false; }
Text::~Text() = default;

void Text::TrimRuns() { Cache().TrimUnused(); }

Vector2 Text::PreferredSize(float maxWidth) const {
  std::vector<Line> lines;
  Layout(*this, maxWidth, lines, 1);
  return {MaxWidth(lines), TotalHeight(lines, lineSpacing)};
}

bool Text::GetDrawInputs(DrawInputs& into) const {
  if (typeid(*this) != typeid(Text)) return false;  // a class of its own may draw from fields of its own
  struct Fields {
    Color color, shadowColor;
    Vector2 shadowOffset;
    float fontSize, lineSpacing;
    int32_t bold, alignment, wrap, bestFit, richText;
  } f{};
  f.color = color, f.shadowColor = shadowColor, f.shadowOffset = shadowOffset;
  f.fontSize = fontSize, f.lineSpacing = lineSpacing;
  f.bold = bold, f.alignment = static_cast<int32_t>(alignment), f.wrap = wrap, f.bestFit = bestFit, f.richText = richText;
  into.Set(f);
  into.words = &text;
  return true;
}

void Text::Draw(const Affine& toWorld, const Rect& local, float alpha) {
  if (text.empty() || !Render::IsReady()) return;
  if (!m_layout) m_layout = std::make_unique<LayoutCache>();
  std::vector<Line>& lines = m_layout->lines;
  if (!m_layout->Matches(*this, local)) {
    float factor = 1;
    Layout(*this, wrap ? local.width : 0, lines, factor);
    if (bestFit) {
      for (int i = 0; i < 8 && (MaxWidth(lines) > local.width + 0.5f || TotalHeight(lines, lineSpacing) > local.height + 0.5f); ++i) {
        factor *= 0.88f;
        Layout(*this, wrap ? local.width : 0, lines, factor);
      }
    }
    m_layout->Remember(*this, local);
  }
  float total = TotalHeight(lines, lineSpacing);
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = row == 0 ? local.y + local.height : row == 1 ? local.y + local.height / 2 + total / 2 : local.y + total;
  float y = top;
  for (auto& line : lines) {
    float x = col == 0 ? local.x : col == 1 ? local.x + (local.width - line.width) / 2 : local.x + local.width - line.width;
    float baseline = y - line.ascent;
    for (auto& run : line.runs) {
      int px = PixelSizeFor(run.size);
      Color tint = run.hasColor ? run.color : color;
      float scale = Render::Scale();
      float runTop = baseline + run.ascent;
      // Canvas-group fades reach the run as an alpha modulation on top of its baked colour.
      // The label's own alpha is baked in steps of 1/16 so that a fading label reuses a few
      // runs instead of making one per frame; the rest is modulated.
      auto draw = [&](Color baked, Vector2 offset, RunMemo& memo) {
        if (baked.a <= 0.001f || alpha <= 0.001f) return;
        float step = std::max(1.0f, std::round(baked.a * 16)) / 16;
        float rest = std::clamp(alpha * baked.a / step, 0.0f, 1.0f);
        if (rest > 0.985f) rest = 1;  // invisible difference; an unmodulated copy is much cheaper
        CachedRun cached = Cache().Get(memo, bold, px, run.text, ToSdlColor(baked.WithAlpha(step)));
        if (!cached.texture) return;
        float w = cached.w / scale, h = cached.h / scale;
        Rect where{x + offset.x + cached.offsetX / scale, runTop - cached.offsetY / scale - h + offset.y, w, h};
        Render::DrawTexture(cached.texture, toWorld, where, Color(1, 1, 1, rest));
      };
      if (shadowColor.a > 0) draw(shadowColor.WithAlpha(shadowColor.a * tint.a), shadowOffset, run.memo[0]);
      draw(tint, {0, 0}, run.memo[1]);
      x += run.width;
    }
    y -= line.height * lineSpacing;
  }
}

}  // namespace engine
