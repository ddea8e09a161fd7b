#pragma once
// What one install attribution amounts to: the facts to store, the campaign code, and the
// user properties and Campaign event to report. Pure, so any text can be tried against it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsPlatform.h"

struct AttributionEnvironment {
  std::string adId;
  std::string package;
  std::string platform;
  std::string nowUtc;  // "yyyy-MM-dd HH:mm:ss"
  std::function<std::string()> deviceCountry;  // asked only when the attribution has no country
  // The engine maker's ad network: its campaign code ("QMR-" and its short name), its network
  // names on each platform, and the name of its campaign-id field.
  std::string engineCampaign;
  std::string engineNetworkAndroid;
  std::string engineNetworkIos;
  std::string engineCampaignIdField;
};

struct AttributionReport {
  std::optional<std::string> campaignCode;
  // Preference key -> text, in writing order ("AttrCache" is the caller's).
  std::vector<std::pair<std::string, std::string>> stored;
  bool organic = true;
  std::vector<std::pair<AnalyticsEvents, std::string>> userProperties;
  std::optional<AnalyticsDictionary> campaignEvent;

  const std::string* Stored(const std::string& key) const;
};

// The campaign codes in the order they are looked for.
std::vector<std::string> CampaignCodes(const AttributionEnvironment& env);
// Network names looked for in a text that is not JSON, in order.
std::vector<std::string> RecognisedNetworks(const AttributionEnvironment& env);

AttributionReport BuildAttributionReport(const std::string& attribution, const AttributionEnvironment& env);
