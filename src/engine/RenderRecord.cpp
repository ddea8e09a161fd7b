// Draw records: a graphic's commands kept from one frame and queued again on the next ones.
#include <algorithm>

#include "engine/RenderInternal.h"

namespace engine::Render {

using namespace detail;

struct DrawRecord::Parts {
  CommandRun run;
  uint64_t epoch = 0;
  // The state the draws began in and left behind: whether the frame's clear was still to come
  // (a full-screen opaque picture makes it needless), the clip, and the draw calls counted.
  bool clearPendingBefore = false, clearPendingAfter = false;
  bool hasClip = false;
  SDL_Rect clip{0, 0, 0, 0};
  long drawCalls = 0;
};

DrawRecord::DrawRecord() = default;
DrawRecord::~DrawRecord() = default;

namespace {
// Keeps what was queued since `from` in the record, with the renderer's state it was queued in.
void Fill(std::unique_ptr<DrawRecord::Parts>& parts, const FrameList::Mark& from, bool clearPendingBefore,
          long drawCallsBefore) {
  auto& s = S();
  if (!parts) parts = std::make_unique<DrawRecord::Parts>();
  DrawRecord::Parts& r = *parts;
  s.frame.Keep(from, r.run);
  r.epoch = s.drawEpoch;
  r.clearPendingBefore = clearPendingBefore;
  r.clearPendingAfter = s.clearPending;
  r.hasClip = !s.clips.empty();
  if (r.hasClip) r.clip = s.clips.back();
  r.drawCalls = s.stats.drawCalls - drawCallsBefore;
}
}  // namespace

void BeginRecord() {
  auto& s = S();
  s.unsettled = false;
  s.recordStart = s.frame.Here();
  s.recordClearPending = s.clearPending;
  s.recordDrawCalls = s.stats.drawCalls;
}

bool EndRecord(DrawRecord& record) {
  auto& s = S();
  if (s.unsettled) return false;
  Fill(record.m, s.recordStart, s.recordClearPending, s.recordDrawCalls);
  return true;
}

namespace {
// Whether the renderer is as it was when the record was made.
bool Holds(const DrawRecord::Parts& r) {
  auto& s = S();
  if (r.epoch != s.drawEpoch || r.clearPendingBefore != s.clearPending || r.hasClip != !s.clips.empty()) return false;
  if (!r.hasClip) return true;
  const SDL_Rect& c = s.clips.back();
  return c.x == r.clip.x && c.y == r.clip.y && c.w == r.clip.w && c.h == r.clip.h;
}
}  // namespace

bool Replay(const DrawRecord& record) {
  auto& s = S();
  if (!record.m) return false;
  const DrawRecord::Parts& r = *record.m;
  if (!Holds(r)) return false;
  s.frame.Replay(r.run);
  s.clearPending = r.clearPendingAfter;
  s.stats.drawCalls += r.drawCalls;
  ++s.stats.repeated;
  return true;
}

SpanStart BeginSpan() {
  auto& s = S();
  const FrameList::Mark here = s.frame.Here();
  return {here.commands, here.vertices, here.indices, s.clearPending, s.stats.drawCalls, s.unsettledCount};
}

bool EndSpan(const SpanStart& start, DrawRecord& record) {
  auto& s = S();
  if (s.unsettledCount != start.unsettled) return false;
  Fill(record.m, {start.commands, start.vertices, start.indices}, start.clearPending, start.drawCalls);
  return true;
}

bool ReplaySpan(const DrawRecord& record, long graphics) {
  auto& s = S();
  if (!record.m || !Holds(*record.m)) return false;
  const DrawRecord::Parts& r = *record.m;
  s.frame.ReplayAsIs(r.run);
  if (graphics > 0) s.frame.SetOwner(nullptr);  // where each graphic's own draws leave it
  s.clearPending = r.clearPendingAfter;
  s.stats.drawCalls += r.drawCalls;
  s.stats.repeated += graphics;
  return true;
}

void ForgetDrawRecords() { ++S().drawEpoch; }

namespace detail {

void GatherDrawn() {
  auto& s = S();
  s.drawnTextures.clear();
  s.frame.AddTextures(s.drawnTextures);
  for (const FrameList* layer : s.layerFrames) layer->AddTextures(s.drawnTextures);
  std::sort(s.drawnTextures.begin(), s.drawnTextures.end());
  // A picture drawn through its scaled copy is drawn too.
  const size_t direct = s.drawnTextures.size();
  for (const auto& [key, scaled] : s.scaled)
    if (scaled.texture && std::binary_search(s.drawnTextures.begin(), s.drawnTextures.begin() + direct, scaled.texture))
      s.drawnTextures.push_back(key.source);
  std::sort(s.drawnTextures.begin(), s.drawnTextures.end());
}

bool Drawn(SDL_Texture* texture) {
  const auto& drawn = S().drawnTextures;
  return std::binary_search(drawn.begin(), drawn.end(), texture);
}

}  // namespace detail

}  // namespace engine::Render
