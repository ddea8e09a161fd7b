/*
 * Fans each report out to a list of back ends held in m_platforms. OnInit attaches the back ends
 * and then starts them, and OnDestroy stops them and empties the list. The event calls go through
 * Guarded, which isolates one back end's exception from the others. Send is the text entry point:
 * it looks the name up in the catalogue and picks the matching SendEvent overload.
 */
#include "services/analytics/AnalyticsManager.h"

#include <exception>

#include "engine/Log.h"
#include "services/analytics/EngineAnalyticsPlatform.h"
#include "services/analytics/FacebookPlatform.h"
#include "services/analytics/FirebasePlatform.h"
#include "services/analytics/FlurryPlatform.h"
#include "services/analytics/GameAnalyticPlatform.h"

void AnalyticsManager::OnInit() {
  engine::GameObject* object = gameObject();
  // The order of these calls is the order in which reports are delivered.
  m_platforms.push_back(object->AddComponent<EngineAnalyticsPlatform>());
  m_platforms.push_back(object->AddComponent<FlurryPlatform>());
  m_platforms.push_back(object->AddComponent<FacebookPlatform>());
  m_platforms.push_back(object->AddComponent<FirebasePlatform>());
  m_platforms.push_back(object->AddComponent<GameAnalyticPlatform>());
  // Starts only after the list is complete, so a report made from inside an Init, such as
  // Facebook's deep link, is offered to all the back ends.
  for (auto* platform : m_platforms) platform->Init();
}

void AnalyticsManager::OnDestroy() {
  for (auto* platform : m_platforms) platform->Destory();
  // The list holds plain pointers, so clearing it deletes nothing; it only stops later reports
  // from reaching the back ends.
  m_platforms.clear();
}

template <typename F>
void AnalyticsManager::Guarded(F&& send) {
  // The try sits inside the loop: if the second back end throws, the third still gets the report.
  for (auto* platform : m_platforms) {
    try {
      send(*platform);
    } catch (const std::exception& e) {
      engine::Log::Error("{}", e.what());
    } catch (...) {
      engine::Log::Error("analytics back end failed");
    }
  }
}

void AnalyticsManager::SendEvent(AnalyticsEvents events) {
  Guarded([&](AnalyticsPlatform& p) { p.SendEvent(events); });
}

void AnalyticsManager::SendEvent(AnalyticsEvents events, const std::string& param) {
  // A lone value travels under the fixed key "param": passing "3" sends param = 3.
  Guarded([&](AnalyticsPlatform& p) { p.SendEvent(events, AnalyticsDictionary{{"param", param}}); });
}

void AnalyticsManager::SendEvent(AnalyticsEvents events, const AnalyticsDictionary& parameters) {
  Guarded([&](AnalyticsPlatform& p) { p.SendEvent(events, parameters); });
}

void AnalyticsManager::SendEvent(const std::string& key, const AnalyticsDictionary& parameters) {
  Guarded([&](AnalyticsPlatform& p) { p.SendEvent(key, parameters); });
}

void AnalyticsManager::SendUnlockAchievementEvent(const std::string& description) {
  Guarded([&](AnalyticsPlatform& p) { p.SendUnlockAchievementEvent(description); });
}

void AnalyticsManager::SendOneDayRetain() {
  Guarded([](AnalyticsPlatform& p) { p.SendOneDayRetain(); });
}

void AnalyticsManager::UserProperty(AnalyticsEvents name, const std::string& value) {
  const std::string key = ToString(name);
  // Not run through Guarded: an exception ends the loop, and the back ends further down the order
  // do not get the property.
  for (auto* platform : m_platforms) platform->UserProperty(key, value);
}

void AnalyticsManager::SendProgressionEvent(AnalyticStatus name, const std::string& step1, const std::string& step2,
                                            const std::string& step3, int32_t score) {
  Guarded([&](AnalyticsPlatform& p) { p.ProgressionEvent(name, step1, step2, step3, score); });
}

void AnalyticsManager::SendNamed(const std::string& event, const std::map<std::string, std::string>& parameters) {
  if (CheckInstance()) Instance().Send(event, parameters);
}

void AnalyticsManager::Send(const std::string& event, const std::map<std::string, std::string>& parameters) {
  AnalyticsDictionary dictionary;
  for (const auto& [key, value] : parameters) dictionary.Set(key, value);
  auto& manager = *this;
  if (auto known = AnalyticsEventsFromName(event)) {
    // Without parameters the plain overload is used, so back ends see an event with no dictionary
    // at all rather than an empty one. A name outside the catalogue is sent with its dictionary
    // even when that is empty.
    if (dictionary.empty()) {
      manager.SendEvent(*known);
    } else {
      manager.SendEvent(*known, dictionary);
    }
  } else {
    manager.SendEvent(event, dictionary);
  }
}
