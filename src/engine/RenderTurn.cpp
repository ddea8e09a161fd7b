// Our own blit of a turned picture: SDL's software renderer turns a picture through temporary
// surfaces, and as textured triangles it samples every pixel through its slow general path.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/RenderFrame.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::Render::detail {
namespace {

constexpr Uint32 kLanes = 0x00FF00FF;
constexpr double kFixed = 65536.0;  // texel coordinates in 16.16

// Keeps the part of [lo, hi] where low <= start + step * x <= high.
void Restrict(double& lo, double& hi, double start, double step, double low, double high) {
  if (std::fabs(step) < 1e-12) {
    if (start < low || start > high) hi = lo - 1;
    return;
  }
  double a = (low - start) / step, b = (high - start) / step;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

// A coordinate within a few 1/65536 of a whole texel is taken as whole: an upright or quarter-
// turned picture then samples its texels exactly instead of blending in a neighbour's 1/256.
int32_t Fixed(double v) {
  const double whole = std::round(v);
  return static_cast<int32_t>(std::lround((std::fabs(v - whole) * kFixed <= 8 ? whole : v) * kFixed));
}

// (p * (256 - f) + q * f) / 256 on each channel, two channels at a time.
inline Uint32 Lerp(Uint32 p, Uint32 q, Uint32 f) {
  const Uint32 g = 256 - f;
  const Uint32 low = (((p & kLanes) * g + (q & kLanes) * f) >> 8) & kLanes;
  const Uint32 high = ((((p >> 8) & kLanes) * g + ((q >> 8) & kLanes) * f) >> 8) & kLanes;
  return low | (high << 8);
}

// Premultiplied "over": d * (255 - a) / 255 + s on each channel, x / 255 as BlendFill takes it.
inline Uint32 Over(Uint32 s, Uint32 d) {
  const Uint32 inva = 255 - (s >> 24);
  auto div255 = [](Uint32 x) { return ((x + ((x >> 8) & kLanes) + 0x00010001) >> 8) & kLanes; };
  const Uint32 low = div255((d & kLanes) * inva) + (s & kLanes);
  const Uint32 high = div255(((d >> 8) & kLanes) * inva) + ((s >> 8) & kLanes);
  return low | (high << 8);
}

// Every channel of a premultiplied pixel times fade / 255.
inline Uint32 Fade(Uint32 p, Uint32 fade) {
  auto div255 = [](Uint32 x) { return ((x + ((x >> 8) & kLanes) + 0x00010001) >> 8) & kLanes; };
  return div255((p & kLanes) * fade) | (div255(((p >> 8) & kLanes) * fade) << 8);
}

}  // namespace

// The pixels of one row: a clear sample leaves its pixel as it was.
void BlitRow(Uint32* row, int count, const Uint32* texels, int32_t stride, int32_t u, int32_t v, int32_t du,
             int32_t dv, Uint32 fade) {
  for (int i = 0; i < count; ++i, u += du, v += dv) {
    const Uint32* at = texels + (v >> 16) * stride + (u >> 16);
    const Uint32 fu = (static_cast<Uint32>(u) >> 8) & 255, fv = (static_cast<Uint32>(v) >> 8) & 255;
    const Uint32 sample = Lerp(Lerp(at[0], at[1], fu), Lerp(at[stride], at[stride + 1], fu), fv);
    row[i] = Over(fade == 255 ? sample : Fade(sample, fade), row[i]);
  }
}

#if defined(__x86_64__)
// BlitRow eight pixels a step, to the same bits: each 16-bit half of a lane holds one channel.
#define ZQ_AVX2 __attribute__((target("avx2"), always_inline)) inline
constexpr int kLow = static_cast<int>(kLanes);

// (p * (256 - f) + q * f) / 256, with f in both halves of each lane.
ZQ_AVX2 __m256i Lerp8(__m256i p, __m256i q, __m256i f) {
  const __m256i low = _mm256_set1_epi32(kLow), g = _mm256_sub_epi16(_mm256_set1_epi16(256), f);
  const __m256i l = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, low), g), _mm256_mullo_epi16(_mm256_and_si256(q, low), f)), 8);
  const __m256i h = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), g), _mm256_mullo_epi16(_mm256_srli_epi16(q, 8), f)), 8);
  return _mm256_or_si256(l, _mm256_slli_epi16(h, 8));
}

ZQ_AVX2 __m256i BothHalves(__m256i x) { return _mm256_or_si256(x, _mm256_slli_epi32(x, 16)); }

ZQ_AVX2 __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), _mm256_set1_epi16(1)), 8);
}

ZQ_AVX2 __m256i Over8(__m256i s, __m256i d) {
  const __m256i low = _mm256_set1_epi32(kLow);
  const __m256i inva = BothHalves(_mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24)));
  const __m256i l = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_and_si256(d, low), inva)), _mm256_and_si256(s, low));
  const __m256i h = _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inva)), _mm256_srli_epi16(s, 8));
  return _mm256_or_si256(l, _mm256_slli_epi16(h, 8));
}

// The texels at `at` and their right-hand neighbours, fetched as eight pairs: half the loads of
// fetching them one by one.
ZQ_AVX2 void Pairs(const int* base, __m256i at, __m256i& left, __m256i& right) {
  const auto* pairs = reinterpret_cast<const long long*>(base);
  const __m256i first = _mm256_i32gather_epi64(pairs, _mm256_castsi256_si128(at), 4);
  const __m256i second = _mm256_i32gather_epi64(pairs, _mm256_extracti128_si256(at, 1), 4);
  const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);  // lefts, then rights
  const __m256i x = _mm256_permutevar8x32_epi32(first, split), y = _mm256_permutevar8x32_epi32(second, split);
  left = _mm256_permute2x128_si256(x, y, 0x20);
  right = _mm256_permute2x128_si256(x, y, 0x31);
}

// Fade's eight at a time, `fade` in every 16-bit half.
ZQ_AVX2 __m256i Fade8(__m256i p, __m256i fade) {
  const __m256i low = _mm256_set1_epi32(kLow);
  const __m256i l = Div255(_mm256_mullo_epi16(_mm256_and_si256(p, low), fade));
  const __m256i h = Div255(_mm256_mullo_epi16(_mm256_srli_epi16(p, 8), fade));
  return _mm256_or_si256(l, _mm256_slli_epi16(h, 8));
}

__attribute__((target("avx2"))) void BlitRowAvx2(Uint32* row, int count, const Uint32* texels, int32_t stride,
                                                 int32_t u, int32_t v, int32_t du, int32_t dv, Uint32 fade) {
  const __m256i fades = _mm256_set1_epi16(static_cast<short>(fade));
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i strides = _mm256_set1_epi32(stride);
  const __m256i ahead = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(ahead, _mm256_set1_epi32(du)));
  __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(ahead, _mm256_set1_epi32(dv)));
  const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
  const auto* base = reinterpret_cast<const int*>(texels);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vs, 16), strides), _mm256_srai_epi32(us, 16));
    __m256i a, b, c, d;
    Pairs(base, at, a, b);
    Pairs(base + stride, at, c, d);
    const __m256i fu = BothHalves(_mm256_and_si256(_mm256_srli_epi32(us, 8), byte));
    const __m256i fv = BothHalves(_mm256_and_si256(_mm256_srli_epi32(vs, 8), byte));
    auto* out = reinterpret_cast<__m256i*>(row + i);
    __m256i sample = Lerp8(Lerp8(a, b, fu), Lerp8(c, d, fu), fv);
    if (fade != 255) sample = Fade8(sample, fades);
    _mm256_storeu_si256(out, Over8(sample, _mm256_loadu_si256(out)));
    us = _mm256_add_epi32(us, du8);
    vs = _mm256_add_epi32(vs, dv8);
  }
  BlitRow(row + i, count - i, texels, stride, u + i * du, v + i * dv, du, dv, fade);
}
#undef ZQ_AVX2
#endif

void TurnedBlit(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* picture, const TurnedMapping& m) {
  const int pw = picture->w, ph = picture->h;
  if (pw < 2 || ph < 2 || m.radius <= 0 || picture->pitch % 4 != 0) return;
  // Samples keep a texel to their right and below inside the picture; the margin covers the
  // fixed-point steps' rounding along a row.
  constexpr double kEdge = 0.02;
  const int top = std::max(clip.y, static_cast<int>(std::floor(m.centre.y - m.radius)));
  const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(m.centre.y + m.radius)));
  const auto* texels = static_cast<const Uint32*>(picture->pixels);
  const int32_t stride = picture->pitch / 4;
  const int32_t du = Fixed(m.alongRow.x), dv = Fixed(m.alongRow.y);
#if defined(__x86_64__)
  static const auto blitRow = __builtin_cpu_supports("avx2") ? &BlitRowAvx2 : &BlitRow;
#else
  constexpr auto blitRow = &BlitRow;
#endif
  for (int y = top; y < bottom; ++y) {
    const double dy = y + 0.5 - m.centre.y, chord = static_cast<double>(m.radius) * m.radius - dy * dy;
    if (chord <= 0) continue;
    const double half = std::sqrt(chord);
    double lo = std::max<double>(clip.x, m.centre.x - half - 0.5);
    double hi = std::min<double>(clip.x + clip.w - 1, m.centre.x + half - 0.5);
    const double u0 = m.origin.x + static_cast<double>(y) * m.alongColumn.x;
    const double v0 = m.origin.y + static_cast<double>(y) * m.alongColumn.y;
    Restrict(lo, hi, u0, m.alongRow.x, kEdge, pw - 1 - kEdge);
    Restrict(lo, hi, v0, m.alongRow.y, kEdge, ph - 1 - kEdge);
    const int first = static_cast<int>(std::ceil(lo)), last = static_cast<int>(std::floor(hi));
    if (first > last) continue;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    blitRow(row + first, last - first + 1, texels, stride, Fixed(u0 + first * static_cast<double>(m.alongRow.x)),
            Fixed(v0 + first * static_cast<double>(m.alongRow.y)), du, dv, m.fade);
  }
}

}  // namespace engine::Render::detail
