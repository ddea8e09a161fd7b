/*
 * Times each stretch in the foreground: Awake and an ordinary return stamp PaseTime, and going to
 * the background measures from that stamp. A long stretch sends one attribution event and one
 * analytics event.
 */
#include "services/session/SessionManager.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "sdk/attribution/AttributionService.h"
#include "sdk/bridge/NativeBridge.h"
#include "services/analytics/AnalyticsManager.h"

SessionManager* SessionManager::Instance = nullptr;

void SessionManager::Awake() {
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
  PaseTime = DateTime::UtcNow();
}

void SessionManager::OnDestroy() {
  // Only the current holder clears the pointer, since a later object may have taken it over in
  // Awake.
  if (Instance == this) Instance = nullptr;
}

void SessionManager::OnApplicationPause(bool pause) {
  engine::Log::Info("OnApplicationPause pause :{}", pause ? "True" : "False");
  if (adShow) {
    engine::Log::Info("OnApplicationPause 展示广告");
    // The flag stays up while the ad covers the app and drops on the return, so both calls are
    // skipped and PaseTime keeps running through the ad.
    adShow = pause;
    return;
  }
  if (pause) {
    engine::Log::Info("OnApplicationPause 退出应用");
    // Rounding decides the edge: 1800.4 becomes 1800 and is not reported, 1800.5 becomes 1801 and
    // is.
    const double seconds = std::round((DateTime::UtcNow() - PaseTime).TotalSeconds());
    if (seconds > LongSessionSeconds) {
      sdk::Attribution().SendEvent(sdk::AttributionEventType::Achievement);
      AnalyticsManager::Instance().SendEvent(AnalyticsEvents::HalfHourDuration);
    }
  } else {
    engine::Log::Info("OnApplicationPause 回到应用");
    PaseTime = DateTime::UtcNow();
  }
}

std::string SessionManager::GetCountry() {
  return sdk::CreateNativeBridge(engine::Settings::GetString("native_bridge_class"))->CallString("getCountry");
}

void SessionManager::SetAdShow(bool value) {
  if (Instance) Instance->adShow = value;
}
