#pragma once
// The mediation implementation: drives the ad SDK for the four formats, owns the load and retry
// policy, and turns the SDK's events into bus events, counters, analytics, attribution and the
// callers' callbacks. Lives on the facade's object.
//
// Settings: "ads_sdk_key", "ads_interstitial_unit", "ads_rewarded_unit", "ads_banner_unit",
// "ads_mrec_unit".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "sdk/ads/AdMediation.h"
#include "services/ads/AdsImpl.h"
#include "services/ads/AdsWrapper.h"
#include "services/ads/IAdsListener.h"

class ALAdsImpl : public AdsImpl {
 public:
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  int32_t interstitialRetryAttempt = 0;
  int32_t rewardedRetryAttempt = 0;
  std::function<void(bool)> adRewardCallback;
  std::function<void()> adCloseCallback;
  std::function<void()> InterstitialAdDismissCallback;
  bool isMRecReady = false;

  // The SDK is built when the component wakes, by `makeMediation` if given.
  ALAdsImpl(IAdsListener& listener, AdsWrapper::MediationFactory makeMediation);
  ~ALAdsImpl() override;

  void Awake() override;
  void OnDestroy() override;

  void Init() override;
  void OnConsentUpdate(bool status) override;
  void RequestRewardedVideo() override;
  bool IsRewardedAvailable() override;
  void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> rewardCallback,
                         std::function<void()> closeCallback) override;
  void RequestInterstitial() override;
  bool IsInterstitialReady() override;
  bool ShowInterstitial(const std::string& Placement, std::function<void()> closeHandler) override;
  void ShowBanner(bool show) override;
  void RemoveBanner() override;
  void ShowMRec(bool show) override;
  void RemoveMRec() override;
  bool IsMRecReady() override;

  // Seconds before the next load after `attempt` consecutive failures: 2, 4, ... 64, 64, ...
  static double RetryDelay(int32_t attempt);
  sdk::AdMediation* Mediation() const { return m_Sdk.get(); }
  bool IsSdkInitialized() const;

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeBannerAds();
  void InitializeMRecAds();

  void OnInterstitialLoadedEvent(const std::string& adUnitId);
  void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId);
  void OnInterstitialClickedEvent(const std::string& adUnitId);
  void OnInterstitialDismissedEvent(const std::string& adUnitId);

  void OnRewardedAdLoadedEvent(const std::string& adUnitId);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
  void OnRewardedAdClickedEvent(const std::string& adUnitId);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);

  engine::Routine RetryInterstitial(double delay);
  engine::Routine RetryRewardedVideo(double delay);
  engine::Routine InvokeDismissLater(std::function<void()> callback);

  IAdsListener& m_Listener;
  AdsWrapper::MediationFactory m_MakeMediation;
  std::unique_ptr<sdk::AdMediation> m_Sdk;
  std::string m_SdkKey;
};
