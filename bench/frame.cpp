// The game's own frames with the software renderer, scene by scene: the idle home screen, the
// largest catalogue board mid-swipe with none and with seven answers found, every panel the game
// registers over the board (with the memory each adds while it opens and while it shows, and what
// stays once it closed), and a full-screen ad. For each: a steady frame (nothing visible
// changes, so nothing is drawn), a full redraw of the same frame, and a plain memcpy of one
// 1080 x 1920 x 4 frame measured just before for scale; for the board, also frames in which the
// finger moves onto the next cell; allocations in steady frames (every malloc of the main thread,
// SDL's included); the game's peak memory (the memcpy's buffers left out); and a screenshot of
// what was measured.
//   bench_frame [--size=WxH] [--shots=DIR] [--windowed] [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AllocationCount.h"
#include "BenchGame.h"
#include "BenchLevels.h"
#include "core/GameManager.h"
#include "core/WordText.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/RenderFrame.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "puzzle/GameScene.h"
#include "puzzle/LetterCell.h"
#include "screens/UIManager.h"
#include "services/ads/AdsWrapper.h"
#include "screens/UIPath.h"
#include "storage/GameDefine.h"
#include "storage/LevelListLoader.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
int g_width = 1080, g_height = 1920;
bool g_windowed = false;  // a real window (under a virtual display) and the real clock
std::filesystem::path g_shots = "bench-shots";

double HighWaterMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// The game's peak: the process's high-water mark, less the benchmark's own frame copies for the
// memcpy yardstick. Around them the mark is read and then restarted from what is resident.
double g_peakBefore = 0;
double PeakMegabytes() { return std::max(g_peakBefore, HighWaterMegabytes()); }

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// The mark restarts from what is resident now; the game's peak so far is kept.
void RestartHighWater() {
  g_peakBefore = PeakMegabytes();
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the benchmark's own work (not the game's) outside the game's peak: the memory it used is
// handed back before the game's mark goes on. The work may have been cut from free room in the
// heap, which keeps its pages when it goes: they are handed back too.
template <typename Work>
auto OutsideThePeak(Work&& work) {
  g_peakBefore = PeakMegabytes();
  auto result = work();
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  return result;
}

// The median time of a plain copy of one 1080 x 1920 x 4 frame.
double MemcpyMilliseconds() {
  return OutsideThePeak([] {
    std::vector<double> times;
    std::vector<char> from(1080 * 1920 * 4, 1), to(1080 * 1920 * 4, 0);
    for (int i = 0; i < 21; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(to.data(), from.data(), from.size());
      benchmark::DoNotOptimize(to.data());
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
  });
}

// One frame; with a real clock at the game's own pace, so timed animations run their course.
void Frame() {
  const auto start = std::chrono::steady_clock::now();
  engine::App::Step();
  if (g_windowed) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

void Steps(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

void FeedPointer();

// Starts the game once and lets it reach the home screen.
bool Boot() {
  static const bool home = [] {
    spdlog::set_level(spdlog::level::off);
    engine::Random::Seed(11);  // the same boards on every run
    engine::App::AddInputHook(FeedPointer);
    return bench::BootToHome("bench_frame", g_width, g_height, !g_windowed, &Frame);
  }();
  return home;
}

using bench::LargestLevel;

// The answers of the open board, longest first.
std::vector<std::string> Answers() {
  std::vector<std::string> answers = GameScene::Instance->LevelHistory.LetterDataDict.Keys();
  std::stable_sort(answers.begin(), answers.end(),
                   [](const std::string& a, const std::string& b) { return WordText::Utf16Length(a) > WordText::Utf16Length(b); });
  return answers;
}

// Pointer steps fed to the game one a frame, from the frame's input hook.
struct PointerStep {
  enum Kind { kDown, kMove, kUp } kind;
  engine::Vector2 at;
};
std::vector<PointerStep> g_steps;
size_t g_nextStep = 0;

void FeedPointer() {
  if (g_nextStep >= g_steps.size()) return;
  const PointerStep& step = g_steps[g_nextStep++];
  if (step.kind == PointerStep::kDown) engine::Input::InjectPointerDown(step.at);
  else if (step.kind == PointerStep::kMove) engine::Input::InjectPointerMove(step.at);
  else engine::Input::InjectPointerUp(step.at);
}

void Play(std::vector<PointerStep> steps) {
  g_steps = std::move(steps);
  g_nextStep = 0;
  while (g_nextStep < g_steps.size()) Frame();
  Frame();
}

// Traces an answer one cell a frame; without `release` it stops on the second cell, held.
void Trace(const std::string& answer, bool release) {
  const std::vector<LetterCell*> cells = GameScene::Instance->AnswerCells(answer);
  const size_t last = release ? cells.size() : std::min<size_t>(2, cells.size());
  std::vector<PointerStep> steps;
  for (size_t i = 0; i < last; ++i)
    steps.push_back({i == 0 ? PointerStep::kDown : PointerStep::kMove, cells[i]->gameObject()->WorldPosition()});
  if (release) steps.push_back({PointerStep::kUp, cells.back()->gameObject()->WorldPosition()});
  Play(std::move(steps));
}

void EndSwipe() {
  if (GameScene::Instance && !GameScene::Instance->TracedCells().empty())
    Play({{PointerStep::kUp, GameScene::Instance->TracedCells().back()->gameObject()->WorldPosition()}});
  Steps(60);
}

// Opens the largest level, finds `found` answers other than the longest, then holds a swipe over
// the longest answer's first two cells.
bool OpenBoard(int found) {
  if (!Boot()) return false;
  if (!GameScene::Instance) {
    // Finding it reads and parses the catalogue a second time, beside the game's own copy.
    engine::Preferences::SetInt(GameDefine::CurrentLevel, OutsideThePeak([] { return LargestLevel(); }));
    engine::Preferences::SetString(GameDefine::GameLevelHistory, "");
    engine::Preferences::SetString(GameDefine::GuideGameSuccessKey, "1");
    GameManager::Instance->DirectToGame();
    for (int i = 0; i < 600 && !(GameScene::Instance && GameScene::Instance->CurState == GameState::Start); ++i) Frame();
    Steps(60);
    if (!GameScene::Instance) return false;
  } else {
    EndSwipe();
  }
  const std::vector<std::string> answers = Answers();
  if (answers.size() <= static_cast<size_t>(found)) return false;
  for (size_t i = 1; i < answers.size() && static_cast<int>(i) <= found; ++i) {
    if (GameScene::Instance->IsFound(answers[i])) continue;
    Trace(answers[i], true);
    Steps(120);  // the band, the sounds and the strip settle
  }
  Trace(answers[0], false);
  Steps(60);
  return GameScene::Instance && GameScene::Instance->CurState == GameState::Start;
}

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Measures the frame the game shows now; `ready` says whether the scene could be reached.
void MeasureScene(benchmark::State& state, bool ready, const std::string& name) {
  if (!ready) {
    state.SkipWithError(("could not reach " + name).c_str());
    return;
  }
  Steps(30);
  std::error_code ec;
  std::filesystem::create_directories(g_shots, ec);
  // The benchmark's own output: the encoder's buffers are no part of the game's peak.
  OutsideThePeak([&] {
    return engine::Render::SaveScreenshot(g_shots / (name + "_" + std::to_string(g_width) + "x" + std::to_string(g_height) + ".png"));
  });
  const double c = MemcpyMilliseconds();
  std::vector<double> steady, full;
  long allocations = 0, frames = 0, redrawn = 0, drawCalls = 0, uploads = 0;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  for (auto _ : state) {
    auto t1 = Clock::now();
    engine::Render::Invalidate();
    engine::App::Step();
    drawCalls = engine::Render::FrameStats().drawCalls;
    uploads += engine::Render::FrameStats().textureUploads;
    auto t2 = Clock::now();
    allocations += bench::AllocationsOf(engine::App::Step);
    auto t3 = Clock::now();
    redrawn += engine::Render::FrameStats().redrawn;
    uploads += engine::Render::FrameStats().textureUploads;
    ++frames;
    full.push_back(ms(t1, t2));
    steady.push_back(ms(t2, t3));
  }
  const double s = Median(steady), f = Median(full);
  state.counters["steady_ms"] = s;
  state.counters["full_ms"] = f;
  state.counters["memcpy_ms"] = c;
  state.counters["steady_of_budget"] = s / kBudgetMs;
  state.counters["full_of_budget"] = f / kBudgetMs;
  state.counters["full_per_memcpy"] = c > 0 ? f / c : 0;
  state.counters["steady_per_full"] = f > 0 ? s / f : 0;
  state.counters["steady_redrawn"] = frames ? static_cast<double>(redrawn) / frames : 0;
  state.counters["allocs_per_steady_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
  state.counters["draw_calls"] = static_cast<double>(drawCalls);
  state.counters["uploads_per_frame"] = frames ? static_cast<double>(uploads) / (2 * frames) : 0;
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["underlay_MB"] = engine::Render::UnderlayBytes() / (1024.0 * 1024.0);
  state.counters["packed_MB"] = engine::Render::PackedBytes() / (1024.0 * 1024.0);
}

void BM_Home(benchmark::State& state) {
  static const bool ready = Boot();
  MeasureScene(state, ready, "home");
}
BENCHMARK(BM_Home)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SwipeNoneFound(benchmark::State& state) {
  static const bool ready = OpenBoard(0);
  MeasureScene(state, ready, "swipe_0_found");
}
BENCHMARK(BM_SwipeNoneFound)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The held swipe goes on: each measured frame the finger moves onto the longest answer's third
// cell or back onto its second, so a cell changes colour, the trace line grows or shrinks and the
// preview strip changes every frame.
void MeasureMoves(benchmark::State& state, bool ready, const std::string& name) {
  if (!ready) {
    state.SkipWithError(("could not reach " + name).c_str());
    return;
  }
  const std::vector<LetterCell*> cells = GameScene::Instance->AnswerCells(Answers()[0]);
  if (cells.size() < 3) {
    state.SkipWithError("the longest answer is too short");
    return;
  }
  const double c = MemcpyMilliseconds();
  std::vector<double> move;
  long redrawn = 0, frames = 0;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  for (auto _ : state) {
    const LetterCell* next = cells[GameScene::Instance->TracedCells().size() == 2 ? 2 : 1];
    g_steps = {{PointerStep::kMove, next->gameObject()->WorldPosition()}};
    g_nextStep = 0;
    auto t1 = Clock::now();
    engine::App::Step();
    auto t2 = Clock::now();
    redrawn += engine::Render::FrameStats().redrawn;
    ++frames;
    move.push_back(ms(t1, t2));
  }
  const double m = Median(move);
  state.counters["move_ms"] = m;
  state.counters["memcpy_ms"] = c;
  state.counters["move_of_budget"] = m / kBudgetMs;
  state.counters["move_per_memcpy"] = c > 0 ? m / c : 0;
  state.counters["move_redrawn"] = frames ? static_cast<double>(redrawn) / frames : 0;
  state.counters["traced_cells"] = static_cast<double>(GameScene::Instance->TracedCells().size());
  // Back onto the second cell, however many frames ran: what a later scene shows must not
  // depend on the timing of this one (a release over three cells may find a bonus word).
  if (GameScene::Instance->TracedCells().size() != 2) Play({{PointerStep::kMove, cells[1]->gameObject()->WorldPosition()}});
}

void BM_SwipeMovingNoneFound(benchmark::State& state) {
  static const bool ready = OpenBoard(0);
  MeasureMoves(state, ready, "moving swipe, none found");
}
BENCHMARK(BM_SwipeMovingNoneFound)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SwipeSevenFound(benchmark::State& state) {
  static const bool ready = OpenBoard(7);
  MeasureScene(state, ready, "swipe_7_found");
}
BENCHMARK(BM_SwipeSevenFound)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SwipeMovingSevenFound(benchmark::State& state) {
  static const bool ready = OpenBoard(7);
  MeasureMoves(state, ready, "moving swipe, seven found");
}
BENCHMARK(BM_SwipeMovingSevenFound)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every panel the game has registered, opened in turn over the board.
void BM_Panels(benchmark::State& state) {
  static std::vector<std::string> panels = [] {
    OpenBoard(0);
    EndSwipe();
    std::vector<std::string> found;
    for (const char* path : {UIPath::ThemePanel, UIPath::SettingPanel, UIPath::AdRewardPanel, UIPath::TurnTablePanel,
                             UIPath::DailyRewardPanel, UIPath::DictionaryPanel, UIPath::MakeMoneyPanel,
                             UIPath::FreeCoinsPanel, UIPath::ExtraZadaPanel, UIPath::CashOutPanel, UIPath::GDPRDialog})
      if (engine::Resources::HasPrefab(path)) found.push_back(path);
    return found;
  }();
  const std::string& path = panels[static_cast<size_t>(state.range(0)) % std::max<size_t>(panels.size(), 1)];
  if (static_cast<size_t>(state.range(0)) >= panels.size()) {
    state.SkipWithError("no such panel registered");
    return;
  }
  state.SetLabel(path);
  UIManager::Instance().CloseAllUI();
  Steps(60);
  // What the panel adds: at its height while it opens, and while it shows.
  const double before = ResidentMegabytes();
  RestartHighWater();
  UIManager::Instance().ShowUI(path);
  Steps(90);  // the opening animation
  const double opening = HighWaterMegabytes() - before, open = ResidentMegabytes() - before;
  std::string name = path.substr(path.rfind('/') + 1);
  MeasureScene(state, UIManager::Instance().GetUI(path) != nullptr, "panel_" + name);
  UIManager::Instance().CloseUI(path);
  // What it leaves once its caches have let go of it (two seconds unseen, checked each half second).
  Steps(180);
  state.counters["opening_added_MB"] = opening;
  state.counters["open_added_MB"] = open;
  state.counters["closed_left_MB"] = ResidentMegabytes() - before;
}
BENCHMARK(BM_Panels)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Ad(benchmark::State& state) {
  static const bool ready = [] {
    OpenBoard(0);
    EndSwipe();
    UIManager::Instance().CloseAllUI();
    Steps(60);
    AdsWrapper* ads = AdsWrapper::Instance;
    for (int i = 0; i < 60 * 60 && ads && !ads->IsInterstitialAdReady(); ++i) Frame();
    if (!ads || !ads->IsInterstitialAdReady()) return false;
    ads->ShowInter("Level_Complete");
    Steps(60);
    return true;
  }();
  MeasureScene(state, ready, "ad_interstitial");
}
BENCHMARK(BM_Ad)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The held swipe for ten seconds at the game's own pace (60 frames a second, sleeping between
// them): the share of one core the process uses. Meant for --windowed under a virtual display.
void BM_HeldSwipeTenSeconds(benchmark::State& state) {
  if (!OpenBoard(0)) {
    state.SkipWithError("could not reach the board");
    return;
  }
  Steps(30);
  auto cpuSeconds = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const double cpu0 = cpuSeconds();
    const auto wall0 = Clock::now();
    for (int i = 0; i < 600; ++i) {
      const auto start = Clock::now();
      engine::App::Step();
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    state.counters["cpu_of_one_core"] = (cpuSeconds() - cpu0) / wall;
    state.counters["redrawn"] = engine::Render::FrameStats().redrawn;
  }
}
BENCHMARK(BM_HeldSwipeTenSeconds)->Unit(benchmark::kSecond)->Iterations(1);

// A dialog's backdrop: a translucent fill of the whole 1080 x 1920 frame, through the engine and
// through SDL's own blended fill, on a software renderer of its own.
void BM_DimBackdrop(benchmark::State& state) {
  if (!Boot()) {
    state.SkipWithError("could not start");
    return;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  const SDL_Color dim{20, 15, 41, 153};
  const SDL_Rect all{0, 0, 1080, 1920};
  std::vector<double> ours, theirs;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine::Render::detail::BlendFill(surface, all, dim);
    auto t1 = Clock::now();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, dim.r, dim.g, dim.b, dim.a);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_RenderFlush(renderer);
    auto t2 = Clock::now();
    ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    theirs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  state.counters["engine_ms"] = Median(ours);
  state.counters["sdl_ms"] = Median(theirs);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DimBackdrop)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) std::sscanf(argv[i] + 7, "%dx%d", &g_width, &g_height);
    else if (std::strncmp(argv[i], "--shots=", 8) == 0) g_shots = argv[i] + 8;
    else if (std::strcmp(argv[i], "--windowed") == 0) g_windowed = true;
    else rest.push_back(argv[i]);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
