// A graphic's draws repeated while nothing they are made from changes.
#include <cstdint>
#include <cstring>

#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

struct Graphic::Memo {
  bool valid = false;
  Affine toWorld;
  Rect local;
  float alpha = 0;
  DrawInputs inputs;
  Render::DrawRecord record;
};

namespace {
// Whether n bytes are the same, word by word: the fields of a graphic are a few dozen bytes, and
// a still frame compares every graphic's.
bool SameBytes(const unsigned char* a, const unsigned char* b, size_t n) {
  uint64_t diff = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t p, q;
    std::memcpy(&p, a + i, 8);
    std::memcpy(&q, b + i, 8);
    diff |= p ^ q;
  }
  for (; i < n; ++i) diff |= static_cast<uint64_t>(a[i] ^ b[i]);
  return diff == 0;
}
}  // namespace

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

bool Graphic::RecordHolds() const {
  const Memo* m = m_memo.get();
  static DrawInputs now;  // reused, so that a still frame allocates nothing
  return m && m->valid && GetDrawInputs(now) && m->inputs.size == now.size &&
         SameBytes(m->inputs.bytes, now.bytes, now.size) && m->inputs.words == now.words;
}

void Graphic::DrawOrRepeat(const Affine& toWorld, const Rect& local, float alpha) {
  static DrawInputs now;
  if (!GetDrawInputs(now)) {
    Draw(toWorld, local, alpha);
    return;
  }
  Memo* m = m_memo.get();
  // Compared bit for bit: a value that only looks the same is drawn afresh, never the reverse.
  if (m && m->valid && std::memcmp(&m->toWorld, &toWorld, sizeof toWorld) == 0 &&
      std::memcmp(&m->local, &local, sizeof local) == 0 && std::memcmp(&m->alpha, &alpha, sizeof alpha) == 0 &&
      m->inputs.size == now.size && std::memcmp(m->inputs.bytes, now.bytes, now.size) == 0 &&
      m->inputs.words == now.words && Render::Replay(m->record))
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
  m->inputs.words = now.words;
}

}  // namespace engine
