// The panels of words over the play screen, one frame each (update and software render at
// 1080 x 1920): the dictionary at rest and while its carousel steps, and the extra-word list
// with 500 words while it scrolls (with the number of row objects it keeps alive).
// Goal: a frame within a quarter of the 16.7 ms budget.
#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "core/GameManager.h"
#include "engine/App.h"
#include "engine/Scene.h"
#include "puzzle/BonusZadaPanel.h"
#include "puzzle/DictionaryPanel.h"
#include "puzzle/GameScene.h"
#include "screens/UIManager.h"
#include "screens/UIPath.h"
#include "storage/PlayerDataModule.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

bool BootToPlay() {
  if (!bench::BootToHome("bench_words")) return false;
  if (!GameManager::Instance) return false;
  GameManager::Instance->DirectToGame();
  for (int i = 0; i < 60 * 10 && !(GameScene::Instance && GameScene::Instance->CurState == GameState::Start); ++i)
    engine::App::Step();
  for (int i = 0; i < 60; ++i) engine::App::Step();
  return GameScene::Instance && GameScene::Instance->CurState == GameState::Start;
}

bool Ready() {
  static const bool ready = BootToPlay();
  return ready;
}

void OpenOnly(const char* path, const UIParams& params) {
  UIManager::Instance().CloseAllUI();
  for (int i = 0; i < 5; ++i) engine::App::Step();
  UIManager::Instance().ShowUI(path, params);
  for (int i = 0; i < 60; ++i) engine::App::Step();  // past the opening animation
}

template <class Body>
void TimeFrames(benchmark::State& state, Body body) {
  double total = 0;
  long frame = 0;
  for (auto _ : state) {
    body(frame++);
    const auto start = std::chrono::steady_clock::now();
    engine::App::Step();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double perFrame = total / static_cast<double>(state.iterations());
  state.counters["frame_ms"] = perFrame;
  state.counters["of_budget"] = perFrame / kBudgetMs;
}

// The play screen alone, for comparison.
void BM_PlayScreenOnly(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("could not reach the play screen");
  UIManager::Instance().CloseAllUI();
  for (int i = 0; i < 5; ++i) engine::App::Step();
  TimeFrames(state, [](long) {});
}
BENCHMARK(BM_PlayScreenOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

const std::vector<std::string> kAnswers = {"FIG", "DATE", "KIWI"};

void BM_DictionaryAtRest(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("could not reach the play screen");
  OpenOnly(UIPath::DictionaryPanel, {std::any(kAnswers), std::any(std::string("DATE"))});
  TimeFrames(state, [](long) {});
}
BENCHMARK(BM_DictionaryAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// An arrow step every 15 frames: the pages are recycled and the strip glides for 12 of them.
void BM_DictionaryStepping(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("could not reach the play screen");
  OpenOnly(UIPath::DictionaryPanel, {std::any(kAnswers)});
  auto* panel = dynamic_cast<DictionaryPanel*>(UIManager::Instance().GetUI(UIPath::DictionaryPanel));
  if (!panel) return state.SkipWithError("no dictionary");
  TimeFrames(state, [panel](long frame) {
    if (frame % 15 == 0) panel->OnClickRightBtn();
  });
}
BENCHMARK(BM_DictionaryStepping)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Scrolling 500 words, most of a row a frame, down and back.
void BM_ExtraListScrolling500(benchmark::State& state) {
  if (!Ready()) return state.SkipWithError("could not reach the play screen");
  std::vector<std::string> words;
  for (int i = 0; i < 500; ++i) words.push_back("WORD" + std::to_string(i));
  OpenOnly(UIPath::ExtraZadaPanel, {std::any(words)});
  auto* panel = dynamic_cast<BonusZadaPanel*>(UIManager::Instance().GetUI(UIPath::ExtraZadaPanel));
  if (!panel) return state.SkipWithError("no list");
  LoopScrollRect* list = panel->m_Parent;
  engine::GameObject* content = list->ScrollRect->content;
  const float end = content->rect().sizeDelta.y - list->gameObject()->Size().y;
  float direction = 1;
  int mostRows = 0;
  TimeFrames(state, [&](long) {
    float y = content->rect().anchoredPosition.y + direction * list->LineHeight() * 0.9f;
    if (y >= end || y <= 0) direction = -direction;
    content->rect().anchoredPosition.y = std::clamp(y, 0.0f, end);
    mostRows = std::max(mostRows, list->RowCount());
  });
  state.counters["rows_alive_max"] = mostRows;
  state.counters["rows_visible"] = std::ceil(list->gameObject()->Size().y / list->LineHeight());
}
BENCHMARK(BM_ExtraListScrolling500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
