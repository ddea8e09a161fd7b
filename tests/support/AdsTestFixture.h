/*
 * Test code drives an ads facade made by CreateAds or CreateAdsOnFakeSdk and then reads what came
 * out of it in two records. Ad events from the bus and the facade's listener calls land in journal
 * in the order they happen, while calls into the scripted SDK land in FakeAdMediation::calls with
 * their game time. Time moves only when the test steps frames, and taps wait in a static queue
 * that an input hook empties one entry per frame. UseFakeSdk has to come before the facade is
 * created, because the factory is handed over at that moment.
 */
#pragma once
// Runs the engine headless on the virtual clock for ads tests: a fresh data folder and
// preference store per test, an empty scene, bus and seam calls written to one journal, and a
// scriptable mediation SDK for tests that drive the SDK's events by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "sdk/ads/AdMediation.h"
#include "services/ads/ALAdsImpl.h"
#include "services/ads/IAdsListener.h"
#include "services/ads/AdsWrapper.h"

// An SDK whose events the test raises itself. It records every call with the game time.
class FakeAdMediation : public sdk::AdMediation {
 public:
  struct Call {
    std::string name;
    double time;
  };
  std::vector<Call> calls;
  bool initialized = false;
  bool interstitialReady = false;
  bool rewardedReady = false;

  // The flag is set before the event is raised, so a handler that asks IsInitialized already gets
  // true. With no handler attached only the flag changes.
  void CompleteInit() {
    initialized = true;
    if (OnSdkInitializedEvent) OnSdkInitializedEvent();
  }
  // Matches the whole recorded string, so a show has to be asked for with its placement, as
  // "ShowInterstitial:" plus the name.
  size_t Count(const std::string& name) const {
    size_t n = 0;
    for (auto& c : calls) n += c.name == name;
    return n;
  }
  std::vector<double> Times(const std::string& name) const {
    std::vector<double> out;
    for (auto& c : calls)
      if (c.name == name) out.push_back(c.time);
    return out;
  }

  void SetVerboseLogging(bool) override { Record("SetVerboseLogging"); }
  void SetSdkKey(const std::string&) override { Record("SetSdkKey"); }
  // The callback is dropped. Start-up stays pending until the test calls CompleteInit, which
  // reports through OnSdkInitializedEvent instead.
  void InitializeSdk(std::function<void()>) override { Record("InitializeSdk"); }
  bool IsInitialized() const override { return initialized; }
  void SetHasUserConsent(bool consent) override { Record(consent ? "Consent:1" : "Consent:0"); }
  void LoadInterstitial(const std::string&) override { Record("LoadInterstitial"); }
  bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
  // Showing uses up the loaded ad, so the test must set interstitialReady again before another one
  // counts as ready. No open or close event follows by itself.
  void ShowInterstitial(const std::string&, const std::string& placement) override {
    interstitialReady = false;
    Record("ShowInterstitial:" + placement);
  }
  void LoadRewardedAd(const std::string&) override { Record("LoadRewardedAd"); }
  bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
  void ShowRewardedAd(const std::string&, const std::string& placement) override {
    rewardedReady = false;
    Record("ShowRewardedAd:" + placement);
  }
  void CreateBanner(const std::string&, sdk::AdViewPosition) override { Record("CreateBanner"); }
  void SetBannerBackgroundColor(const std::string&, engine::Color c) override {
    // Only black with zero alpha is recorded as clear; any other colour, even another fully
    // transparent one, is recorded as other.
    Record(c == engine::Color(0, 0, 0, 0) ? "BannerBackground:clear" : "BannerBackground:other");
  }
  void ShowBanner(const std::string&) override { Record("ShowBanner"); }
  void HideBanner(const std::string&) override { Record("HideBanner"); }
  void DestroyBanner(const std::string&) override { Record("DestroyBanner"); }
  void CreateMRec(const std::string&, sdk::AdViewPosition) override { Record("CreateMRec"); }
  void ShowMRec(const std::string&) override { Record("ShowMRec"); }
  void HideMRec(const std::string&) override { Record("HideMRec"); }
  void DestroyMRec(const std::string&) override { Record("DestroyMRec"); }

 private:
  void Record(const std::string& name) { calls.push_back({name, engine::Time::time()}); }
};

class AdsTestFixture : public ::testing::Test, public IAdsListener {
 protected:
  static constexpr const char* kAllowedId = "7d3c9b1e-4a6f-4e2d-9b8a-1c5e7f3a2d64";
  static constexpr const char* kDeviceId = "0a1b2c3d4e5f6a7b";

  // SetUp and TearDown both walk this one list, so an event added here is registered and removed
  // in step.
  static const std::vector<std::string>& AdEvents() {
    static const std::vector<std::string> names = {
        AdsWrapper::ADS_VIDEO_LOAD_READY,      AdsWrapper::ADS_INTERSTITAL_LOAD_READY,
        AdsWrapper::ADS_INTERSTITAL_LOAD_FAIL, AdsWrapper::ADS_INTERSTITAL_SHOW_FAIL,
        AdsWrapper::ADS_INTERSTITAL_OPEN,      AdsWrapper::ADS_INTERSTITAL_CLOSE,
        AdsWrapper::ADS_REWARD_OPEN,           AdsWrapper::ADS_REWARD_CLOSE,
        AdsWrapper::ADS_REWARD_SHOW_FAIL};
    return names;
  }

  void SetUp() override {
    // The engine starts once per process, in the first test's SetUp. The result is kept, so after
    // a failed start every later test stops at the assertion below instead of trying again.
    static const bool appReady = [] {
      engine::App::Options options;
      options.headless = true;
      options.width = 270;  // a quarter of the reference screen keeps software drawing cheap
      options.height = 480;
      std::string error;
      const bool ok = engine::App::Init(options, error);
      if (!ok) ADD_FAILURE() << "App::Init: " << error;
      // Input is fed inside the frame, after the frame has cleared last frame's edges.
      engine::App::AddInputHook([] {
        // One entry is taken per frame, so a press and its release reach the engine in different
        // frames. The hook outlives each fixture, which is why it reads a static queue and
        // captures nothing.
        if (PendingPointer().empty()) return;
        auto [down, world] = PendingPointer().front();
        PendingPointer().erase(PendingPointer().begin());
        if (down) engine::Input::InjectPointerDown(world);
        else engine::Input::InjectPointerUp(world);
      });
      std::atexit([] { engine::App::Shutdown(); });
      return ok;
    }();
    ASSERT_TRUE(appReady);

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running side by side out of each other's folders, and
    // the suite and test names separate tests within one process.
    std::string folder = "zq-ads-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    // A slash would otherwise make nested folders: suite "All/Ads" with test "Shows/0" ends in
    // "All_Ads-Shows_0".
    std::replace(folder.begin(), folder.end(), '/', '_');  // parameterised test names
    dataDir_ = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dataDir_);
    engine::Paths::SetDataDir(dataDir_);
    ASSERT_TRUE(engine::Preferences::Open(dataDir_ / "prefs.sqlite"));

    engine::Settings::Reload();
    // This id differs from kAllowedId, the single entry put on cash_allow_list below, so a test
    // starts with an advertising id that is not on the list.
    engine::Settings::Override("advertising_id", "11111111-2222-4333-8444-555555555555");
    engine::Settings::Override("device_id", kDeviceId);
    engine::Settings::Override("cash_allow_list", nlohmann::json::array({kAllowedId}));
    engine::MainThreadQueue::Clear();
    engine::Time::Reset();
    // A fixed seed gives each test the same random sequence, whatever ran before it.
    engine::Random::Seed(7);

    // The bus has to exist before the registrations at the end of SetUp, which reach it through
    // Instance().
    events_ = MakeSingleton<EventManager>();
    engine::SceneManager::Register("AdsTest", [](engine::Scene&) {});
    engine::SceneManager::LoadSceneAsync("AdsTest");
    // The load is asynchronous; this frame lets it finish, since CreateAds needs an active scene
    // to attach to.
    engine::App::Step();

    for (const auto& name : AdEvents())
      EventManager::Instance().RegisterEvent(
          name, EventDelegateCallback::Bind(this, name, [this, name](EventInfo&) { journal.push_back(name); }));
  }

  // What the facade reports of an ad's life goes to the journal.
  void SetAdShow(bool v) override { journal.push_back(v ? "adShow:true" : "adShow:false"); }
  void SendAnalytics(const std::string& e) override { journal.push_back("analytics:" + e); }
  void AttributionAdClick() override { journal.push_back("attribution:click"); }
  void AttributionAdView() override { journal.push_back("attribution:view"); }

  void TearDown() override {
    for (const auto& name : AdEvents())
      EventManager::Instance().RemoveEvent(name, EventDelegateCallback::Bind(this, name, [](EventInfo&) {}));
    // Scene objects go while the event bus and preferences are still there, so their teardown can
    // still use both.
    engine::SceneManager::Shutdown();
    engine::MainThreadQueue::Clear();
    engine::Input::Reset();
    PendingPointer().clear();
    makeMediation_ = nullptr;
    events_.reset();
    engine::Preferences::Close();
    engine::Settings::Reload();
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be deleted does not fail the
    // test.
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Replaces the SDK by a scripted one for the ads made after this call.
  void UseFakeSdk() {
    makeMediation_ = [this] {
      auto fake = std::make_unique<FakeAdMediation>();
      // The facade's side owns the fake; fake_ only borrows it. It stays null until the factory
      // runs and is valid only while that owner lives.
      fake_ = fake.get();
      return fake;
    };
  }

  // The facade as the start-up scene places it.
  AdsWrapper* CreateAds() {
    auto* object = engine::GameObject::Create("AdsWrapper", engine::SceneManager::ActiveScene()->root());
    return object->AddComponent<AdsWrapper>(*this, makeMediation_);
  }

  // The fake SDK initialised, with the load requests of start-up already made.
  AdsWrapper* CreateAdsOnFakeSdk() {
    UseFakeSdk();
    AdsWrapper* ads = CreateAds();
    // The factory must have run by the end of this frame, because fake_ is dereferenced next.
    Frames(1);
    fake_->CompleteInit();
    return ads;
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::App::Step();
  }
  // Sixty frames make a second, rounded to the nearest frame: 0.25 gives 15 frames, 0.01 gives 0.6
  // and so 1, and 0.005 gives none.
  static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }
  // Steps until `done` holds; false when `maxSeconds` of game time pass first.
  static bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The limit is cut down to whole frames: 0.5 allows 30 steps. The condition is tested before
    // each step and once more after the last, so even a limit of zero tests it once.
    const int frames = static_cast<int>(maxSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      engine::App::Step();
    }
    return done();
  }

  // A press and release on the middle of the named active object.
  static bool Tap(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    // A missing object is reported before any input is queued or a frame stepped.
    if (!o) return false;
    const engine::Vector2 w = o->LocalToWorld().Apply(o->LocalRect().Center());
    TapAt(w);
    return true;
  }
  static void TapAt(engine::Vector2 world) {
    PendingPointer().push_back({true, world});
    PendingPointer().push_back({false, world});
    // Two frames match the two queued entries. Entries still waiting from earlier would be taken
    // first and push the release past this call.
    Frames(2);
  }
  static std::vector<std::pair<bool, engine::Vector2>>& PendingPointer() {
    static std::vector<std::pair<bool, engine::Vector2>> pending;
    return pending;
  }

  size_t JournalCount(const std::string& entry) const {
    size_t n = 0;
    for (auto& e : journal) n += e == entry;
    return n;
  }

  std::vector<std::string> journal;
  FakeAdMediation* fake_ = nullptr;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<EventManager> events_;
  AdsWrapper::MediationFactory makeMediation_;
};
