// The play screen: one frame (update and software render at 1080 x 1920) of the largest
// catalogue board while a swipe is held, allocations in such frames, and a level's own set-up
// work from the scene load to its first interactive frame (animations skipped). The peak
// memory of the process is reported with each.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "BenchLevels.h"
#include "engine/Render.h"
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "engine/Ui.h"
#include "core/EventManager.h"
#include "core/GameSceneManager.h"
#include "puzzle/GameScene.h"
#include "puzzle/GameScenePrefab.h"
#include "puzzle/LetterCell.h"
#include "storage/LevelListLoader.h"
#include "core/WordText.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "screens/ObjectPoolManager.h"
#include "screens/UIManager.h"
#include "services/audio/AudioModule.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

using bench::LargestLevel;

engine::Vector2 g_pointer;
bool g_holding = false;

struct Game {
  Game() {
    spdlog::set_level(spdlog::level::off);
    engine::Random::Seed(11);
    if (!bench::StartHeadlessEngine("bench_play")) std::exit(1);
    // The managers the play scene reaches, alive for the whole run.
    events = MakeSingleton<EventManager>();
    scenes = MakeSingleton<GameSceneManager>();
    player = MakeSingleton<PlayerDataModule>();
    audio = MakeSingleton<AudioModule>();
    UIManager::Make();
    ObjectPoolManager::Make();
    engine::App::AddInputHook([] {
      if (g_holding) engine::Input::InjectPointerMove(g_pointer);
    });
    engine::SceneManager::Register("GameScene", [](engine::Scene& s) { GameScenePrefab::Build(s.root()); });
    level = LargestLevel();
    engine::Preferences::SetString(GameDefine::GuideGameSuccessKey, "1");
  }

  // Loads the play scene on a new record of the largest level and returns once it is interactive.
  GameScene* Open(bool skipAnimations) {
    engine::Preferences::SetInt(GameDefine::CurrentLevel, level);
    engine::Preferences::SetString(GameDefine::GameLevelHistory, "");
    engine::SceneManager::LoadSceneAsync("GameScene");
    for (int i = 0; i < 600; ++i) {
      engine::App::Step();
      GameScene* scene = GameScene::Instance;
      if (!scene) continue;
      if (skipAnimations && scene->GameLevel) engine::Tweens().Kill("GameOpenAni", true);
      if (scene->CurState == GameState::Start) return scene;
    }
    return nullptr;
  }

  int level = 0;
  std::unique_ptr<EventManager> events;
  std::unique_ptr<GameSceneManager> scenes;
  std::unique_ptr<PlayerDataModule> player;
  std::unique_ptr<AudioModule> audio;
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_SwipeFrame(benchmark::State& state) {
  Game& game = TheGame();
  GameScene* scene = game.Open(false);
  if (!scene) {
    state.SkipWithError("the level never became interactive");
    return;
  }
  // Press on the first cell of the longest answer and hold over its second cell.
  const std::vector<LetterCell*> cells = scene->AnswerCells(scene->LevelHistory.LetterDataDict.Keys().front());
  const engine::Vector2 first = cells[0]->gameObject()->WorldPosition();
  const engine::Vector2 second = cells[1]->gameObject()->WorldPosition();
  g_pointer = first;
  g_holding = false;
  engine::Input::InjectPointerDown(first);
  engine::App::Step();
  g_holding = true;
  g_pointer = second;
  for (int i = 0; i < 30; ++i) engine::App::Step();  // the new cell's sounds, band and strip settle


  // Where a frame's allocations come from: the play screen's own update, or the drawing.
  const auto count = [](auto&& f) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    f();
    return static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before);
  };
  state.counters["allocs_update"] = count([] {
    engine::World::RunUpdate();
    engine::Routines::Tick(engine::Routines::Phase::Update);
    engine::Tweens().Update(1 / 60.0f, 1 / 60.0f);
    engine::World::RunLateUpdate();
  });
  state.counters["allocs_draw"] = count([] { engine::UiRenderer::DrawWorld(); });
  {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
      engine::World::RunUpdate();
      engine::Tweens().Update(1 / 60.0f, 1 / 60.0f);
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) engine::UiRenderer::DrawWorld();
    const auto t2 = std::chrono::steady_clock::now();
    state.counters["update_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count() / 20;
    state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count() / 20;
  }

  long allocations = 0;
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    const auto start = std::chrono::steady_clock::now();
    engine::App::Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  g_holding = false;
  engine::Input::InjectPointerUp(second);
  engine::App::Step();
  state.counters["budget_ratio"] = frames ? seconds * 1000 / frames / kFrameBudgetMs : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
  state.counters["cells"] = static_cast<double>(cells.size());
  state.counters["draw_calls"] = static_cast<double>(engine::Render::FrameStats().drawCalls);
  state.counters["level"] = game.level;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SwipeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelSetUp(benchmark::State& state) {
  Game& game = TheGame();
  for (auto _ : state) {
    GameScene* scene = game.Open(true);
    if (!scene) {
      state.SkipWithError("the level never became interactive");
      return;
    }
    state.PauseTiming();
    // Leave the scene so the next round loads it again from nothing.
    engine::SceneManager::LoadSceneAsync("Empty");
    engine::App::Step();
    state.ResumeTiming();
  }
  state.counters["level"] = game.level;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  engine::SceneManager::Register("Empty", [](engine::Scene&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Frame time as a share of the 60 fps budget, for the reader of the numbers above.
  std::printf("frame budget: %.1f ms\n", kFrameBudgetMs);
  benchmark::Shutdown();
  return 0;
}
