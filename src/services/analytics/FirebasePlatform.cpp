/*
 * Brings Firebase up in stages and forwards reports to it as log events. Init asks for an
 * asynchronous dependency check, and OnDependencies then switches on collection, sets the user
 * data and starts remote config. isInit is set only at the end of that chain. Each report tests
 * Ready() first and is dropped if it fails.
 */
#include "services/analytics/FirebasePlatform.h"

#include <exception>

#include "engine/Log.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"

FirebasePlatform::FirebasePlatform() : m_Service(sdk::CreateFirebaseAnalyticsService()) {}

void FirebasePlatform::Init() {
  // Once start-up has succeeded, a repeated call does nothing; after a failure isInit is still
  // false, so Init can try again.
  if (isInit) return;
  engine::Ref<FirebasePlatform> self(this);
  m_Service->CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
    if (auto* platform = self.Get()) platform->OnDependencies(status);
  });
}

void FirebasePlatform::OnDependencies(sdk::DependencyStatus status) {
  // Recorded before the test, so the failing status is kept as well.
  dependencyStatus = status;
  if (status != sdk::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all Firebase dependencies: {}", sdk::ToString(status));
    return;
  }
  // This runs from the frame loop: an SDK failure here must not escape into it. The back end
  // then stays silent, as after a failed check.
  try {
    engine::Log::Info("Firebase Enabling data collection.");
    m_Service->SetAnalyticsCollectionEnabled(true);
    engine::Log::Info("Firebase Set user properties.");
    m_Service->SetUserProperty(sdk::FirebaseNames::UserPropertySignUpMethod, "Google");
    m_Service->SetUserId(userId);
    engine::Log::Info("Firebase user id = {}", userId);
    engine::Log::Info("Firebase options = {}", m_Service->AppId());
  } catch (const std::exception& e) {
    engine::Log::Error("Firebase start-up failed: {}", e.what());
    // Leaves isInit false and skips remote config, the same outcome as a failed dependency check.
    return;
  }
  // Reached only when the dependencies are available and the analytics set-up above did not throw.
  FirebaseRemoteConfig::Instance().Initialization();
  isInit = true;
}

void FirebasePlatform::SendEvent(AnalyticsEvents eventType) {
  if (!Ready()) return;
  engine::Log::Info("FirebasePlatform :  {}", ToString(eventType));
  m_Service->LogEvent(ToString(eventType));
}

void FirebasePlatform::SendEvent(AnalyticsEvents eventType, AnalyticsDictionary parameters) {
  // The text form makes the Ready() check, so none is needed here.
  SendEvent(std::string(ToString(eventType)), std::move(parameters));
}

void FirebasePlatform::SendEvent(const std::string& eventType, AnalyticsDictionary parameters) {
  if (!Ready()) return;
  sdk::TextPairs text;
  text.reserve(parameters.size());
  // Firebase receives each value as text, whatever its type, in the dictionary's order.
  for (const auto& [key, value] : parameters) text.emplace_back(key, value.ToText());
  m_Service->LogEvent(eventType, text);
}

void FirebasePlatform::SendUnlockAchievementEvent(const std::string& description) {
  if (!Ready()) return;
  // Uses Firebase's own event and parameter names, with the description sent as the achievement
  // id.
  m_Service->LogEvent(sdk::FirebaseNames::EventUnlockAchievement,
                      {{sdk::FirebaseNames::ParameterAchievementId, description}});
}

void FirebasePlatform::SendAchieveLevelEvent(const std::string& level) {
  if (!Ready()) return;
  m_Service->LogEvent(sdk::FirebaseNames::EventLevelUp, {{sdk::FirebaseNames::ParameterLevel, level}});
}

void FirebasePlatform::UserProperty(const std::string& name, const std::string& value) {
  if (!Ready()) return;
  m_Service->SetUserProperty(name, value);
}
