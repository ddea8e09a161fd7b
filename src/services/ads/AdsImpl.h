/*
 * Declares the calls that an ad implementation must provide for the ads facade, covering consent,
 * rewarded videos, interstitials, banners and MRecs, with a static pointer to the current
 * implementation.
 */
#pragma once
// Base of the mediation implementations the ads facade forwards to.
#include <functional>
#include <string>

#include "engine/Object.h"

class AdsImpl : public engine::Component {
 public:
  // The live implementation, or null.
  static AdsImpl* Instance;

  virtual void Init() = 0;
  virtual void OnConsentUpdate(bool status) = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual bool IsRewardedAvailable() = 0;
  virtual void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> rewardCallback,
                                 std::function<void()> closeCallback) = 0;
  virtual void RequestInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  // True means an ad is being shown and closeHandler runs after it closes; false means none was
  // shown.
  virtual bool ShowInterstitial(const std::string& Placement, std::function<void()> closeHandler) = 0;
  virtual void ShowBanner(bool show) = 0;
  virtual void RemoveBanner() = 0;
  virtual void ShowMRec(bool show) = 0;
  virtual void RemoveMRec() = 0;
  virtual bool IsMRecReady() = 0;
};
