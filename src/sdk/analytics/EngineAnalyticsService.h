#pragma once
// The engine maker's own analytics service: switched on once, then custom events by name.
#include <memory>
#include <string>

#include "sdk/analytics/ParamDictionary.h"

namespace sdk {

class EngineAnalyticsService {
 public:
  virtual ~EngineAnalyticsService() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void CustomEvent(const std::string& name) = 0;
  virtual void CustomEvent(const std::string& name, const ParamDictionary& parameters) = 0;
};

// The platform's implementation (desktop: records to "analytics_engine.jsonl"; the setting
// "engine_analytics_project" names the project it reports to).
std::unique_ptr<EngineAnalyticsService> CreateEngineAnalyticsService();

}  // namespace sdk
