/*
 * Fills the function pointers and hooks of the lower layers with calls into the services, so those
 * layers need not include them. A hook works only after this has run.
 */
#include "services/analytics/ServiceWiring.h"

#include <utility>
#include <vector>

#include "core/GameHooks.h"
#include "services/ads/AdsSeams.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"
#include "services/session/KochavaAttributionHandler.h"
#include "services/session/SessionManager.h"
#include "storage/PlayerDataModule.h"

void WireAnalyticsServices() {
  GameHooks::sendAnalytics = [](const std::string& event, const std::map<std::string, std::string>& parameters) {
    AnalyticsManager::SendFromHook(event, {parameters.begin(), parameters.end()});
  };
  AdsSeams::setAdShow = &SessionManager::SetAdShow;
  AdsSeams::attributionAdClick = &KochavaAttributionHandler::ReportAdClick;
  AdsSeams::attributionAdView = &KochavaAttributionHandler::ReportAdView;
  // A lambda, so the remote configuration is looked up at each call and not while wiring.
  PlayerDataModule::RemoteVibrateValue = [] { return FirebaseRemoteConfig::Instance().GetVibrate(); };
}
