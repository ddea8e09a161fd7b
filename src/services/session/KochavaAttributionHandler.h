#pragma once
// Receives the install attribution from the attribution SDK, stores its facts under the
// session keys and reports them as user properties and a Campaign event. Also the way other
// services send the SDK its standard events.
//
// Settings: "kochava_app_guid"; the engine maker's ad network: "attribution_engine_campaign"
// (its code, "QMR-" and a short name), "attribution_engine_network_android",
// "attribution_engine_network_ios", "attribution_engine_campaign_field"; "package_name".
#include <string>

#include "engine/Object.h"
#include "sdk/attribution/AttributionService.h"
#include "services/session/AttributionReport.h"

class KochavaAttributionHandler : public engine::Component {
 public:
  static std::string EngineCampaign();
  static constexpr const char* FacebookCampaign = "QMR-FB";
  static constexpr const char* GoogleCampaign = "QMR-GG";
  static constexpr const char* TiktokCampaign = "QMR-TT";
  static constexpr const char* ApplovinCampaign = "QMR-AL";
  static constexpr const char* IronsourceCampaign = "QMR-IR";
  static constexpr const char* TapjoyCampaign = "QMR-TJ";
  static constexpr const char* AdcolonyCampaign = "QMR-AC";

  void Awake() override;  // lives for the whole run, like the SDK that calls it
  // Starts the SDK with this handler as its attribution callback.
  void Start() override;

  // The argument is not used: the attribution is read from the SDK.
  void OnAttribution(const std::string& attribution);

  // The SDK's standard events, for the ads facade and the level screens.
  static void SendStandardEvent(sdk::AttributionEventType type);
  static void ReportAdClick() { SendStandardEvent(sdk::AttributionEventType::AdClick); }
  static void ReportAdView() { SendStandardEvent(sdk::AttributionEventType::AdView); }

  // Everything the report is built from besides the text, as this device gives it.
  static AttributionEnvironment CurrentEnvironment();
};
