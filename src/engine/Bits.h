#pragma once
// Bit-for-bit equality of plain values, word by word: for the few dozen bytes of a rectangle or a
// graphic's fields, a loop the compiler keeps in registers costs less than a call to memcmp.
// And a way to ask for scattered memory before reading it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

inline bool SameBytes(const void* a, const void* b, size_t n) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  uint64_t diff = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t p, q;
    std::memcpy(&p, x + i, 8);
    std::memcpy(&q, y + i, 8);
    diff |= p ^ q;
  }
  for (; i < n; ++i) diff |= static_cast<uint64_t>(x[i] ^ y[i]);
  return diff == 0;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return SameBytes(&a, &b, sizeof(T));
}

// Asks for the cache lines of [p, p + bytes) without waiting for them, so that reads of many
// scattered objects which follow overlap their misses instead of paying them one by one. A hint
// only: it never faults, wherever it points.
inline void Prefetch(const void* p, size_t bytes) {
#if defined(__GNUC__)
  const char* c = static_cast<const char*>(p);
  for (size_t i = 0; i < bytes; i += 64) __builtin_prefetch(c + i);
#else
  (void)p, (void)bytes;
#endif
}

}  // namespace engine
