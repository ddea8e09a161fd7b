#pragma once
// The ad mediation service: one SDK that loads and shows interstitials, rewarded videos, a
// banner and a medium rectangle ("MRec"). Every event is delivered on the main thread inside the
// frame loop, never from inside the call that caused it. Subscribing is assigning a slot.
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace sdk {

enum class AdViewPosition { BottomCenter, Centered };

// Error codes carried by failure events.
namespace AdErrorCode {
inline constexpr int NoFill = 204;
inline constexpr int NoNetwork = -1009;
inline constexpr int NotReady = -23;
inline constexpr int DisplayFailed = -4205;
}  // namespace AdErrorCode

using AdUnitEvent = std::function<void(const std::string& adUnitId)>;
using AdUnitErrorEvent = std::function<void(const std::string& adUnitId, int errorCode)>;

struct FullScreenAdEvents {
  AdUnitEvent OnAdLoadedEvent;
  AdUnitErrorEvent OnAdLoadFailedEvent;
  AdUnitErrorEvent OnAdDisplayFailedEvent;
  AdUnitEvent OnAdDisplayedEvent;
  AdUnitEvent OnAdClickedEvent;
  AdUnitEvent OnAdHiddenEvent;
  AdUnitEvent OnAdReceivedRewardEvent;  // rewarded videos only
};

struct AdViewEvents {
  AdUnitEvent OnAdLoadedEvent;
  AdUnitErrorEvent OnAdLoadFailedEvent;
  AdUnitEvent OnAdClickedEvent;
  AdUnitEvent OnAdCollapsedEvent;
  AdUnitEvent OnAdExpandedEvent;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  std::function<void()> OnSdkInitializedEvent;
  FullScreenAdEvents Interstitial;
  FullScreenAdEvents Rewarded;
  AdViewEvents Banner;
  AdViewEvents MRec;

  virtual void SetVerboseLogging(bool enabled) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts initialising; OnSdkInitializedEvent (and `callback`, when given) follow later.
  virtual void InitializeSdk(std::function<void()> callback = nullptr) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

  // Creating a banner or MRec starts its load; it stays hidden until shown.
  virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;
  virtual void DestroyMRec(const std::string& adUnitId) = 0;
};

// The mediation of this build (on desktop, the house-ad stand-in).
std::unique_ptr<AdMediation> CreateAdMediation();

}  // namespace sdk
