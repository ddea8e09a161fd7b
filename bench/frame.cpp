// An idle home-screen frame: update and draw with the software renderer at 1080 x 1920.
// Goal: within a quarter of the 16.7 ms frame budget (aim: a tenth).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/App.h"
#include "engine/Paths.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

bool BootToHome() { return bench::BootToHome("bench_frame"); }

void BM_HomeIdleFrame(benchmark::State& state) {
  static const bool ready = BootToHome();
  if (!ready) {
    state.SkipWithError("could not reach Home");
    return;
  }
  double total = 0;
  long drawCalls = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine::App::Step();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    drawCalls = engine::Render::FrameStats().drawCalls;
  }
  double perFrame = total / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = perFrame;
  state.counters["of_budget"] = perFrame / kBudgetMs;
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
}
BENCHMARK(BM_HomeIdleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
