#pragma once
// A picture of three-byte pixels (R, G, B) held compressed, a band of rows at a time. A backdrop
// is drawn straight into the frame only while it comes in or fades, and then it is kept decoded
// ("warm"). The rest of the time it lies in the underlay and only the rows under a change are
// read again: those are decoded a band at a time into a small cache shared by all packed
// pictures, and the full pixels are let go.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::Render::detail {

class PackedPicture {
 public:
  static constexpr int kBandRows = 32;

  PackedPicture(int width, int height);
  ~PackedPicture();
  PackedPicture(const PackedPicture&) = delete;
  PackedPicture& operator=(const PackedPicture&) = delete;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The pixels to be written once, rows of Width() * 3 bytes side by side; Pack then compresses
  // them, and the picture stays warm.
  uint8_t* Pixels();
  // False when the pixels cannot be compressed; the picture cannot be drawn then.
  bool Pack();
  bool Packed() const { return !m_bands.empty(); }

  // The pixels of row `y`: while cold, valid until rows of two other bands were read; null when
  // the picture is not packed or its band cannot be decoded.
  const uint8_t* Row(int y) const;
  // Decodes the whole picture for frames that draw all of it (about a millisecond a megabyte of
  // pixels); false when it cannot be decoded.
  bool Warm() const;
  void Cool() const;
  bool IsWarm() const { return !m_full.empty(); }
  // The frame it was last drawn straight into the frame (not into the underlay) on.
  long LastDrawnDirectly() const { return m_drawnDirectly; }
  void DrawnDirectly(long frame) const { m_drawnDirectly = frame; }

  // The memory it takes: the compressed bands, and the decoded pixels while warm.
  size_t Bytes() const;

 private:
  size_t RowBytes() const { return static_cast<size_t>(m_width) * 3; }
  int Bands() const { return (m_height + kBandRows - 1) / kBandRows; }
  // The decoded size of band `band`: the last one may hold fewer rows.
  size_t BandBytes(int band) const { return RowBytes() * std::min(kBandRows, m_height - band * kBandRows); }
  // Decodes band `band` into `out`; false when it cannot.
  bool DecodeBand(int band, uint8_t* out) const;

  int m_width, m_height;
  uint64_t m_id;                 // tells pictures apart in the shared cache of decoded bands
  std::vector<std::vector<uint8_t>> m_bands;  // compressed, each of its own exact size
  mutable std::vector<uint8_t> m_full;  // the decoded pixels while warm
  mutable long m_drawnDirectly = 0;
};

}  // namespace engine::Render::detail
