/*
 * Wraps the remote configuration service: registers defaults, fetches, activates what arrived and
 * tells listeners. Initialization must run first, as the getters answer without the service until
 * IsInit is set. A fetch ends in FetchComplete, which activates the values on success, raises the
 * event and then logs the keys. Listeners are expected to read through the getters, since the
 * event carries no values.
 */
#include "services/remoteconfig/FirebaseRemoteConfig.h"

#include "core/EventManager.h"
#include "core/EventName.h"
#include "engine/Log.h"

FirebaseRemoteConfig::FirebaseRemoteConfig() : m_Service(sdk::CreateRemoteConfigService()) {}

// The default goes in before IsInit is set, because from then on IsVibrate asks the service, even
// while the fetch is still under way.
void FirebaseRemoteConfig::Initialization() {
  m_Service->SetDefaults({{config_vibrate, "true"}});
  IsInit = true;
  FetchDataAsync();
}

void FirebaseRemoteConfig::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  // The singleton lives for the process; a retired one stays alive too, so `this` holds.
  m_Service->FetchAsync(0, [this](sdk::FetchTaskOutcome outcome) { FetchComplete(outcome); });
}

void FirebaseRemoteConfig::FetchComplete(sdk::FetchTaskOutcome outcome) {
  switch (outcome) {
    case sdk::FetchTaskOutcome::Canceled: engine::Log::Info("Fetch canceled."); break;
    case sdk::FetchTaskOutcome::Faulted: engine::Log::Info("Fetch encountered an error."); break;
    case sdk::FetchTaskOutcome::Completed: engine::Log::Info("Fetch completed successfully!"); break;
  }
  // The task outcome above is only logged; the service's own fetch status decides whether anything
  // is activated.
  const sdk::ConfigInfo info = m_Service->Info();
  switch (info.LastFetchStatus) {
    case sdk::LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
    case sdk::LastFetchStatus::Failure:
      if (info.LastFetchFailureReason == sdk::FetchFailureReason::Throttled) {
        engine::Log::Info("Fetch throttled until {}", info.ThrottledEndTime);
      } else {
        engine::Log::Info("Fetch failed for unknown reason");
      }
      break;
    case sdk::LastFetchStatus::Success:
      // Activation finishes before listeners hear of the fetch, so they read the new values.
      m_Service->Activate();
      engine::Log::Info("Remote data loaded and ready (last fetch time {}).", info.FetchTime);
      break;
  }
  // Raised for failed and pending fetches too, so a listener can't take it as proof of new values.
  EventManager::Instance().TriggerEvent(EventName::REMOTESETTING_CALLBACK);
  LogKeys();
}

void FirebaseRemoteConfig::LogKeys() const {
  engine::Log::Info("Current Keys:");
  for (const auto& key : m_Service->Keys())
    engine::Log::Info("    {}   ===value： {}", key, m_Service->GetValue(key).StringValue);
  engine::Log::Info("GetKeysByPrefix(\"config_test_s\"):");
  for (const auto& key : m_Service->GetKeysByPrefix("config_test_s"))
    engine::Log::Info("    {}   ===value： {}", key, m_Service->GetValue(key).StringValue);
}

bool FirebaseRemoteConfig::IsVibrate() const {
  if (!IsInit) return true;
  return m_Service->GetValue(config_vibrate).BooleanValue();
}

// The empty result lets a caller tell "not started yet" from a real setting, which IsVibrate alone
// would hide behind its true.
std::optional<bool> FirebaseRemoteConfig::GetVibrate() const {
  if (!IsInit) return std::nullopt;
  return IsVibrate();
}
