// Cost of a frame with each kind of desktop ad on screen, drawn by the software renderer at
// 1080 x 1920 over an empty scene. Full-screen ads should stay within the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "engine/App.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Ui.h"
#include "core/EventManager.h"
#include "services/ads/AdsWrapper.h"

namespace {


// Makes the ad wrapper in an empty scene, then runs 240 frames for its ads to load. Returns null
// if the engine does not start or if either full-screen ad is still not ready.
AdsWrapper* Boot() {
  if (!bench::StartHeadlessEngine("bench_ads")) return nullptr;
  engine::Settings::Override("ads_video_length_s", 1e9);  // the video keeps playing
  engine::Settings::Override("ads_refresh_s", 0);
  engine::Settings::Override("ads_close_delay_s", 0);
  engine::SceneManager::Register("Bench", [](engine::Scene&) {});
  engine::SceneManager::LoadSceneAsync("Bench");
  engine::App::Step();
  // The wrapper is built on this listener and outlives Boot, so the listener and the event manager
  // are static.
  static SilentAdsListener listener;
  static const auto events = MakeSingleton<EventManager>();
  auto* ads = engine::GameObject::Create("AdsWrapper")->AddComponent<AdsWrapper>(listener);
  for (int i = 0; i < 60 * 4; ++i) engine::App::Step();
  return ads->IsInterstitialAdReady() && ads->IsRewardAdReady() ? ads : nullptr;
}

// Boots on the first call and keeps the result, null included: after a failed start each benchmark
// skips instead of trying again.
AdsWrapper* Ads() {
  static AdsWrapper* ads = Boot();
  return ads;
}

void Frames(benchmark::State& state) {
  for (auto _ : state) engine::App::Step();
}

// The framework calls each benchmark more than once: wait for the next ad to load.
bool WaitUntil(bool (AdsWrapper::*ready)()) {
  // At most 600 frames, and none if the ad is ready already. Callers check Ads() for null first,
  // as it is dereferenced here.
  for (int i = 0; i < 60 * 10 && !(Ads()->*ready)(); ++i) engine::App::Step();
  return (Ads()->*ready)();
}

// Clicks the button found by its object name; the frames before give it time to appear, those
// after let the ad go away. With no such object only the ten frames run.
void Close(const char* button) {
  for (int i = 0; i < 5; ++i) engine::App::Step();
  if (auto* o = engine::GameObject::Find(button)) o->GetComponent<engine::Button>()->Click();
  for (int i = 0; i < 5; ++i) engine::App::Step();
}

void BM_FrameWithoutAds(benchmark::State& state) {
  if (!Ads()) return state.SkipWithError("ads did not load");
  Frames(state);
}

void BM_FrameWithBannerAndMRec(benchmark::State& state) {
  if (!Ads()) return state.SkipWithError("ads did not load");
  Ads()->ShowBanner(true);
  Ads()->ShowMRec(true);
  Frames(state);
  // Hidden again so that later benchmarks do not draw them too.
  Ads()->ShowBanner(false);
  Ads()->ShowMRec(false);
}

void BM_FrameWithInterstitial(benchmark::State& state) {
  if (!Ads() || !WaitUntil(&AdsWrapper::IsInterstitialAdReady)) return state.SkipWithError("no interstitial");
  Ads()->ShowInter("Level_Complete");
  for (int i = 0; i < 30; ++i) engine::App::Step();  // past the pop-in
  Frames(state);
  // Outside the timed loop; left open, the ad would still be up when the framework calls this
  // again.
  Close("AdCloseBtn");
}

void BM_FrameWithRewardedVideo(benchmark::State& state) {
  if (!Ads()) return state.SkipWithError("ads did not load");
  if (!WaitUntil(&AdsWrapper::IsRewardAdReady)) return state.SkipWithError("no video");
  Ads()->ShowVideo(nullptr, nullptr, "IAP_Store");
  Frames(state);
  Close("AdSkipBtn");
}

BENCHMARK(BM_FrameWithoutAds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithBannerAndMRec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithRewardedVideo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithInterstitial)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
