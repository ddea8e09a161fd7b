// Main-thread cost of one analytics report with all five back ends on (goal: under 50 us).
// The desktop services only queue their lines; the writer thread does the disk work.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/App.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "core/EventManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/FirebasePlatform.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"

namespace {

// Starts the engine, an empty scene, the managers and the analytics manager on the first call;
// later calls return the same one. Each benchmark calls it before its loop, so start-up is not
// timed.
AnalyticsManager& ReadyManager() {
  static AnalyticsManager* manager = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_bench_analytics_XXXXXX").string();
    // mkdtemp writes the real name over the Xs in the string's own buffer, so afterwards pattern
    // is the folder's path. If it fails, the data directory is left as it was.
    if (mkdtemp(pattern.data())) engine::Paths::SetDataDir(pattern);
    engine::Settings::Override("remote_config_url", "");
    engine::App::Options options;
    options.headless = true;
    std::string error;
    engine::App::Init(options, error);
    engine::World::SetActiveScene(std::make_unique<engine::Scene>("Bench"));
    // The managers the analytics back ends reach, alive for the whole run.
    static const auto events = MakeSingleton<EventManager>();
    static const auto remoteConfig = MakeSingleton<FirebaseRemoteConfig>();
    auto* m = AnalyticsManager::Make();
    for (int i = 0; i < 3; ++i) engine::App::Step();  // Facebook and Firebase become ready
    return m;
  }();
  return *manager;
}

// Called after the timed loop, so waiting for the queued lines to be written is not part of the
// result. A firebase_ready of 0 warns that Firebase was not initialised, so the times do not stand
// for all five back ends.
void Finish(benchmark::State& state) {
  sdk::FlushAnalyticsFiles();
  state.counters["firebase_ready"] =
      ReadyManager().gameObject()->GetComponent<FirebasePlatform>()->isInit ? 1 : 0;
}

void BM_SendEvent(benchmark::State& state) {
  auto& manager = ReadyManager();
  for (auto _ : state) manager.SendEvent(AnalyticsEvents::Click_Home_Setting);
  Finish(state);
}
BENCHMARK(BM_SendEvent)->Unit(benchmark::kMicrosecond);

void BM_SendEventParam(benchmark::State& state) {
  auto& manager = ReadyManager();
  for (auto _ : state) manager.SendEvent(AnalyticsEvents::Play_Game_Level, "128");
  Finish(state);
}
BENCHMARK(BM_SendEventParam)->Unit(benchmark::kMicrosecond);

void BM_SendEventDictionary(benchmark::State& state) {
  auto& manager = ReadyManager();
  // Built once before the loop, so the time covers sending the dictionary and not making it.
  const AnalyticsDictionary reward{{"RewardType", "Coin"}, {"Count", 50}, {"Source", "DailyReward"}};
  for (auto _ : state) manager.SendEvent(AnalyticsEvents::Click_DailyReward_Collect, reward);
  Finish(state);
}
BENCHMARK(BM_SendEventDictionary)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
