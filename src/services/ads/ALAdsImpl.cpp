/*
 * Runs interstitial, rewarded, banner and MRec ads through one mediation SDK object. Awake creates
 * the SDK, Init starts it, and its initialized event attaches the handlers of each format and
 * starts the first loads; until then requests and shows do nothing. Interstitials and rewarded
 * videos then follow a cycle: load, show, close, load again, with failed loads retried after a
 * growing delay. The SDK's events drive everything after a show, including the callers' stored
 * callbacks, bus events, counters and listener calls.
 */
#include "services/ads/ALAdsImpl.h"

#include <algorithm>
#include <limits>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/ads/AdsWrapper.h"

namespace {

void Raise(const char* eventName) { EventManager::Instance().TriggerEvent(eventName); }

// Callbacks run from a copy: a callback may show the next ad and replace the stored one.
template <typename F, typename... Args>
void InvokeCopy(const F& callback, Args... args) {
  // Replacing a std::function while it runs would destroy the closure being executed; the copy
  // keeps it alive until it returns.
  F copy = callback;
  if (copy) copy(args...);
}

void CountUp(int32_t& attempt) {
  // Stops at the maximum, because signed overflow is undefined.
  if (attempt < std::numeric_limits<int32_t>::max()) ++attempt;
}

}  // namespace

// The listener is held by reference and must outlive this object. Settings are read once here, so
// later changes to the unit ids or the key have no effect on it.
ALAdsImpl::ALAdsImpl(IAdsListener& listener, AdsWrapper::MediationFactory makeMediation)
    : interstitialAdUnitId(engine::Settings::GetString("ads_interstitial_unit")),
      rewardedAdUnitId(engine::Settings::GetString("ads_rewarded_unit")),
      bannerAdUnitId(engine::Settings::GetString("ads_banner_unit")),
      mrecAdUnitId(engine::Settings::GetString("ads_mrec_unit")),
      m_Listener(listener),
      m_MakeMediation(std::move(makeMediation)),
      m_SdkKey(engine::Settings::GetString("ads_sdk_key")) {}

ALAdsImpl::~ALAdsImpl() {
  // Clears the pointer only if it still points here, so a newer implementation that has already
  // woken stays registered.
  if (Instance == this) Instance = nullptr;
}

void ALAdsImpl::Awake() {
  Instance = this;
  m_Sdk = m_MakeMediation ? m_MakeMediation() : sdk::CreateAdMediation();
}

void ALAdsImpl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool ALAdsImpl::IsSdkInitialized() const { return m_Sdk && m_Sdk->IsInitialized(); }

// The clamp keeps the shift within 0 to 6 however long failures go on: attempt 3 gives 1 << 3 = 8
// seconds, attempt 10 is clamped to 6 and gives 64.
double ALAdsImpl::RetryDelay(int32_t attempt) { return static_cast<double>(1 << std::clamp(attempt, 0, 6)); }

void ALAdsImpl::Init() {
  if (!m_Sdk) return;
  m_Sdk->SetVerboseLogging(true);
  // Set before InitializeSdk so that the event is not missed, even if it fires during that call.
  m_Sdk->OnSdkInitializedEvent = [this] { OnSdkInitialized(); };
  m_Sdk->SetSdkKey(m_SdkKey);
  m_Sdk->InitializeSdk();
}

void ALAdsImpl::OnSdkInitialized() {
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
}

void ALAdsImpl::InitializeInterstitialAds() {
  auto& e = m_Sdk->Interstitial;
  e.OnAdLoadedEvent = [this](const std::string& id) { OnInterstitialLoadedEvent(id); };
  e.OnAdLoadFailedEvent = [this](const std::string& id, int code) { OnInterstitialFailedEvent(id, code); };
  e.OnAdDisplayFailedEvent = [this](const std::string& id, int code) { InterstitialFailedToDisplayEvent(id, code); };
  e.OnAdHiddenEvent = [this](const std::string& id) { OnInterstitialDismissedEvent(id); };
  e.OnAdClickedEvent = [this](const std::string& id) { OnInterstitialClickedEvent(id); };
  e.OnAdDisplayedEvent = [this](const std::string& id) { OnInterstitialDisplayedEvent(id); };
  // The first load comes after the handlers are attached, so its result reaches them.
  RequestInterstitial();
}

void ALAdsImpl::InitializeRewardedAds() {
  auto& e = m_Sdk->Rewarded;
  e.OnAdLoadedEvent = [this](const std::string& id) { OnRewardedAdLoadedEvent(id); };
  e.OnAdLoadFailedEvent = [this](const std::string& id, int code) { OnRewardedAdFailedEvent(id, code); };
  e.OnAdDisplayFailedEvent = [this](const std::string& id, int code) { OnRewardedAdFailedToDisplayEvent(id, code); };
  e.OnAdDisplayedEvent = [this](const std::string& id) { OnRewardedAdDisplayedEvent(id); };
  e.OnAdClickedEvent = [this](const std::string& id) { OnRewardedAdClickedEvent(id); };
  e.OnAdHiddenEvent = [this](const std::string& id) { OnRewardedAdDismissedEvent(id); };
  e.OnAdReceivedRewardEvent = [this](const std::string& id) { OnRewardedAdReceivedRewardEvent(id); };
  RequestRewardedVideo();
}

void ALAdsImpl::InitializeBannerAds() {
  auto& e = m_Sdk->Banner;
  e.OnAdClickedEvent = [](const std::string&) { engine::Log::Info("ALAdsImpl OnBannerAdClickedEvent"); };
  e.OnAdLoadedEvent = [](const std::string&) { engine::Log::Info("ALAdsImpl OnBannerAdLoadedEvent"); };
  e.OnAdLoadFailedEvent = [](const std::string&, int code) {
    engine::Log::Info("ALAdsImpl OnBannerAdLoadFailedEvent : {}", code);
  };
  m_Sdk->CreateBanner(bannerAdUnitId, sdk::AdViewPosition::BottomCenter);
  // All four components are zero, alpha included, so the banner's background is transparent.
  m_Sdk->SetBannerBackgroundColor(bannerAdUnitId, engine::Color(0, 0, 0, 0));
}

void ALAdsImpl::InitializeMRecAds() {
  auto& e = m_Sdk->MRec;
  e.OnAdClickedEvent = [](const std::string&) { engine::Log::Info("ALAdsImpl OnMRecAdClickedEvent"); };
  e.OnAdLoadedEvent = [this](const std::string&) {
    engine::Log::Info("ALAdsImpl OnMRecAdLoadedEvent");
    // IsMRecReady answers from this flag, not from the SDK: a load sets it, and a failed load or
    // ShowMRec(true) clears it.
    isMRecReady = true;
  };
  e.OnAdLoadFailedEvent = [this](const std::string&, int code) {
    engine::Log::Info("ALAdsImpl OnMRecAdLoadFailedEvent {}", code);
    isMRecReady = false;
  };
  e.OnAdCollapsedEvent = [](const std::string&) { engine::Log::Info("ALAdsImpl OnMRecAdCollapsedEvent"); };
  e.OnAdExpandedEvent = [](const std::string&) { engine::Log::Info("ALAdsImpl OnMRecAdExpandedEvent"); };
  m_Sdk->CreateMRec(mrecAdUnitId, sdk::AdViewPosition::Centered);
}

void ALAdsImpl::OnConsentUpdate(bool status) {
  // Needs only the SDK object, not a finished initialization, so consent can be passed on between
  // Awake and Init.
  if (m_Sdk) m_Sdk->SetHasUserConsent(status);
}

// ---- interstitials ----

void ALAdsImpl::RequestInterstitial() {
  if (!IsSdkInitialized()) return;
  // An ad that is already loaded is kept, which lets callers and retries ask again freely.
  if (m_Sdk->IsInterstitialReady(interstitialAdUnitId)) {
    engine::Log::Info("ALAdsImpl Interstitial ready");
    return;
  }
  engine::Log::Info("ALAdsImpl RequestInterstitial");
  m_Sdk->LoadInterstitial(interstitialAdUnitId);
}

bool ALAdsImpl::IsInterstitialReady() { return IsSdkInitialized() && m_Sdk->IsInterstitialReady(interstitialAdUnitId); }

bool ALAdsImpl::ShowInterstitial(const std::string& Placement, std::function<void()> closeHandler) {
  if (!IsSdkInitialized()) return false;
  if (m_Sdk->IsInterstitialReady(interstitialAdUnitId)) {
    engine::Log::Info("ALAdsImpl ShowInterstitial");
    // The flag and the close handler are in place before the SDK is told to show, so events fired
    // during that call find them set. InterstitialFailedToDisplayEvent takes the flag back.
    m_Listener.SetAdShow(true);
    InterstitialAdDismissCallback = std::move(closeHandler);
    m_Sdk->ShowInterstitial(interstitialAdUnitId, Placement);
    return true;
  }
  engine::Log::Info("ALAdsImpl Interstital not ready");
  // With no ad to wait for, the handler runs at once, so the caller's flow continues although the
  // result is false.
  if (closeHandler) closeHandler();
  return false;
}

void ALAdsImpl::OnInterstitialLoadedEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnInterstitialLoadedEvent");
  // The next failure starts again from the shortest delay.
  interstitialRetryAttempt = 0;
  Raise(AdsWrapper::ADS_INTERSTITAL_LOAD_READY);
}

void ALAdsImpl::OnInterstitialFailedEvent(const std::string&, int errorCode) {
  engine::Log::Info("ALAdsImpl OnInterstitialFailedEvent : {}", errorCode);
  // Counting comes before the delay is computed, so the first failure waits RetryDelay(1) = 2
  // seconds, the second 4.
  CountUp(interstitialRetryAttempt);
  StartCoroutine(RetryInterstitial(RetryDelay(interstitialRetryAttempt)));
  Raise(AdsWrapper::ADS_INTERSTITAL_LOAD_FAIL);
}

void ALAdsImpl::InterstitialFailedToDisplayEvent(const std::string&, int errorCode) {
  engine::Log::Info("ALAdsImpl InterstitialFailedToDisplayEvent : {}", errorCode);
  m_Listener.SetAdShow(false);
  Raise(AdsWrapper::ADS_INTERSTITAL_SHOW_FAIL);
  RequestInterstitial();
}

void ALAdsImpl::OnInterstitialDisplayedEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnInterstitialDisplayedEvent");
  Raise(AdsWrapper::ADS_INTERSTITAL_OPEN);
  // Counted when the ad is displayed, not when it is requested, so a show that the SDK refuses
  // adds nothing.
  AdsWrapper::SetShowInterstitialAdNum(AdsWrapper::ShowInterstitialAdNum() + 1);
}

void ALAdsImpl::OnInterstitialClickedEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnInterstitialClickedEvent");
  m_Listener.SendAnalytics("AdClick");
  m_Listener.AttributionAdClick();
}

void ALAdsImpl::OnInterstitialDismissedEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnInterstitialDismissedEvent");
  // The callback of the ad that closed, even if another ad is shown within the second.
  StartCoroutine(InvokeDismissLater(InterstitialAdDismissCallback));
  Raise(AdsWrapper::ADS_INTERSTITAL_CLOSE);
  RequestInterstitial();
  m_Listener.AttributionAdView();
  m_Listener.SendAnalytics("AdView");
}

// The callback is taken by value because the coroutine frame must own it during the wait; a
// reference would follow the member, which another ShowInterstitial may overwrite.
engine::Routine ALAdsImpl::InvokeDismissLater(std::function<void()> callback) {
  co_await engine::Wait(1.0);
  if (callback) callback();
}

engine::Routine ALAdsImpl::RetryInterstitial(double delay) {
  co_await engine::Wait(delay);
  // Goes through the usual readiness check, so nothing is loaded if an ad arrived during the wait.
  // If this load fails too, its failure event schedules the next retry.
  RequestInterstitial();
}

// ---- rewarded videos ----

void ALAdsImpl::RequestRewardedVideo() {
  if (!IsSdkInitialized()) return;
  if (m_Sdk->IsRewardedAdReady(rewardedAdUnitId)) {
    engine::Log::Info("ALAdsImpl rewarded video ready");
    return;
  }
  engine::Log::Info("ALAdsImpl RequestRewardedVideo");
  m_Sdk->LoadRewardedAd(rewardedAdUnitId);
}

bool ALAdsImpl::IsRewardedAvailable() { return IsSdkInitialized() && m_Sdk->IsRewardedAdReady(rewardedAdUnitId); }

void ALAdsImpl::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> rewardCallback,
                                  std::function<void()> closeCallback) {
  if (!IsSdkInitialized()) return;
  // Checked before anything is stored, so a refused call leaves the callbacks of an earlier ad in
  // place.
  if (!m_Sdk->IsRewardedAdReady(rewardedAdUnitId)) {
    engine::Log::Info("ALAdsImpl ShowRewardedVideo not available ");
    return;
  }
  engine::Log::Info("ALAdsImpl ShowRewardedVideo");
  m_Listener.SetAdShow(true);
  adRewardCallback = std::move(rewardCallback);
  adCloseCallback = std::move(closeCallback);
  m_Sdk->ShowRewardedAd(rewardedAdUnitId, placement);
}

void ALAdsImpl::OnRewardedAdLoadedEvent(const std::string&) {
  rewardedRetryAttempt = 0;
  Raise(AdsWrapper::ADS_VIDEO_LOAD_READY);
  engine::Log::Info("ALAdsImpl OnRewardedAdLoadedEvent");
}

void ALAdsImpl::OnRewardedAdFailedEvent(const std::string&, int errorCode) {
  // Rewarded videos keep their own counter, so their delays do not grow with interstitial
  // failures.
  CountUp(rewardedRetryAttempt);
  StartCoroutine(RetryRewardedVideo(RetryDelay(rewardedRetryAttempt)));
  engine::Log::Info("ALAdsImpl OnRewardedAdFailedEvent : {}", errorCode);
}

void ALAdsImpl::OnRewardedAdFailedToDisplayEvent(const std::string&, int errorCode) {
  RequestRewardedVideo();
  engine::Log::Info("ALAdsImpl OnRewardedAdFailedToDisplayEvent : {}", errorCode);
  Raise(AdsWrapper::ADS_REWARD_SHOW_FAIL);
  m_Listener.SetAdShow(false);
}

void ALAdsImpl::OnRewardedAdDisplayedEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnRewardedAdDisplayedEvent");
  Raise(AdsWrapper::ADS_REWARD_OPEN);
  AdsWrapper::SetShowVideoAdNum(AdsWrapper::ShowVideoAdNum() + 1);
}

void ALAdsImpl::OnRewardedAdClickedEvent(const std::string&) {
  m_Listener.AttributionAdClick();
  m_Listener.SendAnalytics("AdClick");
}

void ALAdsImpl::OnRewardedAdDismissedEvent(const std::string&) {
  RequestRewardedVideo();
  engine::Log::Info("ALAdsImpl OnRewardedAdDismissedEvent");
  m_Listener.AttributionAdView();
  m_Listener.SendAnalytics("AdView");
  Raise(AdsWrapper::ADS_REWARD_CLOSE);
  // Runs straight away and last, unlike the interstitial's handler, which waits a second; the next
  // load has already been requested.
  InvokeCopy(adCloseCallback);
}

void ALAdsImpl::OnRewardedAdReceivedRewardEvent(const std::string&) {
  engine::Log::Info("ALAdsImpl OnRewardedAdReceivedRewardEvent");
  // The argument is fixed: closing the ad without earning the reward runs adCloseCallback alone,
  // and this class passes no false.
  InvokeCopy(adRewardCallback, true);
}

engine::Routine ALAdsImpl::RetryRewardedVideo(double delay) {
  co_await engine::Wait(delay);
  RequestRewardedVideo();
}

// ---- banner and MRec ----

void ALAdsImpl::ShowBanner(bool show) {
  if (!IsSdkInitialized()) return;
  if (show) m_Sdk->ShowBanner(bannerAdUnitId);
  else m_Sdk->HideBanner(bannerAdUnitId);
}

// Hiding keeps the banner for a later ShowBanner(true), while this destroys it; CreateBanner is
// called only from InitializeBannerAds.
void ALAdsImpl::RemoveBanner() {
  if (IsSdkInitialized()) m_Sdk->DestroyBanner(bannerAdUnitId);
}

void ALAdsImpl::ShowMRec(bool show) {
  if (!IsSdkInitialized()) return;
  engine::Log::Info("ALAdsImpl ShowMRec {}", show ? "True" : "False");
  if (show) {
    // Showing uses up the loaded ad, so IsMRecReady stays false until the next loaded event.
    // Hiding leaves the flag alone.
    isMRecReady = false;
    m_Sdk->ShowMRec(mrecAdUnitId);
  } else {
    m_Sdk->HideMRec(mrecAdUnitId);
  }
}

void ALAdsImpl::RemoveMRec() {
  if (IsSdkInitialized()) m_Sdk->DestroyMRec(mrecAdUnitId);
}

bool ALAdsImpl::IsMRecReady() { return IsSdkInitialized() && isMRecReady; }
