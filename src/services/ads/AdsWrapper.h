#pragma once
// The one way into advertising. Game code reaches it through Instance; it applies the two
// switches and forwards to the mediation implementation, and it stores the advertising id.
// Placed in the start-up scene and kept for the whole run.
//
// Settings: "ads_enabled" (Enable, true), "ads_remove_ad" (IsRemoveAd, false),
// "cash_allow_list" (WhiteList: a JSON array of advertising ids).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AdEventNames.h"
#include "engine/Object.h"
#include "sdk/ads/AdMediation.h"
#include "services/ads/IAdsListener.h"

class AdsWrapper : public engine::Component {
 public:
  bool IsRemoveAd = false;
  static AdsWrapper* Instance;

  static constexpr const char* ADS_VIDEO_LOAD_READY = AdsWrapperEvents::ADS_VIDEO_LOAD_READY;
  static constexpr const char* ADS_INTERSTITAL_LOAD_READY = AdsWrapperEvents::ADS_INTERSTITAL_LOAD_READY;
  static constexpr const char* ADS_INTERSTITAL_LOAD_FAIL = AdsWrapperEvents::ADS_INTERSTITAL_LOAD_FAIL;
  static constexpr const char* ADS_INTERSTITAL_SHOW_FAIL = AdsWrapperEvents::ADS_INTERSTITAL_SHOW_FAIL;
  static constexpr const char* ADS_INTERSTITAL_OPEN = AdsWrapperEvents::ADS_INTERSTITAL_OPEN;
  static constexpr const char* ADS_INTERSTITAL_CLOSE = AdsWrapperEvents::ADS_INTERSTITAL_CLOSE;
  static constexpr const char* ADS_REWARD_OPEN = AdsWrapperEvents::ADS_REWARD_OPEN;
  static constexpr const char* ADS_REWARD_CLOSE = AdsWrapperEvents::ADS_REWARD_CLOSE;
  static constexpr const char* ADS_REWARD_SHOW_FAIL = AdsWrapperEvents::ADS_REWARD_SHOW_FAIL;

  static constexpr const char* AD_ID = "AD_ID";

  bool Enable = true;
  std::vector<std::string> WhiteList;
  // What the game asked for and the two switches let through, oldest first, as "format:detail"
  // ("interstitial:Level_Complete", "banner:on", "mrec:off", "video:IAP_Store"); the newest
  // RequestLogLimit are kept (automation reads them).
  std::vector<std::string> Requests;
  static constexpr size_t RequestLogLimit = 256;

  // Builds the mediation SDK; empty means this build's own mediation.
  using MediationFactory = std::function<std::unique_ptr<sdk::AdMediation>()>;

  // `listener` hears of every ad shown, clicked and closed; it must outlive the facade.
  explicit AdsWrapper(IAdsListener& listener, MediationFactory makeMediation = {});

  void Awake() override;
  void OnDestroy() override;

  // Without an ad (or with ads off or removed) `closeHandler` runs before this returns false.
  bool ShowInter(const std::string& Placement, std::function<void()> closeHandler = nullptr);
  void RequestInterstitial();
  bool IsInterstitialAdReady();
  // Without a video nothing happens and neither callback runs; ask IsRewardAdReady first.
  void ShowVideo(std::function<void(bool)> rewardHandler, std::function<void()> closeHandler,
                 const std::string& placement);
  bool IsRewardAdReady();
  void ShowBanner(bool show);
  void ShowMRec(bool show);
  bool IsMRecReady();
  void RemoveAds();
  void OnConsentUpdate(bool state);
  // The stored id, or none while the device is still being asked (the answer is stored then).
  std::optional<std::string> GetAdvertiserId();
  void Init();

  static int ShowInterstitialAdNum();
  static void SetShowInterstitialAdNum(int value);
  static int ShowVideoAdNum();
  static void SetShowVideoAdNum(int value);

  // Script commands: "ad interstitial|video [placement]", "ad banner|mrec on|off",
  // "ad wait-ready interstitial|video|mrec", "expect ads none|ENTRY...", "clear-ads".
  static void RegisterAutomationCommands();

 private:
  void OnAdvertisingId(const std::string& advertisingId, bool trackingEnabled, const std::string& error);
  void NoteRequest(const std::string& format, const std::string& detail);
  bool m_AdIdRequested = false;
  IAdsListener& m_Listener;
  MediationFactory m_MakeMediation;
};
