#pragma once
// Counts every allocation the main thread makes while counting is on (malloc, calloc and realloc,
// SDL's included). It replaces the program's malloc: include it in one file of a benchmark only.
#include <cstddef>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);

namespace bench {
inline thread_local bool t_counting = false;
inline long g_allocations = 0;
}  // namespace bench

extern "C" void* malloc(size_t size) {
  if (bench::t_counting) ++bench::g_allocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
  if (bench::t_counting) ++bench::g_allocations;
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
  if (bench::t_counting) ++bench::g_allocations;
  return __libc_realloc(p, size);
}

namespace bench {
// The allocations `step` makes.
template <typename Step>
long AllocationsOf(Step&& step) {
  const long before = g_allocations;
  t_counting = true;
  step();
  t_counting = false;
  return g_allocations - before;
}
}  // namespace bench
