// Design-event ids and deep-link parameters, the text the back ends derive from reports.
#include <gtest/gtest.h>

#include "services/analytics/AnalyticsEvents.h"
#include "services/analytics/AnalyticsFormat.h"

namespace {

// The id is the event name followed by ":key_value" for each parameter, with values in their
// ToText() form: true becomes "c_True". The sixth entry, "f", is left out.
TEST(DesignEventId, TakesTheFirstFiveParametersInOrderAndStopsAtTheLimit) {
  const sdk::ParamDictionary six{{"a", 1}, {"b", "x"}, {"c", true}, {"d", 2.5}, {"e", -3}, {"f", "never"}};
  const sdk::ParamDictionary empty;
  // A null `parameters` stands for a report without a dictionary and gives the same id as an empty
  // one. An `id` of nullopt means there is nothing to send.
  struct Case {
    std::string name;
    const sdk::ParamDictionary* parameters;
    std::optional<std::string> id;
  };
  // The last name is 61 letters plus two "é", so 63 units pass although they take 65 bytes.
  const std::vector<Case> cases = {
      {"Click_Home_Theme", nullptr, "Click_Home_Theme"},
      {"Click_Home_Theme", &empty, "Click_Home_Theme"},
      {"E", &six, "E:a_1:b_x:c_True:d_2.5:e_-3"},
      {std::string(63, 'n'), nullptr, std::string(63, 'n')},
      {std::string(64, 'n'), nullptr, std::nullopt},
      // Counted as the services count: "é" is one unit, not two bytes.
      {std::string(61, 'n') + "\xC3\xA9\xC3\xA9", nullptr, std::string(61, 'n') + "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildDesignEventId(c.name, c.parameters), c.id) << c.name;
}

// A malformed pair is skipped without spoiling the rest: "a=1=2" is dropped, while "b=" is kept
// with an empty value. For a repeated key the first value stays.
TEST(DeepLink, ParsesOnlyALinkWithExactlyOneQueryAndWellFormedPairs) {
  struct Case {
    const char* url;
    sdk::ParamDictionary expected;
  };
  const std::vector<Case> cases = {
      {"zq://open?a=1&b&c=3", {{"a", "1"}, {"c", "3"}}},
      {"https://x.example/p?campaign=spring&level=3", {{"campaign", "spring"}, {"level", "3"}}},
      {"zq://open", {}},
      {"zq://open?a=1?b=2", {}},
      {"zq://open?", {}},
      {"zq://open?a=1=2&b=", {{"b", ""}}},
      {"zq://open?k=first&k=second", {{"k", "first"}}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUrlParams(c.url), c.expected) << c.url;
}

// The numbers are pinned, so inserting or reordering entries ahead of these shows up here.
TEST(AnalyticsCatalogue, NamesRoundTripAndKeepTheirNumbers) {
  EXPECT_EQ(AnalyticsEventsCount, 67);
  EXPECT_STREQ(ToString(AnalyticsEvents::install_site), "install_site");
  EXPECT_EQ(static_cast<int>(AnalyticsEvents::Click_Home_Setting), 21);
  EXPECT_EQ(static_cast<int>(AnalyticsEvents::Click_DailyReward_Collect), 26);
  EXPECT_EQ(static_cast<int>(AnalyticsEvents::Play_Game_Level), 51);
  EXPECT_STREQ(ToString(AnalyticsEvents::LoginResult), "LoginResult");
  for (int i = 0; i < AnalyticsEventsCount; ++i)
    EXPECT_EQ(AnalyticsEventsFromName(ToString(static_cast<AnalyticsEvents>(i))), static_cast<AnalyticsEvents>(i));
  // The lookup is case-sensitive.
  EXPECT_EQ(AnalyticsEventsFromName("Click_home_setting"), std::nullopt);
}

TEST(ParamValue, TextFormsMatchWhatTheServicesShow) {
  EXPECT_EQ(sdk::ParamValue(true).ToText(), "True");
  EXPECT_EQ(sdk::ParamValue(false).ToText(), "False");
  EXPECT_EQ(sdk::ParamValue(50).ToText(), "50");
  // The short decimal form is wanted, not the digits of the nearest double.
  EXPECT_EQ(sdk::ParamValue(0.1).ToText(), "0.1");
  EXPECT_EQ(sdk::ParamValue("Coin").ToText(), "Coin");
}

}  // namespace
