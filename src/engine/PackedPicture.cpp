/*
 * Compresses a finished picture in bands of rows and serves single rows back. Pixels must be
 * filled before Pack, which builds the bands but leaves the full pixels in place. After Cool drops
 * those, Row decodes the band it needs into one of two slots shared by all pictures, while Warm
 * rebuilds the whole picture at once.
 */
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
// Ids start at 1 because 0 marks an empty slot.
uint64_t g_nextId = 1;

// Fast to decode above all: bands are decoded whenever the rows under a change are drawn again.
constexpr int kLevel = 1;

}  // namespace

PackedPicture::PackedPicture(int width, int height) : m_width(width), m_height(height), m_id(g_nextId++) {}

// Empties the slots this picture filled, so they no longer count as decoded bands of it.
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
  // One scratch buffer sized for the worst case serves each band; the copies made from it take
  // only the bytes written.
  std::vector<uint8_t> scratch(ZSTD_compressBound(BandBytes(0)));  // the first band is the largest
  std::vector<std::vector<uint8_t>> bands;
  bands.reserve(Bands());
  for (int band = 0; band < Bands(); ++band) {
    const uint8_t* rows = m_full.data() + RowBytes() * band * kBandRows;
    const size_t written = ZSTD_compressCCtx(context, scratch.data(), scratch.size(), rows, BandBytes(band), kLevel);
    // Leaving early makes the count below fall short, so m_bands stays untouched and Packed()
    // stays false.
    if (ZSTD_isError(written)) break;
    bands.emplace_back(scratch.begin(), scratch.begin() + static_cast<ptrdiff_t>(written));
  }
  ZSTD_freeCCtx(context);
  if (static_cast<int>(bands.size()) != Bands()) return false;
  m_bands = std::move(bands);
  return true;
}

bool PackedPicture::DecodeBand(int band, uint8_t* out) const {
  static ZSTD_DCtx* const context = ZSTD_createDCtx();
  const size_t size = BandBytes(band);
  const std::vector<uint8_t>& bytes = m_bands[band];
  const size_t decoded = context ? ZSTD_decompressDCtx(context, out, size, bytes.data(), bytes.size())
                                 : ZSTD_decompress(out, size, bytes.data(), bytes.size());
  return !ZSTD_isError(decoded) && decoded == size;
}

size_t PackedPicture::Bytes() const {
  size_t bytes = m_full.capacity() + m_bands.capacity() * sizeof(m_bands[0]);
  for (const std::vector<uint8_t>& band : m_bands) bytes += band.capacity();
  return bytes;
}

const uint8_t* PackedPicture::Row(int y) const {
  if (y < 0 || y >= m_height) return nullptr;
  if (IsWarm()) return m_full.data() + RowBytes() * y;
  if (!Packed()) return nullptr;
  // With 32 rows to a band, row 70 lies in band 2, 6 rows in.
  const int band = y / kBandRows;
  const size_t offset = RowBytes() * (y % kBandRows);
  DecodedBand* slot = &g_decoded[0];
  for (DecodedBand& d : g_decoded) {
    if (d.picture == m_id && d.band == band) {
      d.lastUse = ++g_uses;
      return d.pixels.data() + offset;
    }
    // Finds the least recently used slot in the same pass that looks for a hit; slots never used
    // have lastUse 0 and go first.
    if (d.lastUse < slot->lastUse) slot = &d;
  }
  if (slot->pixels.size() < BandBytes(0)) slot->pixels.resize(BandBytes(0));
  if (!DecodeBand(band, slot->pixels.data())) {
    // The failed decode may have overwritten part of the slot, so its old owner must not find it
    // again.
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
      // IsWarm only asks whether m_full holds anything, so half-decoded pixels have to go.
      Cool();
      return false;
    }
  }
  return true;
}

void PackedPicture::Cool() const {
  // Unpacked pixels are the only copy and are kept. Swapping with an empty vector frees the
  // memory, which clear() would not.
  if (Packed()) std::vector<uint8_t>().swap(m_full);
}

}  // namespace engine::Render::detail
