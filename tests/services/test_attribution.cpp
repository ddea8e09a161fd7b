// Install attribution: stored facts, campaign codes, network names and what is reported.
#include "engine/Preferences.h"
#include "services/session/AttributionReport.h"
#include "services/session/KochavaAttributionHandler.h"
#include "services/session/SessionManager.h"
#include "test_analytics_support.h"

using zqtest::Json;

namespace {

// Builds the fixed surroundings of a report, so that time, country and ids don't depend on the
// machine. If `countryAsked` is given, it counts the country lookups and must outlive the returned
// environment.
AttributionEnvironment Env(int* countryAsked = nullptr) {
  AttributionEnvironment env;
  env.adId = "ad-1";
  env.package = "com.quillmere.zada";
  env.platform = "Linux";
  env.nowUtc = "2026-03-01 09:00:00";
  // Holds the pointer by value and accepts null, for tests that don't count.
  env.deviceCountry = [countryAsked] {
    if (countryAsked) ++*countryAsked;
    return std::string("DE");
  };
  env.engineCampaign = "QMR-EA";
  env.engineNetworkAndroid = "Engine Ads - Android";
  env.engineNetworkIos = "Engine Ads - iOS";
  env.engineCampaignIdField = "engine_campaign_id";
  return env;
}

using Props = std::vector<std::pair<AnalyticsEvents, std::string>>;

// Keeps a fact stored as empty text apart from one not stored at all, which a plain default of ""
// would blur.
std::string StoredOr(const AttributionReport& r, const std::string& key) {
  const std::string* v = r.Stored(key);
  return v ? *v : "<absent>";
}

// Without a network the four install facts all become "Organic", and no campaign event is made.
TEST(AttributionReport, AnAttributionWithoutNetworkIsOrganic) {
  int asked = 0;
  const auto r = BuildAttributionReport(R"({"date":"2026-02-27 10:11:12","attribution":"none"})", Env(&asked));
  EXPECT_TRUE(r.organic);
  for (const char* key : {"SessionInstallNetwork", "SessionInstallSite", "SessionKoCompaign", "SessionInstallCreative"})
    EXPECT_EQ(StoredOr(r, key), "Organic") << key;
  EXPECT_EQ(StoredOr(r, "SessionInstallTime"), "2026-02-27 10:11:12");
  EXPECT_EQ(StoredOr(r, "SessionCountry"), "DE");
  // The attribution names no country, so the device is asked, and only once.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(StoredOr(r, "SessionAdId"), "ad-1");
  EXPECT_EQ(StoredOr(r, "SessionPackage"), "com.quillmere.zada");
  EXPECT_EQ(StoredOr(r, "SessionPlatform"), "Linux");
  // Stored, but empty: a missing key would read "<absent>".
  EXPECT_EQ(StoredOr(r, "SessionCampaignIdOrAdId"), "");
  // Order is part of the comparison. CampaignFrom leads here, while reports with a network begin
  // with kochava_campaign.
  EXPECT_EQ(r.userProperties, (Props{{AnalyticsEvents::CampaignFrom, "Organic"},
                                     {AnalyticsEvents::kochava_campaign, "Organic"},
                                     {AnalyticsEvents::install_network, "Organic"},
                                     {AnalyticsEvents::install_creative, "Organic"},
                                     {AnalyticsEvents::install_site, "Organic"}}));
  EXPECT_FALSE(r.campaignEvent);
}

// The order is that of the code list, not of the text: "QMR-GG spring QMR-FB" gives QMR-FB. The
// match is case-sensitive, so "qmr-fb" finds nothing.
TEST(AttributionReport, TheFirstCampaignCodeInOrderWins) {
  struct Case {
    const char* text;
    std::optional<std::string> code;
  };
  const std::vector<Case> cases = {
      {R"({"network":"Google Adwords","campaign":"QMR-GG spring QMR-FB"})", "QMR-FB"},
      {"x QMR-AC QMR-EA", "QMR-EA"},
      {"QMR-TJ then QMR-IR", "QMR-IR"},
      {"QMR-TT QMR-AL", "QMR-TT"},
      {"qmr-fb", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildAttributionReport(c.text, Env()).campaignCode, c.code) << c.text;
}

// Text that cannot be parsed is searched for network names instead of being rejected. When none
// occurs, as in "{not json", the result is organic.
TEST(AttributionReport, ANonJsonTextIsMinedForTheFirstKnownNetwork) {
  struct Case {
    const char* text;
    const char* network;
  };
  const std::vector<Case> cases = {
      {"installed via AppLovin - Android today", "AppLovin - Android"},
      {"Facebook and Instagram", "Facebook"},       // the list's order, not the text's
      {"Instagram, Engine Ads - iOS", "Instagram"},
      {"Engine Ads - Android vs AdColony - Android", "Engine Ads - Android"},
      {"TikTok For Business- iOS", "TikTok For Business- iOS"},
      {"{not json", "Organic"},
  };
  for (const auto& c : cases) {
    const auto r = BuildAttributionReport(c.text, Env());
    EXPECT_EQ(StoredOr(r, "SessionInstallNetwork"), c.network) << c.text;
    EXPECT_EQ(r.organic, std::string(c.network) == "Organic") << c.text;
  }
  // Without a campaign code the network stands in for it.
  const auto r = BuildAttributionReport("installed via AppLovin - Android today", Env());
  // The event is optional and is dereferenced next, so a missing one must end the test here.
  ASSERT_TRUE(r.campaignEvent);
  EXPECT_EQ(r.campaignEvent->ToJson(),
            (Json{{"param", "AppLovin - Android"}, {"install_site", "Organic"}, {"install_network", "AppLovin - Android"},
                  {"kochava_campaign", "Organic"}, {"install_creative", "Organic"}}));
}

// A site ends up in two places, as a parameter of the campaign event and as a user property, and
// the two can differ: for facebook they are "s9" and "FB-s9".
TEST(AttributionReport, TheSiteIsReportedByTheNetworkFamilyTheTextNames) {
  struct Case {
    const char* name;
    std::string text;
    Json siteParameter;  // null: no "install_site" parameter
    std::string siteProperty;
  };
  // A google site is read as JSON, given either as an object or as text holding one. Without a
  // campaign name the property falls back to "Google-Campaign" and the parameter is omitted; if it
  // isn't JSON, both are missing. "Facebook" with a capital does not count as the facebook family,
  // so its site gets no prefix.
  const std::vector<Case> cases = {
      {"google with campaign name",
       R"({"network":"Google Adwords","tracker":"google","site_id":{"campaign_name":"Spring"},"campaign":"QMR-GG"})",
       "Google-Spring", "Google-Spring"},
      {"google site without campaign name", R"({"network":"Google Adwords","tracker":"google","site_id":"{\"x\":1}"})",
       nullptr, "Google-Campaign"},
      {"google site not json", R"({"network":"Google Adwords","tracker":"google","site_id":"plain"})", nullptr, ""},
      {"facebook", R"({"network":"Facebook","tracker":"facebook","site_id":"s9"})", "s9", "FB-s9"},
      {"case-sensitive families", R"({"network":"Facebook","tracker":"Facebook","site_id":"s9"})", "s9", "s9"},
      {"other", R"({"network":"TapJoy - Android","site_id":"tj-site"})", "tj-site", "tj-site"},
  };
  for (const auto& c : cases) {
    const auto r = BuildAttributionReport(c.text, Env());
    ASSERT_TRUE(r.campaignEvent) << c.name;
    const Json params = r.campaignEvent->ToJson();
    // A null expectation means the key itself must be absent, not present with a null value.
    if (c.siteParameter.is_null()) {
      EXPECT_FALSE(params.contains("install_site")) << c.name;
    } else {
      EXPECT_EQ(params["install_site"], c.siteParameter) << c.name;
    }
    // Stays empty if no install_site property was reported, which is what an empty `siteProperty`
    // expects.
    std::string property;
    for (const auto& [name, value] : r.userProperties)
      if (name == AnalyticsEvents::install_site) property = value;
    EXPECT_EQ(property, c.siteProperty) << c.name;
    EXPECT_EQ(r.userProperties.at(0).first, AnalyticsEvents::kochava_campaign) << c.name;
    // Json keeps insertion order, so this checks that "param" was put in first.
    EXPECT_EQ(params.begin().key(), "param") << c.name;
  }
}

// For the campaign or ad id the order is engine_campaign_id, then ad_id, then adgroup_id.
TEST(AttributionReport, FieldsFallBackInTheirOrder) {
  int asked = 0;
  // A numeric creative_id is stored as the text "12", a null campaign counts as missing and
  // becomes "Organic", and a missing date is replaced by the environment's current time.
  auto r = BuildAttributionReport(
      R"({"network":"Snapchat","country":"BR","ad_id":"a7","adgroup_id":"g3","creative_id":12,"campaign":null})", Env(&asked));
  EXPECT_EQ(StoredOr(r, "SessionCountry"), "BR");
  EXPECT_EQ(asked, 0);  // no bridge call when the attribution knows the country
  EXPECT_EQ(StoredOr(r, "SessionCampaignIdOrAdId"), "a7");
  EXPECT_EQ(StoredOr(r, "SessionInstallCreative"), "12");
  EXPECT_EQ(StoredOr(r, "SessionKoCompaign"), "Organic");
  EXPECT_EQ(StoredOr(r, "SessionInstallTime"), "2026-03-01 09:00:00");

  // ad_id is present too, but the engine's own field, whose name comes from the environment, goes
  // first.
  r = BuildAttributionReport(R"({"network":"Snapchat","engine_campaign_id":"e1","ad_id":"a7"})", Env());
  EXPECT_EQ(StoredOr(r, "SessionCampaignIdOrAdId"), "e1");
  r = BuildAttributionReport(R"({"network":"Snapchat","adgroup_id":"g3"})", Env());
  EXPECT_EQ(StoredOr(r, "SessionCampaignIdOrAdId"), "g3");
}

// Runs the handler inside the engine, with stored preferences and real back ends, where the tests
// above call only the function that builds the report.
class AttributionHandlerTest : public zqtest::ServicesFixture {
 protected:
  // The settings must precede the component, which receives the text after the delay: 0.5 s lies
  // within the one second stepped. The manager must exist by then for the report to reach the back
  // ends.
  void Receive(const std::string& text) {
    engine::Settings::Override("attribution_text", text);
    engine::Settings::Override("attribution_delay_s", 0.5);
    if (!AnalyticsManager::CheckInstance()) AnalyticsManager::Make();
    Make("KochavaAttributionHandler")->AddComponent<KochavaAttributionHandler>();
    StepSeconds(1);
  }
};

TEST_F(AttributionHandlerTest, TheSdkHandsOverTheAttributionWhichIsStoredAndReported) {
  // Stored before the handler runs, which takes the ad id from this preference.
  engine::Preferences::SetString("AD_ID", "ad-from-facade");
  Receive(R"({"network":"Facebook","site_id":"s9","campaign":"QMR-FB spring","creative_id":"cr1","country":"US"})");

  EXPECT_EQ(engine::Preferences::GetInt("AttrCache"), 1);
  EXPECT_EQ(engine::Preferences::GetString("SessionInstallNetwork"), "Facebook");
  EXPECT_EQ(engine::Preferences::GetString("SessionKoCompaign"), "QMR-FB spring");
  EXPECT_EQ(engine::Preferences::GetString("SessionAdId"), "ad-from-facade");
  EXPECT_EQ(engine::Preferences::GetString("SessionCountry"), "US");
  EXPECT_EQ(engine::Preferences::GetString("SessionPackage"), "com.quillmere.zada");

  const auto flurry = zqtest::ServiceLines("flurry");
  std::vector<std::string> properties;
  for (const auto& l : flurry)
    if (l["call"] == "AddUserPropertyValue") properties.push_back(l["name"].get<std::string>() + "=" + l["value"].get<std::string>());
  // The properties go out in this order, and the campaign event follows as the last flurry line.
  // "param" carries the code QMR-FB, while kochava_campaign keeps the full text "QMR-FB spring".
  EXPECT_EQ(properties, (std::vector<std::string>{"kochava_campaign=QMR-FB spring", "install_network=Facebook",
                                                  "install_creative=cr1", "install_site=s9"}));
  EXPECT_EQ(flurry.back(), (Json{{"call", "LogEvent"}, {"name", "Campaign"},
                                 {"parameters", {{"param", "QMR-FB"}, {"install_site", "s9"}, {"install_network", "Facebook"},
                                                 {"kochava_campaign", "QMR-FB spring"}, {"install_creative", "cr1"}}}}));
}

// Neither the facts nor the AttrCache flag are written, so nothing marks the attribution as
// received.
TEST_F(AttributionHandlerTest, AnEmptyAttributionIsIgnored) {
  Receive("");
  EXPECT_FALSE(engine::Preferences::HasKey("AttrCache"));
  EXPECT_FALSE(engine::Preferences::HasKey("SessionInstallNetwork"));
}

// The exception from UserProperty must not escape into the frame loop, or Receive() would throw.
// The facts and the flag are still found in the preferences, so storing does not depend on the
// report succeeding.
TEST_F(AttributionHandlerTest, AFailingUserPropertyStopsTheReportButNotTheGame) {
  engine::Settings::Override("analytics_fail_flurry", true);
  Receive(R"({"campaign":"c"})");
  EXPECT_EQ(engine::Preferences::GetInt("AttrCache"), 1);
  EXPECT_EQ(engine::Preferences::GetString("SessionKoCompaign"), "c");
}

// Both calls are static and need no handler component in the scene. Their lines go to a file of
// their own, in the order of the calls.
TEST_F(AttributionHandlerTest, AdEventsReachTheAttributionSdk) {
  KochavaAttributionHandler::ReportAdClick();
  KochavaAttributionHandler::ReportAdView();
  const auto lines = zqtest::ReadLines("attribution_events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["type"], "AdClick");
  EXPECT_EQ(lines[1]["type"], "AdView");
}

}  // namespace
