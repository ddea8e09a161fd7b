// A frame of the play screen with the lucky wheel open over it, still and turning: update and
// draw with the software renderer at 1080 x 1920.
// Goal: within a quarter of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchEngine.h"
#include "app/GameServices.h"
#include "app/Scenes.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "rewards/TurnTablePanel.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

TurnTablePanel* OpenWheel() {
  if (!bench::StartHeadlessEngine("bench_wheel")) return nullptr;
  static GameServices* services = new GameServices;  // lives for the whole benchmark run
  (void)services;
  RegisterScenes(&services->Themes());
  engine::SceneManager::LoadSceneAsync("Loading");
  for (int i = 0; i < 60 * 5 && engine::SceneManager::ActiveSceneName() != "Home"; ++i) engine::App::Step();
  if (!GameManager::Instance) return nullptr;
  GameManager::Instance->DirectToGame();
  for (int i = 0; i < 60 * 4; ++i) engine::App::Step();
  UIManager::Instance().ShowUI(UIPath::TurnTablePanel);
  for (int i = 0; i < 60; ++i) engine::App::Step();
  return dynamic_cast<TurnTablePanel*>(UIManager::Instance().GetUI(UIPath::TurnTablePanel));
}

TurnTablePanel* Wheel() {
  static TurnTablePanel* wheel = OpenWheel();
  return wheel;
}

void Measure(benchmark::State& state, float degreesPerFrame) {
  TurnTablePanel* wheel = Wheel();
  if (!wheel || !wheel->RotateObj) {
    state.SkipWithError("could not open the wheel");
    return;
  }
  double total = 0;
  for (auto _ : state) {
    wheel->RotateObj->rect().localRotationZ -= degreesPerFrame;
    auto start = std::chrono::steady_clock::now();
    engine::App::Step();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFrame = total / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = perFrame;
  state.counters["of_budget"] = perFrame / kBudgetMs;
  state.counters["draw_calls"] = static_cast<double>(engine::Render::FrameStats().drawCalls);
}

void BM_WheelOpenFrame(benchmark::State& state) { Measure(state, 0); }
// A turn of the wheel at speed: a new angle every frame, so no drawing can be reused.
void BM_WheelTurningFrame(benchmark::State& state) { Measure(state, 23.3f); }

BENCHMARK(BM_WheelOpenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WheelTurningFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
