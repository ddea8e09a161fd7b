/*
 * Owns the Flurry service for as long as the platform lives and overrides just the general event
 * and user-property calls; other reports fall to the AnalyticsPlatform base. The key is a member
 * because Init needs it after construction.
 */
#pragma once
// Reports to Flurry; parameters travel as text.
#include <memory>
#include <string>

#include "sdk/analytics/FlurryService.h"
#include "services/analytics/AnalyticsPlatform.h"

class FlurryPlatform : public AnalyticsPlatform {
 public:
  FlurryPlatform();
  // Setting "flurry_api_key": 20 upper-case letters and digits.
  std::string FLURRY_API_KEY;

  void Init() override;
  void SendEvent(AnalyticsEvents eventType) override;
  void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) override;
  void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) override;
  void UserProperty(const std::string& name, const std::string& value) override;

 private:
  std::unique_ptr<sdk::FlurryService> m_Service;
};
