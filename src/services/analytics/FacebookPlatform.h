#pragma once
// Reports to Facebook app events, silently dropping them until the SDK is initialised; also
// turns the deferred deep link into a FacebookDeepLink report.
#include <memory>

#include "sdk/analytics/FacebookService.h"
#include "services/analytics/AnalyticsPlatform.h"

class FacebookPlatform : public AnalyticsPlatform {
 public:
  FacebookPlatform();
  void Init() override;
  void SendEvent(AnalyticsEvents eventType) override;
  void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) override;
  void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) override;
  void SendUnlockAchievementEvent(const std::string& description) override;
  void SendAchieveLevelEvent(const std::string& level) override;
  void SendOneDayRetain() override;
  void UserProperty(const std::string& name, const std::string& value) override;

  void DeepLinkCallback(const sdk::AppLinkResult& result);

 private:
  void InitCallback();
  void ActivateAndFetchLink();
  static void OnHideUnity(bool isGameShown);
  void Log(const std::string& name, const AnalyticsDictionary& parameters);

  std::unique_ptr<sdk::FacebookService> m_Service;
};
