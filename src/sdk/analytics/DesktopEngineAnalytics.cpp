// Desktop stand-in of the engine's analytics service.
#include "engine/Settings.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/analytics/EngineAnalyticsService.h"

namespace sdk {
namespace {

// Both CustomEvent forms go through Report, so they throw std::runtime_error while
// "analytics_fail_engine" is set; SetEnabled goes through Record and still succeeds then. The flag
// is not kept here: events are recorded even after SetEnabled(false).
class DesktopEngineAnalytics : public EngineAnalyticsService {
 public:
  void SetEnabled(bool enabled) override {
    m_Log.Record({{"call", "SetEnabled"}, {"enabled", enabled},
                  {"project", engine::Settings::GetString("engine_analytics_project")}});
  }
  void CustomEvent(const std::string& name) override { m_Log.Report({{"call", "CustomEvent"}, {"name", name}}); }
  void CustomEvent(const std::string& name, const ParamDictionary& parameters) override {
    // Each value keeps its kind in the file, so a flag is written as true and not as the text
    // "True".
    m_Log.Report({{"call", "CustomEvent"}, {"name", name}, {"parameters", parameters.ToJson()}});
  }

 private:
  DesktopRecorder m_Log{"engine"};
};

}  // namespace

std::unique_ptr<EngineAnalyticsService> CreateEngineAnalyticsService() {
  return std::make_unique<DesktopEngineAnalytics>();
}

}  // namespace sdk
