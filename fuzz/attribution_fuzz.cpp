// Any attribution text the SDK might hand over: the report is built without crashing, always
// stores the full set of facts, and reports a Campaign event exactly for non-organic installs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/session/AttributionReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  AttributionEnvironment env;
  env.adId = "ad";
  env.package = "com.quillmere.zada";
  env.platform = "Linux";
  env.nowUtc = "2026-03-01 09:00:00";
  env.deviceCountry = [] { return std::string("DE"); };
  env.engineCampaign = "QMR-EA";
  env.engineNetworkAndroid = "Engine Ads - Android";
  env.engineNetworkIos = "Engine Ads - iOS";
  env.engineCampaignIdField = "engine_campaign_id";

  const AttributionReport report = BuildAttributionReport(text, env);
  if (report.stored.size() != 10) std::abort();
  if (report.organic == report.campaignEvent.has_value()) std::abort();
  if (report.campaignEvent && !report.campaignEvent->Contains("param")) std::abort();
  return 0;
}
