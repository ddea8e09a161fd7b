// Preference writes on the real SQLite file, one bus raise to ten listeners, one RunSync on a
// serial queue.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/EventManager.h"
#include "core/TaskQueue.h"
#include "engine/Preferences.h"

namespace fs = std::filesystem;

namespace {

// A fresh store in its own temporary folder for the length of one benchmark.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "zq_bench_prefs_XXXXXX").string();
    if (mkdtemp(pattern.data())) m_dir = pattern;
    engine::Preferences::Open(m_dir / "prefs.sqlite");
  }
  // The store is closed before its folder goes, so the database file is not deleted while open.
  // The error code overload keeps a failed removal from throwing out of the destructor.
  ~TempStore() {
    engine::Preferences::Close();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

 private:
  fs::path m_dir;
};

void BM_PrefSetInt(benchmark::State& state) {
  TempStore store;
  int i = 0;
  // A new value each time, so no write repeats the one before.
  for (auto _ : state) engine::Preferences::SetInt("PlayerCoin", ++i);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefSetString(benchmark::State& state) {
  TempStore store;
  // About the size of a saved level record.
  std::string record(2048, 'x');
  int i = 0;
  for (auto _ : state) {
    // One letter changes before each write: the first turns index 0 to y and the 2048th index
    // 2047, so those 2048 records all differ.
    record[static_cast<size_t>(i++ % 2048)] = 'y';
    engine::Preferences::SetString("GameLevelHistory", record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefSetString)->Unit(benchmark::kMicrosecond);

void BM_PrefGetInt(benchmark::State& state) {
  TempStore store;
  // Stored first, so the reads find 200 and not the default 0.
  engine::Preferences::SetInt("PlayerCoin", 200);
  for (auto _ : state) benchmark::DoNotOptimize(engine::Preferences::GetInt("PlayerCoin", 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefGetInt)->Unit(benchmark::kMicrosecond);

struct Counter {
  int hits = 0;
  void OnEvent(EventInfo&) { ++hits; }
};

void BM_EventDispatchTenListeners(benchmark::State& state) {
  const auto owned = MakeSingleton<EventManager>();
  auto& bus = *owned;
  Counter counters[10];
  for (auto& c : counters) bus.RegisterEvent("BENCH_EVENT", EventDelegateCallback::Bind(&c, &Counter::OnEvent));
  for (auto _ : state) bus.TriggerEvent("BENCH_EVENT", 1);
  // Listeners are bound to the counters' addresses on this stack, so they are removed before the
  // counters go. Binding the same object and method again names the listener to remove.
  for (auto& c : counters) bus.RemoveEvent("BENCH_EVENT", EventDelegateCallback::Bind(&c, &Counter::OnEvent));
  benchmark::DoNotOptimize(counters[0].hits);
}
BENCHMARK(BM_EventDispatchTenListeners)->Unit(benchmark::kNanosecond);

void BM_RunSyncSerialQueue(benchmark::State& state) {
  auto queue = TaskQueue::CreateGlobalSerialQueue("bench.db");
  int n = 0;
  // The task only adds one, so nearly all the time measured is the queue's own.
  for (auto _ : state) queue->RunSync([&n] { ++n; });
  benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RunSyncSerialQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
