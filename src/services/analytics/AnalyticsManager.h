#pragma once
// The one way game code reports to analytics: every report goes to each back end in a fixed
// order (engine, Flurry, Facebook, Firebase, GameAnalytics). A back end that throws is logged
// and skipped for that report, except for UserProperty, whose failure reaches the caller.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameShell.h"
#include "core/MonoSingleton.h"
#include "services/analytics/AnalyticsPlatform.h"

class AnalyticsManager : public MonoSingleton<AnalyticsManager>, public IAnalyticsSink {
 public:
  std::vector<AnalyticsPlatform*> m_platforms;

  void OnInit() override;
  void OnDestroy() override;

  void SendEvent(AnalyticsEvents events);
  void SendEvent(AnalyticsEvents events, const std::string& param);
  void SendEvent(AnalyticsEvents events, const AnalyticsDictionary& parameters);
  void SendEvent(const std::string& key, const AnalyticsDictionary& parameters);
  void SendUnlockAchievementEvent(const std::string& description);
  void SendOneDayRetain();
  void UserProperty(AnalyticsEvents name, const std::string& value);
  void SendProgressionEvent(AnalyticStatus name, const std::string& step1, const std::string& step2,
                            const std::string& step3, int32_t score);

  // Attaches another back end at `position` in the order (past the end: last) and starts it.
  template <typename T, typename... Args>
  T* AttachPlatform(size_t position, Args&&... args) {
    T* platform = gameObject()->AddComponent<T>(std::forward<Args>(args)...);
    m_platforms.insert(m_platforms.begin() + static_cast<std::ptrdiff_t>(std::min(position, m_platforms.size())),
                       platform);
    platform->Init();
    return platform;
  }

  // A catalogue name goes out as that event (with its text parameters, if any); any other name
  // goes out under its own key.
  void Send(const std::string& event, const std::map<std::string, std::string>& parameters) override;
  // The same, to the live dispatcher; nothing without one.
  static void SendNamed(const std::string& event, const std::map<std::string, std::string>& parameters = {});

 private:
  template <typename F>
  void Guarded(F&& send);
};
