// Per-frame cost of the tween manager, and proof that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/tween/TweenManager.h"

// The replacement pair below is malloc/free on both sides; GCC cannot see that once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Counts calls rather than bytes, and nothing is taken off on delete, so the difference of two
// readings is the number of allocations between them. Relaxed order is enough because no other
// data is published through it.
std::atomic<long long> g_allocations{0};
}

// Counts every allocation made through operator new in this program.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for a lack of memory, so an empty request
  // asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Both kinds of new take their memory from malloc, so each form of delete, sized or not, has to
// end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace engine::tween;

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr float kFrame = 1.0f / 60;

// Runs the frames under measurement and reports allocations per frame (must be zero).
void MeasureFrames(benchmark::State& state, TweenManager& tweens, int expectedActive) {
  for (int i = 0; i < 10; ++i) tweens.Update(kFrame, kFrame);  // storage reaches its size
  // Read after the warm-up frames, so creating the tweens and growing their storage stay out of
  // the result.
  long long before = g_allocations.load();
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  // Taken before the first write to state.counters, because inserting into that map allocates and
  // would be counted as well.
  long long allocations = g_allocations.load() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["tweens"] = tweens.ActiveCount();
  // Tests the raw total: one allocation in a million frames is still an error, though the
  // per-frame figure would show almost zero.
  if (allocations != 0) state.SkipWithError("a steady frame allocated memory");
  if (tweens.ActiveCount() != expectedActive) state.SkipWithError("tweens ended early");
}

void BM_Update1000FloatTweens(benchmark::State& state) {
  TweenManager tweens;
  // Sized once and not grown afterwards, since the lambdas keep references to its elements.
  std::vector<float> values(1000, 0.0f);
  for (float& v : values)
    tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 100.0f, 1.0f)
        .SetLoops(-1, LoopType::Yoyo);
  MeasureFrames(state, tweens, 1000);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000FloatTweens);

void BM_Update1000Vec3TweensWithTargets(benchmark::State& state) {
  TweenManager tweens;
  std::vector<Vec3> values(1000);
  // Held until the function returns, so the weak_ptr given to each tween cannot expire while
  // frames are timed.
  auto token = std::make_shared<int>(0);
  for (Vec3& v : values)
    tweens.To([&v] { return v; }, [&v](Vec3 n) { v = n; }, Vec3{10, 20, 30}, 0.7f)
        .SetEase(Ease::OutBack)
        .SetTarget(&v, std::weak_ptr<const void>(token))
        .SetLoops(-1, LoopType::Incremental);
  MeasureFrames(state, tweens, 1000);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000Vec3TweensWithTargets);

void BM_Update100SequencesOf10(benchmark::State& state) {
  TweenManager tweens;
  std::vector<float> values(1000, 0.0f);
  int calls = 0;
  for (int s = 0; s < 100; ++s) {
    auto seq = tweens.Sequence();
    for (int i = 0; i < 10; ++i) {
      // Each step of each sequence gets its own float: s = 3, i = 4 uses values[34], and the last
      // pair, 99 and 9, uses values[999].
      float& v = values[static_cast<size_t>(s * 10 + i)];
      seq.Append(tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 0.1f));
    }
    seq.AppendCallback([&calls] { ++calls; }).SetLoops(-1, LoopType::Restart);
  }
  // Expects 100, not 1000: the count has to match the sequences, not the tweens appended to them.
  MeasureFrames(state, tweens, 100);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Update100SequencesOf10);

void BM_Update1000Shakes(benchmark::State& state) {
  TweenManager tweens;
  std::vector<Vec3> values(1000, Vec3{1, 1, 1});
  for (Vec3& v : values)
    tweens.Shake([&v] { return v; }, [&v](Vec3 n) { v = n; }, 6.0f, 0.15f, 2, 20, true)
        .SetLoops(-1, LoopType::Yoyo);
  MeasureFrames(state, tweens, 1000);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_Update1000Shakes);

// Creation is allowed to allocate; this shows what one short-lived tween costs end to end.
void BM_CreateRunAndFinishOne(benchmark::State& state) {
  TweenManager tweens;
  float v = 0;
  long long before = g_allocations.load();
  for (auto _ : state) {
    tweens.To([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 0.0f).SetId("GameOpenAni");
    tweens.Update(kFrame, kFrame);
  }
  // The right side of an assignment is evaluated first, so the counter is read before the new map
  // entry allocates.
  state.counters["allocs_per_tween"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_CreateRunAndFinishOne);

}  // namespace

BENCHMARK_MAIN();
