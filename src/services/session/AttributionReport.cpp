/*
 * Works out, from one attribution text, what to store and what to report. The raw text is searched
 * for a campaign code, then read as a JSON object or, failing that, searched for a known network
 * name. Both ways fill the same Fields map, from which the stored facts are taken with fallbacks
 * for absent members. Whether that map has a "network" member then splits the result: without one
 * the report is organic and has no campaign event.
 */
#include "services/session/AttributionReport.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/InputLimits.h"

namespace {

using Fields = std::map<std::string, std::string>;

// Strings come out without quotes and anything else as its JSON text: 12 becomes "12", and a
// nested object stays parseable, which the site handling in BuildAttributionReport relies on.
std::string Text(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The members of a JSON object as text; none when the text is not a JSON object. Null
// members count as absent.
std::optional<Fields> ReadObject(const std::string& text) {
  auto doc = engine::InputLimits::ParseJson(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  Fields fields;
  for (const auto& [key, value] : doc->items())
    if (!value.is_null()) fields[key] = Text(value);
  return fields;
}

// The fallback stands in for an absent member only; one that is present but empty stays empty.
std::string Or(const Fields& fields, const std::string& key, const std::string& fallback) {
  auto it = fields.find(key);
  return it == fields.end() ? fallback : it->second;
}

// An empty `part` must not match: find would report it at position 0, so an unset environment name
// would be recognised in every text.
bool Contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

}  // namespace

const std::string* AttributionReport::Stored(const std::string& key) const {
  for (const auto& [k, v] : stored)
    if (k == key) return &v;
  return nullptr;
}

std::vector<std::string> CampaignCodes(const AttributionEnvironment& env) {
  return {env.engineCampaign, "QMR-FB", "QMR-GG", "QMR-TT", "QMR-AL", "QMR-IR", "QMR-TJ", "QMR-AC"};
}

std::vector<std::string> RecognisedNetworks(const AttributionEnvironment& env) {
  return {env.engineNetworkAndroid, "AdColony - Android", "AppLovin - Android", "Google Adwords",
          "TapJoy - Android", "ironSource - Android", "TikTok For Business- Android", "Snapchat", "Facebook",
          "Instagram", "Restricted", "BIGO Ads - Android", env.engineNetworkIos, "AdColony - iOS",
          "AppLovin - iOS", "TapJoy - iOS", "ironSource - iOS", "TikTok For Business- iOS", "BIGO Ads - iOS"};
}

AttributionReport BuildAttributionReport(const std::string& attribution, const AttributionEnvironment& env) {
  AttributionReport report;
  // The whole text is searched, not one field, and list order decides: with both "QMR-GG" and
  // "QMR-FB" in it, "QMR-FB" wins because it is listed earlier.
  for (const auto& code : CampaignCodes(env)) {
    if (Contains(attribution, code)) {
      report.campaignCode = code;
      break;
    }
  }
  report.stored.emplace_back("SessionAdId", env.adId);
  report.stored.emplace_back("SessionPackage", env.package);
  report.stored.emplace_back("SessionPlatform", env.platform);

  Fields fields;
  if (auto parsed = ReadObject(attribution)) {
    fields = std::move(*parsed);
  } else {
    // Only the network can be recovered this way. A bare text containing "Facebook" gives that
    // network, while site, campaign and creative fall back to "Organic".
    for (const auto& network : RecognisedNetworks(env)) {
      if (Contains(attribution, network)) {
        fields["network"] = network;
        break;
      }
    }
  }

  const std::string network = Or(fields, "network", "Organic");
  const std::string site = Or(fields, "site_id", "Organic");
  const std::string campaign = Or(fields, "campaign", "Organic");
  const std::string creative = Or(fields, "creative_id", "Organic");
  std::string country;
  if (auto it = fields.find("country"); it != fields.end()) {
    country = it->second;
  } else if (env.deviceCountry) {
    country = env.deviceCountry();
  }
  std::string campaignId;
  // The first member present wins, in this order, and the id stays empty when none is. The
  // empty-key test keeps an unset field name from matching a member whose name is empty.
  for (const std::string& key : {env.engineCampaignIdField, std::string("ad_id"), std::string("adgroup_id")}) {
    if (auto it = fields.find(key); !key.empty() && it != fields.end()) {
      campaignId = it->second;
      break;
    }
  }
  // These entries are added for organic and paid installs alike, so storing a new report
  // overwrites each value of an earlier one.
  report.stored.emplace_back("SessionInstallTime", Or(fields, "date", env.nowUtc));
  report.stored.emplace_back("SessionInstallNetwork", network);
  report.stored.emplace_back("SessionInstallSite", site);
  report.stored.emplace_back("SessionCountry", country);
  report.stored.emplace_back("SessionKoCompaign", campaign);
  report.stored.emplace_back("SessionInstallCreative", creative);
  report.stored.emplace_back("SessionCampaignIdOrAdId", campaignId);

  auto& props = report.userProperties;
  // Presence counts, not the value: `network` already holds "Organic" as its fallback here, so
  // comparing that text could not tell an absent member from one saying "Organic".
  if (!fields.count("network")) {
    report.organic = true;
    props = {{AnalyticsEvents::CampaignFrom, "Organic"},
             {AnalyticsEvents::kochava_campaign, campaign},
             {AnalyticsEvents::install_network, network},
             {AnalyticsEvents::install_creative, creative},
             {AnalyticsEvents::install_site, site}};
    return report;
  }

  report.organic = false;
  // The matched code is preferred: a text with "QMR-TT" sends that as "param", and one without any
  // known code sends the network name.
  const std::string code = report.campaignCode.value_or(network);
  props = {{AnalyticsEvents::kochava_campaign, campaign},
           {AnalyticsEvents::install_network, network},
           {AnalyticsEvents::install_creative, creative}};
  AnalyticsDictionary parameters{{"param", code}};
  // Matched against the raw text and case-sensitive; a text containing both "google" and
  // "facebook" takes this branch.
  if (Contains(attribution, "google")) {
    // Here the site is expected to be an object itself: {"campaign_name":"Spring"} gives
    // "Google-Spring" in both the event and the user property.
    if (auto siteFields = ReadObject(site)) {
      if (auto it = siteFields->find("campaign_name"); it != siteFields->end()) {
        const std::string googleSite = "Google-" + it->second;
        parameters.Set("install_site", googleSite);
        props.emplace_back(AnalyticsEvents::install_site, googleSite);
      } else {
        props.emplace_back(AnalyticsEvents::install_site, "Google-Campaign");
      }
    }
  } else if (Contains(attribution, "facebook")) {
    // The event keeps the bare site and only the user property gets the prefix: site "123" is sent
    // as "123" and set as "FB-123".
    parameters.Set("install_site", site);
    props.emplace_back(AnalyticsEvents::install_site, "FB-" + site);
  } else {
    parameters.Set("install_site", site);
    props.emplace_back(AnalyticsEvents::install_site, site);
  }
  parameters.Set("install_network", network);
  parameters.Set("kochava_campaign", campaign);
  parameters.Set("install_creative", creative);
  report.campaignEvent = std::move(parameters);
  return report;
}
