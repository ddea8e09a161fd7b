// An idle home-screen frame: update and draw with the software renderer at 1080 x 1920.
// Goal: within a quarter of the 16.7 ms frame budget (aim: a tenth).
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

// The scenes live in the executable's sources; build them in here.
#include "app/Scenes.h"
#include "app/GameServices.h"
#include "engine/App.h"
#include "engine/Settings.h"
#include "engine/Paths.h"
#include "engine/Render.h"
#include "engine/Scene.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

bool BootToHome() {
  if (!bench::StartHeadlessEngine("bench_frame")) return false;
  // A device on the cash allow-list, so the home screen shows every button (the cash one too).
  const nlohmann::json allowList = engine::Settings::Get("cash_allow_list");
  if (allowList.is_array() && !allowList.empty()) engine::Settings::Override("advertising_id", allowList[0]);
  static GameServices* services = new GameServices;  // lives for the whole benchmark run
  (void)services;
  RegisterScenes();
  engine::SceneManager::LoadSceneAsync("Loading");
  // Past the two-second bar and the scene change's tail, then let the home screen settle.
  for (int i = 0; i < 60 * 5 && engine::SceneManager::ActiveSceneName() != "Home"; ++i) engine::App::Step();
  for (int i = 0; i < 120; ++i) engine::App::Step();
  bool home = engine::SceneManager::ActiveSceneName() == "Home";
  return home;
}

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
