// A graphic's draws repeated while nothing they are made from changes.
#include <cstring>
#include <string_view>

#include "engine/Bits.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

struct Graphic::Memo {
  bool valid = false;
  DrawInputs inputs;  // its `words` unused: they are kept below
  std::string words;
  Affine toWorld;
  Rect local;
  float alpha = 0;
  Render::DrawRecord record;

  bool SameInputs(const DrawInputs& now) const {
    return inputs.size == now.size && SameBytes(inputs.bytes, now.bytes, now.size) && now.Words() == words;
  }
};

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

namespace {

// A snapshot: the fields' size and the string's length, then the fields and the string, each
// padded to whole words so that the next snapshot starts aligned.
struct SnapshotHead {
  uint32_t size, wordsLength;
};
size_t Padded(size_t n) { return (n + 7) & ~size_t{7}; }

}  // namespace

bool Graphic::LastDrawRecorded() const { return m_memo && m_memo->valid; }

bool Graphic::SnapshotInputs(std::vector<unsigned char>& into) const {
  static DrawInputs now;  // reused, so that a frame allocates nothing
  if (!GetDrawInputs(now)) return false;
  const std::string_view words = now.Words();
  const SnapshotHead head{static_cast<uint32_t>(now.size), static_cast<uint32_t>(words.size())};
  const size_t start = into.size();
  into.resize(start + sizeof head + Padded(now.size) + Padded(words.size()));  // the padding zeroed
  unsigned char* at = into.data() + start;
  std::memcpy(at, &head, sizeof head);
  at += sizeof head;
  std::memcpy(at, now.bytes, now.size);
  if (!words.empty()) std::memcpy(at + Padded(now.size), words.data(), words.size());
  return true;
}

bool Graphic::MatchesSnapshot(const unsigned char*& at, const unsigned char* end) const {
  static DrawInputs now;
  if (static_cast<size_t>(end - at) < sizeof(SnapshotHead) || !GetDrawInputs(now)) return false;
  const std::string_view words = now.Words();
  SnapshotHead head;
  std::memcpy(&head, at, sizeof head);
  if (head.size != now.size || head.wordsLength != words.size()) return false;
  const unsigned char* fields = at + sizeof head;
  const unsigned char* text = fields + Padded(now.size);
  if (static_cast<size_t>(end - text) < Padded(words.size())) return false;
  if (!SameBytes(fields, now.bytes, now.size) || (!words.empty() && std::memcmp(text, words.data(), words.size()) != 0))
    return false;
  at = text + Padded(words.size());
  return true;
}

void Graphic::PrefetchInputs() const {
  // The fields of the graphics the game draws (images, labels) lie in their first few lines.
  Prefetch(this, 4 * 64);
}

void Graphic::DrawOrRepeat(const Affine& toWorld, const Rect& local, float alpha) {
  static DrawInputs now;
  if (!GetDrawInputs(now)) {
    if (m_memo) m_memo->valid = false;  // it no longer tells what was drawn last
    Draw(toWorld, local, alpha);
    return;
  }
  Memo* m = m_memo.get();
  // Compared bit for bit: a value that only looks the same is drawn afresh, never the reverse.
  if (m && m->valid && std::memcmp(&m->toWorld, &toWorld, sizeof toWorld) == 0 &&
      std::memcmp(&m->local, &local, sizeof local) == 0 && std::memcmp(&m->alpha, &alpha, sizeof alpha) == 0 &&
      m->SameInputs(now) && Render::Replay(m->record))
    return;
  Render::BeginRecord();
  Draw(toWorld, local, alpha);
  if (!m) {
    m_memo = std::make_unique<Memo>();
    m = m_memo.get();
  }
  m->valid = Render::EndRecord(m->record);
  if (!m->valid) return;
  m->toWorld = toWorld;
  m->local = local;
  m->alpha = alpha;
  m->inputs.size = now.size;
  std::memcpy(m->inputs.bytes, now.bytes, now.size);
  // Into the capacity it has: a label whose text comes back allocates nothing.
  if (now.words) m->words.assign(*now.words);
  else m->words.clear();
}

}  // namespace engine
