/*
 * Owns the GameAnalytics service and overrides the event and progression calls, leaving the rest
 * to the AnalyticsPlatform base.
 */
#pragma once
// Reports to GameAnalytics: every event becomes one design event; progressions map directly.
#include <memory>

#include "sdk/analytics/GameAnalyticsService.h"
#include "services/analytics/AnalyticsPlatform.h"

class GameAnalyticPlatform : public AnalyticsPlatform {
 public:
  GameAnalyticPlatform();
  void Init() override;
  void SendEvent(AnalyticsEvents eventType) override;
  void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) override;
  void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) override;
  void ProgressionEvent(AnalyticStatus name, const std::string& step1, const std::string& step2,
                        const std::string& step3, int32_t score) override;

 private:
  // Null parameters mean an event sent by name alone; the pointer is used during the call and not
  // kept by the platform.
  void Design(const std::string& name, const AnalyticsDictionary* parameters);
  std::unique_ptr<sdk::GameAnalyticsService> m_Service;
};
