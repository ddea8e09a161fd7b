// A graphic's draws repeated while nothing they are made from changes.
#include <cstring>

#include "engine/Bits.h"
#include "engine/Render.h"
#include "engine/Ui.h"

namespace engine {

struct Graphic::Memo {
  // What RecordHolds reads comes first, in as few cache lines as it can.
  bool valid = false;
  DrawInputs inputs;
  Affine toWorld;
  Rect local;
  float alpha = 0;
  Render::DrawRecord record;
};

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

bool Graphic::RecordHolds() const {
  const Memo* m = m_memo.get();
  static DrawInputs now;  // reused, so that a still frame allocates nothing
  return m && m->valid && GetDrawInputs(now) && m->inputs.size == now.size &&
         SameBytes(m->inputs.bytes, now.bytes, now.size) && m->inputs.words == now.words;
}

void Graphic::PrefetchRecordCheck() const {
  // The fields of the graphics the game draws (images, labels) lie in their first few lines.
  Prefetch(this, 4 * 64);
  if (const Memo* m = m_memo.get()) Prefetch(m, reinterpret_cast<const char*>(&m->toWorld) - reinterpret_cast<const char*>(m));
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
