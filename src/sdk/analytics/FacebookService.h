#pragma once
// Facebook app events: the SDK initialises asynchronously, can cover the game (hide callback),
// answers a deferred deep link, logs app events and updates user properties. Every callback
// arrives on the main thread in a later frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/analytics/ParamDictionary.h"

namespace sdk {

struct AppLinkResult {
  std::string TargetUrl;
  std::string Url;
  std::string Error;
};

class FacebookService {
 public:
  virtual ~FacebookService() = default;
  virtual bool IsInitialized() const = 0;
  // `onHideUnity(isGameShown)` runs whenever the SDK covers or uncovers the game.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideUnity) = 0;
  virtual std::string AppId() const = 0;
  virtual void ActivateApp() = 0;
  virtual void FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) = 0;
  virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                           const ParamDictionary& parameters) = 0;
  virtual void UpdateUserProperties(const TextPairs& parameters) = 0;
};

// Desktop: records to "analytics_facebook.jsonl". Settings: "facebook_app_id",
// "facebook_init_ok" (default true; false: the SDK never becomes initialised) and
// "facebook_deep_link" (the deferred deep link's target address; default none).
std::unique_ptr<FacebookService> CreateFacebookService();

}  // namespace sdk
