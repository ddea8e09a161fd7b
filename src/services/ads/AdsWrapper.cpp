/*
 * Puts ad calls behind the Enable and IsRemoveAd switches and passes what gets through to
 * AdsImpl::Instance. Awake publishes the wrapper as Instance, starts the advertising id lookup and
 * then sets up the implementation; ad calls test AdsImpl::Instance for themselves, so they are
 * harmless before that. Requests the switches let through are also noted in Requests, which the
 * script commands read and clear. The id takes its own path: a device callback stores it in
 * Preferences and compares it with WhiteList. The commands are registered during static
 * initialisation and look up Instance only when they run.
 */
#include "services/ads/AdsWrapper.h"

#include <algorithm>

#include "core/Redact.h"
#include "engine/Automation.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "sdk/Device.h"
#include "services/ads/ALAdsImpl.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

// Constant-initialised, so it already holds null when the static registration at the bottom of the
// file runs.
AdsWrapper* AdsWrapper::Instance = nullptr;

namespace {

// Accepts a JSON array or one bare string: "abc" is treated as ["abc"]. Items that are not strings
// are dropped, and a value of any other type gives an empty list.
std::vector<std::string> ReadAllowList() {
  std::vector<std::string> list;
  auto value = engine::Settings::Get("cash_allow_list");
  if (value.is_string()) value = nlohmann::json::array({value});
  if (!value.is_array()) return list;
  for (const auto& item : value)
    if (item.is_string()) list.push_back(item.get<std::string>());
  return list;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Settings are read once, here; the methods below consult the members, so a setting changed later
// has no effect on this object.
AdsWrapper::AdsWrapper(IAdsListener& listener, MediationFactory makeMediation)
    : IsRemoveAd(engine::Settings::GetBool("ads_remove_ad", false)),
      Enable(engine::Settings::GetBool("ads_enabled", true)),
      WhiteList(ReadAllowList()),
      m_Listener(listener),
      m_MakeMediation(std::move(makeMediation)) {}

void AdsWrapper::Awake() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
  Instance = this;
  // The result is ignored on purpose: the call is there to start the device request early, so that
  // a later caller can find the id stored.
  GetAdvertiserId();
  Init();
}

void AdsWrapper::OnDestroy() {
  // Another wrapper may have woken since and taken over Instance; destroying this one must not
  // unhook it.
  if (Instance == this) Instance = nullptr;
}

// Can be called again: the component lookup prevents a second ALAdsImpl, while the Init of the
// current implementation is called each time. The factory is passed without a move, so it stays
// usable here.
void AdsWrapper::Init() {
  if (Enable && !gameObject()->GetComponent<ALAdsImpl>()) gameObject()->AddComponent<ALAdsImpl>(m_Listener, m_MakeMediation);
  if (Enable && AdsImpl::Instance) AdsImpl::Instance->Init();
}

void AdsWrapper::NoteRequest(const std::string& format, const std::string& detail) {
  // Makes room before appending, so the size never passes the limit: with 256 entries stored, the
  // oldest goes and the new one brings the count back to 256.
  if (Requests.size() >= RequestLogLimit) Requests.erase(Requests.begin());
  Requests.push_back(format + ":" + detail);
}

bool AdsWrapper::ShowInter(const std::string& Placement, std::function<void()> closeHandler) {
  // Noted before readiness is checked, so the log shows what the game asked for even when no ad
  // could be shown.
  if (!IsRemoveAd && Enable) NoteRequest("interstitial", Placement);
  // closeHandler is moved only on the path that returns, so it is still intact for the fallback
  // below. There it runs inside this call, and the caller must be ready for that.
  if (!IsRemoveAd && Enable && AdsImpl::Instance && AdsImpl::Instance->IsInterstitialReady())
    return AdsImpl::Instance->ShowInterstitial(Placement, std::move(closeHandler));
  engine::Log::Info("AdsWrapper No Ads");
  if (closeHandler) closeHandler();
  return false;
}

void AdsWrapper::RequestInterstitial() {
  if (!IsRemoveAd && Enable && AdsImpl::Instance) AdsImpl::Instance->RequestInterstitial();
}

bool AdsWrapper::IsInterstitialAdReady() {
  return Enable && AdsImpl::Instance && AdsImpl::Instance->IsInterstitialReady();
}

// IsRemoveAd is not consulted, so rewarded videos stay available when the other formats are
// switched off. The request is noted even if no video is available.
void AdsWrapper::ShowVideo(std::function<void(bool)> rewardHandler, std::function<void()> closeHandler,
                           const std::string& placement) {
  if (Enable) NoteRequest("video", placement);
  if (Enable && AdsImpl::Instance && AdsImpl::Instance->IsRewardedAvailable())
    AdsImpl::Instance->ShowRewardedVideo(placement, std::move(rewardHandler), std::move(closeHandler));
}

bool AdsWrapper::IsRewardAdReady() { return Enable && AdsImpl::Instance && AdsImpl::Instance->IsRewardedAvailable(); }

void AdsWrapper::ShowBanner(bool show) {
  // Returns for show == false as well, so with IsRemoveAd set neither the log nor the
  // implementation sees the call; RemoveAds is the route that still takes a banner down.
  if (IsRemoveAd) return;
  engine::Log::Info("AdsWrapper ShowBanner {}", TrueFalse(show));
  if (Enable) NoteRequest("banner", show ? "on" : "off");
  if (Enable && AdsImpl::Instance) AdsImpl::Instance->ShowBanner(show);
}

void AdsWrapper::ShowMRec(bool show) {
  if (!IsRemoveAd && Enable) NoteRequest("mrec", show ? "on" : "off");
  if (!IsRemoveAd && Enable && AdsImpl::Instance) AdsImpl::Instance->ShowMRec(show);
}

bool AdsWrapper::IsMRecReady() { return Enable && AdsImpl::Instance && AdsImpl::Instance->IsMRecReady(); }

// Takes down the banner and the MRec only. IsRemoveAd is left as it was, so later requests are
// blocked only if the caller sets it too.
void AdsWrapper::RemoveAds() {
  engine::Log::Info("AdsWrapper RemoveAds");
  if (!Enable || !AdsImpl::Instance) return;
  AdsImpl::Instance->RemoveBanner();
  AdsImpl::Instance->RemoveMRec();
}

void AdsWrapper::OnConsentUpdate(bool state) {
  if (Enable && AdsImpl::Instance) AdsImpl::Instance->OnConsentUpdate(state);
}

// A stored id wins, and the device is then not asked again, in later runs either. Otherwise this
// call returns none even if the device answers at once; a later call finds the answer in
// Preferences.
std::optional<std::string> AdsWrapper::GetAdvertiserId() {
  if (engine::Preferences::HasKey(AD_ID)) return engine::Preferences::GetString(AD_ID);
  // One question to the device at a time; its answer serves every caller.
  if (!m_AdIdRequested) {
    // Set before the request goes out: if the callback ran immediately, setting it afterwards
    // would undo the reset in OnAdvertisingId and block further requests.
    m_AdIdRequested = true;
    // The answer may come after this wrapper is destroyed; the Ref then gives null and the
    // callback does nothing.
    engine::Ref<AdsWrapper> self(this);
    sdk::Device::RequestAdvertisingIdentifierAsync(
        [self](const std::string& id, bool tracking, const std::string& error) {
          if (auto* wrapper = self.Get()) wrapper->OnAdvertisingId(id, tracking, error);
        });
  }
  return std::nullopt;
}

// Ends the request begun in GetAdvertiserId. An error is only logged; what decides the outcome is
// whether the id is empty. Both ids pass through Redact::Id before they reach the log.
void AdsWrapper::OnAdvertisingId(const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
  m_AdIdRequested = false;
  engine::Log::Info("AdsWrapper advertisingId {} {} {}", Redact::Id(advertisingId), TrueFalse(trackingEnabled), error);
  // The fallback is stored under the same key, so a reader of AD_ID cannot tell which kind it got.
  // The list check below uses the advertising id itself, never the fallback.
  const std::string stored = advertisingId.empty() ? sdk::Device::DeviceUniqueIdentifier() : advertisingId;
  engine::Preferences::SetString(AD_ID, stored);
  engine::Log::Info("AdsWrapper deviceId {}", Redact::Id(stored));
  // An empty id never matches, even if the list carries an empty entry.
  if (!advertisingId.empty() && std::find(WhiteList.begin(), WhiteList.end(), advertisingId) != WhiteList.end())
    engine::Preferences::SetInt(GameDefine::ShowBalance, 1);
}

// These counters are static and need no wrapper in the scene; one that was never written reads as
// 0.
int AdsWrapper::ShowInterstitialAdNum() { return PlayerPrefsUtil::GetInt(GameDefine::ShowInterstitialAdNum, 0); }
void AdsWrapper::SetShowInterstitialAdNum(int value) { PlayerPrefsUtil::SetInt(GameDefine::ShowInterstitialAdNum, value); }
int AdsWrapper::ShowVideoAdNum() { return PlayerPrefsUtil::GetInt(GameDefine::ShowVideoAdNum, 0); }
void AdsWrapper::SetShowVideoAdNum(int value) { PlayerPrefsUtil::SetInt(GameDefine::ShowVideoAdNum, value); }

void AdsWrapper::RegisterAutomationCommands() {
  using engine::Automation::CommandResult;
  engine::Automation::RegisterCommand("ad", [](const std::vector<std::string>& args, const std::string&,
                                               bool firstCall) {
    // Keeps its value between calls because wait-ready is polled: the handler returns Pending and
    // is entered again. All wait-ready commands share it, and each restarts it on its first call.
    static double waitStarted = 0;
    AdsWrapper* ads = Instance;
    if (!ads) return CommandResult::Fail("ad: no AdsWrapper in this run");
    const std::string what = args.empty() ? "" : args[0];
    const std::string arg = args.size() > 1 ? args[1] : "";
    if (what == "interstitial") {
      // The result is not examined, so the command succeeds even when no ad was shown; "expect
      // ads" is the way to check the request.
      ads->ShowInter(arg.empty() ? "Level_Complete" : arg);
    } else if (what == "video") {
      ads->ShowVideo([](bool) { engine::Log::Info("script: ad reward earned"); }, nullptr,
                     arg.empty() ? "IAP_Store" : arg);
    } else if (what == "banner" || what == "mrec") {
      if (arg != "on" && arg != "off") return CommandResult::Fail("ad " + what + " needs on or off");
      if (what == "banner") ads->ShowBanner(arg == "on");
      else ads->ShowMRec(arg == "on");
    } else if (what == "wait-ready") {
      if (firstCall) waitStarted = engine::Time::unscaledTime();
      // A format outside these three counts as not ready, so the command stays pending until the
      // time limit and then fails.
      bool ready = arg == "interstitial" ? ads->IsInterstitialAdReady()
                   : arg == "video"      ? ads->IsRewardAdReady()
                   : arg == "mrec"       ? ads->IsMRecReady()
                                         : false;
      if (ready) return CommandResult::Ok();
      // The comparison is strict: at exactly 60 the command is still pending, just above it fails.
      if (engine::Time::unscaledTime() - waitStarted > 60) return CommandResult::Fail("ad " + arg + " never became ready");
      return CommandResult::Pending();
    } else {
      return CommandResult::Fail("ad needs interstitial, video, banner, mrec or wait-ready");
    }
    return CommandResult::Ok();
  });
  engine::Automation::RegisterCommand("clear-ads", [](const std::vector<std::string>&, const std::string&, bool) {
    if (Instance) Instance->Requests.clear();
    return CommandResult::Ok();
  });
  // The requests since the last clear-ads, exactly and in order.
  engine::Automation::RegisterCommand("expect ads", [](const std::vector<std::string>& args, const std::string&, bool) {
    if (!Instance) return CommandResult::Fail("expect ads: no AdsWrapper in this run");
    std::vector<std::string> expected = args;
    // "none" stands for an empty log only as the sole argument; beside other entries it is
    // compared literally. No arguments at all also means an empty log.
    if (expected.size() == 1 && expected[0] == "none") expected.clear();
    if (Instance->Requests == expected) return CommandResult::Ok();
    std::string seen;
    for (const std::string& r : Instance->Requests) seen += " " + r;
    return CommandResult::Fail("ads requested:" + (seen.empty() ? std::string(" none") : seen));
  });
}

namespace {
// Scripts are read before the first scene starts, so the command must exist before main runs.
[[maybe_unused]] const bool kAutomationCommandsRegistered = (AdsWrapper::RegisterAutomationCommands(), true);
}  // namespace
