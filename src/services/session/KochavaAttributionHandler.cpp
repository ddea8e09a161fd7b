/*
 * Connects the attribution SDK to storage and analytics. Start registers a callback; when it
 * fires, OnAttribution reads the attribution, gathers the device and settings facts in
 * CurrentEnvironment and lets BuildAttributionReport do the deciding. The resulting facts are
 * stored first and reported second, so a failure in analytics can't lose them.
 */
#include "services/session/KochavaAttributionHandler.h"


#include <exception>

#include "core/DateTime.h"
#include "core/Redact.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "sdk/Device.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/session/SessionManager.h"
#include "storage/PlayerPrefsUtil.h"

std::string KochavaAttributionHandler::EngineCampaign() {
  return engine::Settings::GetString("attribution_engine_campaign");
}

void KochavaAttributionHandler::Awake() { engine::GameObject::DontDestroyOnLoad(gameObject()); }

void KochavaAttributionHandler::Start() {
  // The answer can arrive after this object is gone, so the callback holds a Ref and drops the
  // answer when Get returns null.
  engine::Ref<KochavaAttributionHandler> self(this);
  sdk::Attribution().Start(engine::Settings::GetString("kochava_app_guid"), [self](const std::string& text) {
    if (auto* handler = self.Get()) handler->OnAttribution(text);
  });
}

void KochavaAttributionHandler::SendStandardEvent(sdk::AttributionEventType type) {
  sdk::Attribution().SendEvent(type);
}

AttributionEnvironment KochavaAttributionHandler::CurrentEnvironment() {
  AttributionEnvironment env;
  // The ads facade keeps the advertising id (or the device id when there is none) under "AD_ID".
  env.adId = engine::Preferences::GetString("AD_ID");
  // Covers a preference that is still empty, trying the same sources in the same order.
  if (env.adId.empty()) env.adId = sdk::Device::AdvertisingIdentifier();
  if (env.adId.empty()) env.adId = sdk::Device::DeviceUniqueIdentifier();
  env.package = engine::Settings::GetString("package_name");
  env.platform = engine::Platform::Name();
  env.nowUtc = DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
  // Passed as a function so the country is looked up only if the attribution lacks one.
  env.deviceCountry = [] { return SessionManager::GetCountry(); };
  env.engineCampaign = EngineCampaign();
  env.engineNetworkAndroid = engine::Settings::GetString("attribution_engine_network_android");
  env.engineNetworkIos = engine::Settings::GetString("attribution_engine_network_ios");
  env.engineCampaignIdField = engine::Settings::GetString("attribution_engine_campaign_field");
  return env;
}

void KochavaAttributionHandler::OnAttribution(const std::string& /*attribution*/) {
  // The text is read from the SDK again and the argument left unused. An empty one ends here with
  // nothing stored and AttrCache not set.
  const std::string attribution = sdk::Attribution().GetAttribution();
  if (attribution.empty()) {
    engine::Log::Info("attribution is null");
    return;
  }
  engine::Log::Info("attribution : {}", Redact::Answer(attribution));

  const AttributionReport report = BuildAttributionReport(attribution, CurrentEnvironment());
  for (const auto& [key, value] : report.stored) PlayerPrefsUtil::SetString(key, value);
  // Written after the facts, so a set flag means they were written before it; a report that fails
  // below leaves the flag set.
  PlayerPrefsUtil::SetInt(SessionManager::AttrCache, 1);

  // User properties are not guarded per back end; a failing one ends the report here rather
  // than in the frame loop that called us. The facts above are already stored.
  try {
    auto& analytics = AnalyticsManager::Instance();
    for (const auto& [name, value] : report.userProperties) analytics.UserProperty(name, value);
    // Absent for an organic install, which sets user properties only. It comes after them, so a
    // property that throws also keeps the event from being sent.
    if (report.campaignEvent) analytics.SendEvent(AnalyticsEvents::Campaign, *report.campaignEvent);
  } catch (const std::exception& e) {
    engine::Log::Error("attribution report failed: {}", e.what());
  }
}
