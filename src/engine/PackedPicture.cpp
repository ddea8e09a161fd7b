#include "engine/PackedPicture.h"

#include <zstd.h>

#include <algorithm>

namespace engine::Render::detail {
namespace {

// The bands a cold picture decoded last. Drawing reads rows in order, and a scaled row mixes two
// neighbours, which may lie in two bands: two are enough.
struct DecodedBand {
  uint64_t picture = 0;  // 0: empty
  int band = -1;
  uint64_t lastUse = 0;
  std::vector<uint8_t> pixels;
};
DecodedBand g_decoded[2];
uint64_t g_uses = 0;
uint64_t g_nextId = 1;

// Fast to decode above all: bands are decoded whenever the rows under a change are drawn again.
constexpr int kLevel = 1;

}  // namespace

PackedPicture::PackedPicture(int width, int height) : m_width(width), m_height(height), m_id(g_nextId++) {}

PackedPicture::~PackedPicture() {
  for (DecodedBand& d : g_decoded)
    if (d.picture == m_id) d.picture = 0;
}

uint8_t* PackedPicture::Pixels() {
  m_full.resize(RowBytes() * m_height);
  return m_full.data();
}

bool PackedPicture::Pack() {
  if (Packed() || m_full.size() != RowBytes() * m_height) return false;
  ZSTD_CCtx* context = ZSTD_createCCtx();
  if (!context) return false;
  for (int band = 0; band < Bands(); ++band) {
    const int first = band * kBandRows;
    const size_t size = RowBytes() * std::min(kBandRows, m_height - first), start = m_data.size();
    m_data.resize(start + ZSTD_compressBound(size));
    const size_t written =
        ZSTD_compressCCtx(context, m_data.data() + start, m_data.size() - start, m_full.data() + RowBytes() * first, size, kLevel);
    if (ZSTD_isError(written)) {
      ZSTD_freeCCtx(context);
      m_data.clear();
      m_ends.clear();
      return false;
    }
    m_data.resize(start + written);
    m_ends.push_back(static_cast<uint32_t>(m_data.size()));
  }
  ZSTD_freeCCtx(context);
  m_data.shrink_to_fit();
  return true;
}

bool PackedPicture::DecodeBand(int band, uint8_t* out) const {
  static ZSTD_DCtx* const context = ZSTD_createDCtx();
  const size_t size = RowBytes() * std::min(kBandRows, m_height - band * kBandRows);
  const uint32_t begin = band == 0 ? 0 : m_ends[band - 1];
  const uint8_t* const bytes = m_data.data() + begin;
  const size_t decoded = context ? ZSTD_decompressDCtx(context, out, size, bytes, m_ends[band] - begin)
                                 : ZSTD_decompress(out, size, bytes, m_ends[band] - begin);
  return !ZSTD_isError(decoded) && decoded == size;
}

const uint8_t* PackedPicture::Row(int y) const {
  if (y < 0 || y >= m_height) return nullptr;
  if (IsWarm()) return m_full.data() + RowBytes() * y;
  if (!Packed()) return nullptr;
  const int band = y / kBandRows;
  const size_t offset = RowBytes() * (y % kBandRows);
  DecodedBand* slot = &g_decoded[0];
  for (DecodedBand& d : g_decoded) {
    if (d.picture == m_id && d.band == band) {
      d.lastUse = ++g_uses;
      return d.pixels.data() + offset;
    }
    if (d.lastUse < slot->lastUse) slot = &d;
  }
  const size_t size = RowBytes() * kBandRows;
  if (slot->pixels.size() < size) slot->pixels.resize(size);
  if (!DecodeBand(band, slot->pixels.data())) {
    slot->picture = 0;
    return nullptr;
  }
  slot->picture = m_id;
  slot->band = band;
  slot->lastUse = ++g_uses;
  return slot->pixels.data() + offset;
}

bool PackedPicture::Warm() const {
  if (IsWarm()) return true;
  if (!Packed()) return false;
  m_full.resize(RowBytes() * m_height);
  for (int band = 0; band < Bands(); ++band) {
    if (!DecodeBand(band, m_full.data() + RowBytes() * band * kBandRows)) {
      Cool();
      return false;
    }
  }
  return true;
}

void PackedPicture::Cool() const {
  if (Packed()) std::vector<uint8_t>().swap(m_full);
}

}  // namespace engine::Render::detail
