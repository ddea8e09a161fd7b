/*
 * Starts the Facebook SDK, forwards reports to it as app events and requests the deferred app
 * link. Init either finds the SDK ready or waits for InitCallback; both ways lead to
 * ActivateAndFetchLink. The link's answer arrives in DeepLinkCallback, which reports through
 * AnalyticsManager and not straight to Facebook. Events share the readiness check in Log.
 */
#include "services/analytics/FacebookPlatform.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/analytics/AnalyticsFormat.h"
#include "services/analytics/AnalyticsManager.h"

FacebookPlatform::FacebookPlatform() : m_Service(sdk::CreateFacebookService()) {}

void FacebookPlatform::Init() {
  // An SDK that is already up gets no second Init; activation and the link request still take
  // place.
  if (m_Service->IsInitialized()) {
    ActivateAndFetchLink();
    return;
  }
  // The callback can outlive this component, so it holds a Ref and does nothing once the component
  // is gone.
  engine::Ref<FacebookPlatform> self(this);
  m_Service->Init(
      [self] {
        if (auto* platform = self.Get()) platform->InitCallback();
      },
      &FacebookPlatform::OnHideUnity);
  engine::Log::Info("Initialize Facebook SDK : {}", m_Service->AppId());
}

void FacebookPlatform::InitCallback() {
  // The callback also arrives after a failed start, so the state is checked again before the app
  // is activated.
  if (!m_Service->IsInitialized()) {
    engine::Log::Info("Failed to Initialize the Facebook SDK");
    return;
  }
  ActivateAndFetchLink();
}

void FacebookPlatform::ActivateAndFetchLink() {
  m_Service->ActivateApp();
  engine::Log::Info("ActivateApp Facebook SDK");
  engine::Ref<FacebookPlatform> self(this);
  m_Service->FetchDeferredAppLinkData([self](const sdk::AppLinkResult& result) {
    if (auto* platform = self.Get()) platform->DeepLinkCallback(result);
  });
}

// Stops game time while the game is hidden and sets the scale to 1 when it is shown again,
// whatever it was before.
void FacebookPlatform::OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookPlatform::DeepLinkCallback(const sdk::AppLinkResult& result) {
  engine::Log::Info("Facebook link target= {}", result.TargetUrl);
  engine::Log::Info("Facebook link Url= {}", result.Url);
  if (result.TargetUrl.empty()) return;
  engine::Log::Info("Facebook DeepLinkCallback");
  AnalyticsDictionary parameters = ParseUrlParams(result.TargetUrl);
  // Goes to all the back ends. A target ending in "?a=1&b=2" sends a = 1 and b = 2; one without
  // usable parameters sends nothing.
  if (!parameters.empty()) AnalyticsManager::Instance().SendEvent(AnalyticsEvents::FacebookDeepLink, parameters);
}

void FacebookPlatform::Log(const std::string& name, const AnalyticsDictionary& parameters) {
  // Reports made before the SDK is ready are dropped, not queued.
  if (!m_Service->IsInitialized()) return;
  m_Service->LogAppEvent(name, std::nullopt, parameters);
}

void FacebookPlatform::SendEvent(AnalyticsEvents eventType) { Log(ToString(eventType), {}); }

void FacebookPlatform::SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) {
  Log(ToString(eventType), parameters);
}

void FacebookPlatform::SendEvent(const std::string& eventType, AnalyticsDictionary parameters) {
  Log(eventType, parameters);
}

void FacebookPlatform::SendUnlockAchievementEvent(const std::string& description) {
  Log("fb_mobile_achievement_unlocked", {{"fb_description", description}});
}

void FacebookPlatform::SendAchieveLevelEvent(const std::string& level) {
  Log("fb_mobile_level_achieved", {{"fb_level", level}});
}

// Sent under Facebook's predefined search event name, so that is where to look for it in the
// reports.
void FacebookPlatform::SendOneDayRetain() { Log("fb_mobile_search", {}); }

void FacebookPlatform::UserProperty(const std::string& name, const std::string& value) {
  // Does not pass through Log, so it needs its own readiness check.
  if (!m_Service->IsInitialized()) return;
  m_Service->UpdateUserProperties({{name, value}});
}
