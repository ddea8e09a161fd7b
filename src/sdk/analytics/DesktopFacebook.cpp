// Desktop stand-in of the Facebook SDK: initialises on the next frame (unless told not to),
// never covers the game, and answers the deferred deep link from a setting.
#include <memory>

#include "engine/MainThreadQueue.h"
#include "engine/Settings.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/analytics/FacebookService.h"

namespace sdk {
namespace {

// LogAppEvent and UpdateUserProperties throw while "analytics_fail_facebook" is set; the other
// calls just record. No method checks m_Initialized, so events sent before Init has completed are
// recorded too.
class DesktopFacebook : public FacebookService {
 public:
  DesktopFacebook() : m_Alive(std::make_shared<bool>(true)) {}
  ~DesktopFacebook() override { *m_Alive = false; }

  bool IsInitialized() const override { return m_Initialized; }

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) override {
    m_Log.Record({{"call", "Init"}, {"appId", AppId()}});
    std::weak_ptr<bool> alive = m_Alive;
    engine::MainThreadQueue::Post([this, alive, onInitComplete = std::move(onInitComplete)] {
      // The weak pointer expires with this object, so a task that runs after its destruction
      // leaves before touching a member.
      if (alive.expired()) return;
      // Set before the callback runs, so that the callback can ask IsInitialized(). It runs even
      // when "facebook_init_ok" is false and must ask, since it is handed no result.
      m_Initialized = engine::Settings::GetBool("facebook_init_ok", true);
      if (onInitComplete) onInitComplete();
    });
  }

  std::string AppId() const override { return engine::Settings::GetString("facebook_app_id"); }

  void ActivateApp() override { m_Log.Record(nlohmann::ordered_json{{"call", "ActivateApp"}}); }

  void FetchDeferredAppLinkData(std::function<void(const AppLinkResult&)> callback) override {
    m_Log.Record(nlohmann::ordered_json{{"call", "FetchDeferredAppLinkData"}});
    AppLinkResult result;
    // Read at the time of the call, not when the callback runs; Error stays empty.
    result.TargetUrl = engine::Settings::GetString("facebook_deep_link");
    result.Url = result.TargetUrl;
    std::weak_ptr<bool> alive = m_Alive;
    engine::MainThreadQueue::Post([alive, callback = std::move(callback), result] {
      if (!alive.expired() && callback) callback(result);
    });
  }

  void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                   const ParamDictionary& parameters) override {
    nlohmann::ordered_json line = {{"call", "LogAppEvent"}, {"logEvent", logEvent}};
    // Tests for presence, not for zero: a value of 0 is written, an absent one leaves the key out.
    // The float widens to a double, so 0.1f is written as 0.10000000149011612.
    if (valueToSum) line["valueToSum"] = *valueToSum;
    if (!parameters.empty()) line["parameters"] = parameters.ToJson();
    m_Log.Report(std::move(line));
  }

  void UpdateUserProperties(const TextPairs& parameters) override {
    m_Log.Report({{"call", "UpdateUserProperties"}, {"parameters", ToJson(parameters)}});
  }

 private:
  DesktopRecorder m_Log{"facebook"};
  bool m_Initialized = false;
  // The sole strong reference. A task that captured a shared one would keep the flag alive itself,
  // and its check would pass after destruction.
  std::shared_ptr<bool> m_Alive;
};

}  // namespace

std::unique_ptr<FacebookService> CreateFacebookService() { return std::make_unique<DesktopFacebook>(); }

}  // namespace sdk
