// Desktop stand-in of Firebase Analytics: the dependency check answers from a setting on the
// next frame.
#include <memory>

#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/analytics/FirebaseAnalyticsService.h"

namespace sdk {

// The return after the switch serves a value that matches no enumerator, which a cast from a
// number can produce. Leaving out a default case lets a compiler warn when a new status has no
// text.
const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace {

// SetUserProperty and both LogEvent forms throw while "analytics_fail_firebase" is set; SetUserId
// and SetAnalyticsCollectionEnabled do not. The dependency check writes no line.
class DesktopFirebaseAnalytics : public FirebaseAnalyticsService {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    const int asked = engine::Settings::GetInt("firebase_dependency_status", -1);
    // The range is checked before the cast because 0 to 7 are the numbers that name an enumerator:
    // 3 becomes UnavilableMissing, 8 becomes UnavailableOther. A status added to the enum needs
    // this bound raised too.
    const auto status = asked >= 0 && asked <= 7 ? static_cast<DependencyStatus>(asked) : DependencyStatus::UnavailableOther;
    // The task holds the callback and the answer but nothing of this object, so it needs no
    // lifetime check, and `done` runs even if the service is gone by then.
    engine::MainThreadQueue::Post([done = std::move(done), status] {
      if (done) done(status);
    });
  }
  std::string AppId() const override { return engine::Settings::GetString("firebase_app_id"); }
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    m_Log.Record({{"call", "SetAnalyticsCollectionEnabled"}, {"enabled", enabled}});
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    m_Log.Report({{"call", "SetUserProperty"}, {"name", name}, {"value", value}});
  }
  void SetUserId(const std::string& userId) override { m_Log.Record({{"call", "SetUserId"}, {"userId", userId}}); }
  void LogEvent(const std::string& name) override { m_Log.Report({{"call", "LogEvent"}, {"name", name}}); }
  void LogEvent(const std::string& name, const TextPairs& parameters) override {
    // An empty list is written as "parameters": {}, while the form without parameters leaves the
    // key out.
    m_Log.Report({{"call", "LogEvent"}, {"name", name}, {"parameters", ToJson(parameters)}});
  }

 private:
  DesktopRecorder m_Log{"firebase"};
};

}  // namespace

std::unique_ptr<FirebaseAnalyticsService> CreateFirebaseAnalyticsService() {
  return std::make_unique<DesktopFirebaseAnalytics>();
}

}  // namespace sdk
