// Desktop stand-in of the Flurry agent.
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/analytics/FlurryService.h"

namespace sdk {
namespace {

// Events and user property values throw while "analytics_fail_flurry" is set; Build and
// SetIapReportingEnabled do not look at that setting.
class DesktopFlurry : public FlurryService {
 public:
  // The log level is written as its number, so the default Warn appears as 5.
  void Build(const FlurryAgentOptions& options) override {
    // The key is a credential: only whether one was given goes to the file.
    m_Log.Record({{"call", "Build"}, {"crashReporting", options.crashReporting}, {"logEnabled", options.logEnabled},
                  {"logLevel", static_cast<int>(options.logLevel)}, {"hasApiKey", !options.apiKey.empty()}});
  }
  void SetIapReportingEnabled(bool enabled) override {
    // The recorded name spells IAP in capitals, unlike the method, so search the file for this
    // form.
    m_Log.Record({{"call", "SetIAPReportingEnabled"}, {"enabled", enabled}});
  }
  void LogEvent(const std::string& name) override { m_Log.Report({{"call", "LogEvent"}, {"name", name}}); }
  void LogEvent(const std::string& name, const TextPairs& parameters) override {
    // A name that occurs twice in the pairs appears once in the line, with the later value.
    m_Log.Report({{"call", "LogEvent"}, {"name", name}, {"parameters", ToJson(parameters)}});
  }
  void AddUserPropertyValue(const std::string& name, const std::string& value) override {
    m_Log.Report({{"call", "AddUserPropertyValue"}, {"name", name}, {"value", value}});
  }

 private:
  DesktopRecorder m_Log{"flurry"};
};

}  // namespace

std::unique_ptr<FlurryService> CreateFlurryService() { return std::make_unique<DesktopFlurry>(); }

}  // namespace sdk
