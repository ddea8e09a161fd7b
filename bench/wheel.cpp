// A frame of the play screen with the lucky wheel open over it, still and turning: update and
// draw with the software renderer at 1080 x 1920.
// Goal: within a quarter of the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "AllocationCount.h"
#include "BenchGame.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Preferences.h"
#include "engine/Render.h"
#include "engine/RenderFrame.h"
#include "engine/Scene.h"
#include "puzzle/GameScene.h"
#include "rewards/TurnTablePanel.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

TurnTablePanel* OpenWheel() {
  if (!bench::BootToHome("bench_wheel")) return nullptr;
  if (!GameManager::Instance) return nullptr;
  // Past the first-level guide, straight to a level's board, as a returning player meets it.
  engine::Preferences::SetString(GameDefine::GuideGameSuccessKey, "1");
  GameManager::Instance->DirectToGame();
  for (int i = 0; i < 60 * 10 && !(GameScene::Instance && GameScene::Instance->CurState == GameState::Start); ++i)
    engine::App::Step();
  if (!GameScene::Instance) return nullptr;
  for (int i = 0; i < 60; ++i) engine::App::Step();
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
  long allocations = 0;
  for (auto _ : state) {
    wheel->RotateObj->rect().localRotationZ -= degreesPerFrame;
    auto start = std::chrono::steady_clock::now();
    allocations += bench::AllocationsOf(engine::App::Step);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFrame = total / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = perFrame;
  state.counters["of_budget"] = perFrame / kBudgetMs;
  state.counters["draw_calls"] = static_cast<double>(engine::Render::FrameStats().drawCalls);
}

void BM_WheelOpenFrame(benchmark::State& state) { Measure(state, 0); }
// A turn of the wheel at speed: a new angle every frame, so no drawing can be reused.
void BM_WheelTurningFrame(benchmark::State& state) { Measure(state, 23.3f); }

// The turned blit alone: an opaque 843 x 843 picture (the wheel's at 1080 x 1920) turned by 23
// degrees over a frame, every pixel of its disc visited.
void BM_TurnedBlit(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 843, 843, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x)
      static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] = 0xFF000000u | static_cast<Uint32>(x * 7 + y * 13);
  const float a = 23 * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
  engine::Render::detail::TurnedMapping m;
  m.centre = {540, 830};
  m.radius = 410;
  // Screen steps mapped back into the picture, turning about its centre.
  m.alongRow = {c, -s};
  m.alongColumn = {s, c};
  m.origin = {421.5f - (m.centre.x * c + m.centre.y * s), 421.5f - (-m.centre.x * s + m.centre.y * c)};
  const SDL_Rect all{0, 0, 1080, 1920};
  for (auto _ : state) {
    engine::Render::detail::TurnedBlit(target, all, picture, m);
    benchmark::DoNotOptimize(target->pixels);
  }
  const double pixels = 3.14159265 * m.radius * m.radius;
  state.counters["s_per_pixel"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SDL_FreeSurface(picture);
  SDL_FreeSurface(target);
}

BENCHMARK(BM_WheelOpenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TurnedBlit)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WheelTurningFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
