/*
 * Overrides Init and the three event forms only; the other operations, such as UserProperty and
 * ProgressionEvent, keep their empty base versions and do nothing here.
 */
#pragma once
// Reports to the engine maker's analytics service as custom events.
#include <memory>

#include "sdk/analytics/EngineAnalyticsService.h"
#include "services/analytics/AnalyticsPlatform.h"

class EngineAnalyticsPlatform : public AnalyticsPlatform {
 public:
  EngineAnalyticsPlatform();
  void Init() override;
  void SendEvent(AnalyticsEvents eventType) override;
  void SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) override;
  void SendEvent(const std::string& eventType, AnalyticsDictionary parameters) override;

 private:
  // Sole owner; created in the constructor, so it exists before Init.
  std::unique_ptr<sdk::EngineAnalyticsService> m_Service;
};
