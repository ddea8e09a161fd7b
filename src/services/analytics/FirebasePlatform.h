#pragma once
// Reports to Firebase Analytics once its dependency check has succeeded and start-up has
// finished (then starts remote configuration); silent before, and for the whole run when the
// check fails.
#include <memory>
#include <string>

#include "sdk/analytics/FirebaseAnalyticsService.h"
#include "services/analytics/AnalyticsPlatform.h"

class FirebasePlatform : public AnalyticsPlatform {
 public:
  FirebasePlatform();

  sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;
  std::string userId;
  bool isInit = false;

  void Init() override;
  void SendEvent(AnalyticsEvents eventType) override;
  void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) override;
  void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) override;
  void SendUnlockAchievementEvent(const std::string& description) override;
  void SendAchieveLevelEvent(const std::string& level) override;
  void UserProperty(const std::string& name, const std::string& value) override;

 private:
  void OnDependencies(sdk::DependencyStatus status);
  bool Ready() const { return dependencyStatus == sdk::DependencyStatus::Available && isInit; }

  std::unique_ptr<sdk::FirebaseAnalyticsService> m_Service;
};
