// The dispatcher and its five back ends, read back from what the desktop services write.
#include <functional>
#include <map>

#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/FirebasePlatform.h"
#include "test_analytics_support.h"

using zqtest::Json;

namespace {

// What each service should have received for one report; services not named get nothing.
using Expected = std::map<std::string, std::vector<Json>>;

// One row of the table: a label for failure messages, the call under test and the lines it should
// leave behind. The call takes the manager as an argument, so rows can be built before a manager
// exists.
struct FormCase {
  const char* name;
  std::function<void(AnalyticsManager&)> send;
  Expected expected;
};

// Puts the back ends' own view of what they were handed on record.
class TamperingPlatform : public AnalyticsPlatform {
 public:
  // This form carries no dictionary, so there is nothing to alter.
  void SendEvent(AnalyticsEvents) override {}
  // The dictionary comes by value, as the overridden signature demands, so a change made here
  // could reach another back end only if copies of AnalyticsDictionary shared their storage.
  void SendEvent(AnalyticsEvents, AnalyticsDictionary parameters) override { Tamper(parameters); }
  void SendEvent(const std::string&, AnalyticsDictionary parameters) override { Tamper(parameters); }
  // Overwrites the key that the test's own reports use and adds one they lack, so both a changed
  // value and an added key would show in a later back end's line.
  static void Tamper(AnalyticsDictionary& parameters) {
    parameters.Set("param", "tampered");
    parameters.Set("extra", 1);
  }
};

// Runs on the data folder of ServicesFixture, where each service appends JSON lines to its own
// file. A test takes Marks(), sends, and reads with LinesAfter() what was added since, so lines
// from starting the back ends or from earlier sends don't count.
class AnalyticsTest : public zqtest::ServicesFixture {
 protected:
  // Walks the full service list, not just the keys of `expected`, so a line at a service that
  // should get nothing fails too. Keys of `expected` must be names from AnalyticsServices(), as
  // others are not looked up.
  void ExpectReceived(const std::map<std::string, size_t>& marks, const Expected& expected, const char* label) {
    for (const auto& service : zqtest::AnalyticsServices()) {
      auto it = expected.find(service);
      const std::vector<Json> want = it == expected.end() ? std::vector<Json>{} : it->second;
      // Both sides become one JSON array, so the number and order of lines are compared together.
      // Json is ordered_json, which makes the order of keys within a line count as well.
      EXPECT_EQ(Json(LinesAfter(service, marks.at(service))), Json(want)) << label << " -> " << service;
    }
  }
};

TEST_F(AnalyticsTest, EveryFormOfReportReachesEachBackEndAsItsServiceExpects) {
  // Mixes text and a number, so that 50 and "50" tell apart the services that take objects from
  // those that take text. The "dictionary" row captures it by reference, so it must outlive
  // `cases`.
  const AnalyticsDictionary reward{{"RewardType", "Coin"}, {"Count", 50}};
  // After a service name, the outer braces are the vector of lines and the next ones a single JSON
  // object built from key and value pairs. In the progression rows a score of 0 is still written,
  // while -1 leaves the "score" key out.
  const std::vector<FormCase> cases = {
      {"plain event", [](AnalyticsManager& m) { m.SendEvent(AnalyticsEvents::Click_Home_Setting); },
       {{"engine", {{{"call", "CustomEvent"}, {"name", "Click_Home_Setting"}}}},
        {"flurry", {{{"call", "LogEvent"}, {"name", "Click_Home_Setting"}}}},
        {"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "Click_Home_Setting"}}}},
        {"firebase", {{{"call", "LogEvent"}, {"name", "Click_Home_Setting"}}}},
        {"gameanalytics", {{{"call", "NewDesignEvent"}, {"eventName", "Click_Home_Setting"}}}}}},
      {"single param", [](AnalyticsManager& m) { m.SendEvent(AnalyticsEvents::Play_Game_Level, "12"); },
       {{"engine", {{{"call", "CustomEvent"}, {"name", "Play_Game_Level"}, {"parameters", {{"param", "12"}}}}}},
        {"flurry", {{{"call", "LogEvent"}, {"name", "Play_Game_Level"}, {"parameters", {{"param", "12"}}}}}},
        {"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "Play_Game_Level"}, {"parameters", {{"param", "12"}}}}}},
        {"firebase", {{{"call", "LogEvent"}, {"name", "Play_Game_Level"}, {"parameters", {{"param", "12"}}}}}},
        {"gameanalytics", {{{"call", "NewDesignEvent"}, {"eventName", "Play_Game_Level:param_12"}}}}}},
      // Typed values stay typed where the service takes objects and become text where it takes text.
      {"dictionary", [&](AnalyticsManager& m) { m.SendEvent(AnalyticsEvents::Click_DailyReward_Collect, reward); },
       {{"engine", {{{"call", "CustomEvent"}, {"name", "Click_DailyReward_Collect"},
                     {"parameters", {{"RewardType", "Coin"}, {"Count", 50}}}}}},
        {"flurry", {{{"call", "LogEvent"}, {"name", "Click_DailyReward_Collect"},
                     {"parameters", {{"RewardType", "Coin"}, {"Count", "50"}}}}}},
        {"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "Click_DailyReward_Collect"},
                       {"parameters", {{"RewardType", "Coin"}, {"Count", 50}}}}}},
        {"firebase", {{{"call", "LogEvent"}, {"name", "Click_DailyReward_Collect"},
                       {"parameters", {{"RewardType", "Coin"}, {"Count", "50"}}}}}},
        {"gameanalytics",
         {{{"call", "NewDesignEvent"}, {"eventName", "Click_DailyReward_Collect:RewardType_Coin:Count_50"}}}}}},
      {"string key", [](AnalyticsManager& m) { m.SendEvent("custom_key", {{"on", true}}); },
       {{"engine", {{{"call", "CustomEvent"}, {"name", "custom_key"}, {"parameters", {{"on", true}}}}}},
        {"flurry", {{{"call", "LogEvent"}, {"name", "custom_key"}, {"parameters", {{"on", "True"}}}}}},
        {"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "custom_key"}, {"parameters", {{"on", true}}}}}},
        {"firebase", {{{"call", "LogEvent"}, {"name", "custom_key"}, {"parameters", {{"on", "True"}}}}}},
        {"gameanalytics", {{{"call", "NewDesignEvent"}, {"eventName", "custom_key:on_True"}}}}}},
      {"unlock achievement", [](AnalyticsManager& m) { m.SendUnlockAchievementEvent("Play_Game_Pass20Level"); },
       {{"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "fb_mobile_achievement_unlocked"},
                       {"parameters", {{"fb_description", "Play_Game_Pass20Level"}}}}}},
        {"firebase", {{{"call", "LogEvent"}, {"name", "unlock_achievement"},
                       {"parameters", {{"achievement_id", "Play_Game_Pass20Level"}}}}}}}},
      {"one-day retain", [](AnalyticsManager& m) { m.SendOneDayRetain(); },
       {{"facebook", {{{"call", "LogAppEvent"}, {"logEvent", "fb_mobile_search"}}}}}},
      {"user property", [](AnalyticsManager& m) { m.UserProperty(AnalyticsEvents::install_site, "site-7"); },
       {{"flurry", {{{"call", "AddUserPropertyValue"}, {"name", "install_site"}, {"value", "site-7"}}}},
        {"facebook", {{{"call", "UpdateUserProperties"}, {"parameters", {{"install_site", "site-7"}}}}}},
        {"firebase", {{{"call", "SetUserProperty"}, {"name", "install_site"}, {"value", "site-7"}}}}}},
      {"progression with score",
       [](AnalyticsManager& m) { m.SendProgressionEvent(AnalyticStatus::Complete, "world1", "level2", "", 0); },
       {{"gameanalytics", {{{"call", "NewProgressionEvent"}, {"status", "Complete"}, {"progression01", "world1"},
                            {"progression02", "level2"}, {"progression03", ""}, {"score", 0}}}}}},
      {"progression without score",
       [](AnalyticsManager& m) { m.SendProgressionEvent(AnalyticStatus::Fail, "w", "", "", -1); },
       {{"gameanalytics", {{{"call", "NewProgressionEvent"}, {"status", "Fail"}, {"progression01", "w"},
                            {"progression02", ""}, {"progression03", ""}}}}}},
      {"progression start", [](AnalyticsManager& m) { m.SendProgressionEvent(AnalyticStatus::Start, "a", "b", "c", 7); },
       {{"gameanalytics", {{{"call", "NewProgressionEvent"}, {"status", "Start"}, {"progression01", "a"},
                            {"progression02", "b"}, {"progression03", "c"}, {"score", 7}}}}}},
  };
  // One manager serves the whole table, so the service files grow from row to row.
  auto& manager = ReadyManager();
  for (const auto& c : cases) {
    // Has to be taken before the send. At the first row flurry's file already holds its start
    // lines, such as "Build", and without the mark they would be compared with the row's single
    // expected line.
    const auto marks = Marks();
    c.send(manager);
    ExpectReceived(marks, c.expected, c.name);
  }
}

// The order matters beyond the start: reports walk the back ends in this sequence, which the test
// of the unguarded user property relies on.
TEST_F(AnalyticsTest, BackEndsAreStartedInOrderWithTheirServices) {
  auto& manager = ReadyManager();
  // Stops here on a wrong count, since the loop below indexes up to 4 without a check.
  ASSERT_EQ(manager.m_platforms.size(), 5u);
  const std::vector<std::string> order = {"EngineAnalyticsPlatform", "FlurryPlatform", "FacebookPlatform",
                                          "FirebasePlatform", "GameAnalyticPlatform"};
  for (size_t i = 0; i < order.size(); ++i) {
    const AnalyticsPlatform& platform = *manager.m_platforms[i];
    // typeid on a reference to a polymorphic object gives the type of the actual back end. The
    // text of name() depends on the toolchain and may be mangled, so the class name is searched
    // for within it.
    const std::string type = typeid(platform).name();
    EXPECT_NE(type.find(order[i]), std::string::npos) << i;
  }
  // at() throws on a missing line, which fails the test instead of reading past the end.
  EXPECT_EQ(zqtest::ServiceLines("flurry").at(0),
            (Json{{"call", "Build"}, {"crashReporting", true}, {"logEnabled", true}, {"logLevel", 2}, {"hasApiKey", true}}));
  EXPECT_EQ(zqtest::ServiceLines("flurry").at(1), (Json{{"call", "SetIAPReportingEnabled"}, {"enabled", false}}));
  const auto firebase = zqtest::ServiceLines("firebase");
  // Guards the plain index below; the contents of the other firebase lines are not compared.
  ASSERT_GE(firebase.size(), 3u);
  EXPECT_EQ(firebase[1], (Json{{"call", "SetUserProperty"}, {"name", "sign_up_method"}, {"value", "Google"}}));
  // A successful firebase check also brings up the remote configuration; the test with a failing
  // check expects the opposite.
  EXPECT_TRUE(FirebaseRemoteConfig::Instance().IsInit);
}

TEST_F(AnalyticsTest, EachBackEndWorksOnItsOwnCopyOfTheDictionary) {
  auto& manager = ReadyManager();
  manager.AttachPlatform<TamperingPlatform>(0);  // first in line, so a leak would reach all others

  // Not const, because the marks are read with operator[] and taken again for the second report.
  auto marks = Marks();
  manager.SendEvent(AnalyticsEvents::Click_ThemeDialog_ThemeBtn, "bg_3");
  // gameanalytics is absent here because its line carries an id text and no "parameters" object;
  // the second report covers it.
  for (const auto& service : {"engine", "flurry", "facebook", "firebase"})
    EXPECT_EQ(LinesAfter(service, marks[service]).at(0)["parameters"], (Json{{"param", "bg_3"}})) << service;

  // A named dictionary this time, so that the caller's own object can be checked after the send as
  // well.
  AnalyticsDictionary caller{{"param", "mine"}};
  marks = Marks();
  manager.SendEvent(AnalyticsEvents::ShowMakeMoneyPanel, caller);
  EXPECT_EQ(caller, (AnalyticsDictionary{{"param", "mine"}}));
  // Had the changes leaked, the id would read "ShowMakeMoneyPanel:param_tampered:extra_1".
  EXPECT_EQ(LinesAfter("gameanalytics", marks["gameanalytics"]).at(0)["eventName"], "ShowMakeMoneyPanel:param_mine");
}

TEST_F(AnalyticsTest, AFailingBackEndIsSkippedWhileTheOthersStillReceive) {
  // The passes share one fixture: the first call of ReadyManager() builds the manager and later
  // ones return the same one.
  for (const std::string failing : {"engine", "flurry", "facebook", "gameanalytics"}) {
    auto& manager = ReadyManager();
    // Set after ReadyManager(), so in the first pass the back ends have started normally and only
    // the send meets the failure.
    engine::Settings::Override("analytics_fail_" + failing, true);
    const auto marks = Marks();
    EXPECT_NO_THROW(manager.SendEvent(AnalyticsEvents::Click_Game_Shuffle, "3"));
    // With "flurry" failing, for example, flurry gains no line while engine before it and
    // facebook, firebase and gameanalytics after it gain one each.
    for (const auto& service : zqtest::AnalyticsServices())
      EXPECT_EQ(LinesAfter(service, marks.at(service)).size(), service == failing ? 0u : 1u)
          << failing << " failing, " << service;
    // Without this the second pass would run with two failing back ends, and engine would show 0
    // lines where 1 is expected.
    engine::Settings::Override("analytics_fail_" + failing, false);
  }
}

// SendEvent catches what a back end throws, but UserProperty lets it out to its caller. Code that
// sends user properties must therefore be ready for an exception and for only part of the back
// ends having been served.
TEST_F(AnalyticsTest, UserPropertyIsNotGuardedSoAFailureStopsTheWalk) {
  auto& manager = ReadyManager();
  engine::Settings::Override("analytics_fail_facebook", true);
  const auto marks = Marks();
  EXPECT_THROW(manager.UserProperty(AnalyticsEvents::CampaignFrom, "Organic"), std::runtime_error);
  EXPECT_EQ(LinesAfter("flurry", marks.at("flurry")).size(), 1u);    // before the failing one
  EXPECT_EQ(LinesAfter("firebase", marks.at("firebase")).size(), 0u);  // after it: never asked
}

TEST_F(AnalyticsTest, FirebaseDropsReportsUntilItsCheckHasSucceeded) {
  // Make() is called directly because ReadyManager() would step three frames and let the checks
  // finish.
  auto& manager = *AnalyticsManager::Make();  // no frame yet: both checks still pending
  auto marks = Marks();
  manager.SendEvent(AnalyticsEvents::Home_Scene_Show);
  for (const auto& service : zqtest::AnalyticsServices()) {
    // facebook is silent for the same reason as firebase: its initialisation also needs frames to
    // pass. The other three write from the start.
    const bool ready = service != "firebase" && service != "facebook";
    EXPECT_EQ(LinesAfter(service, marks.at(service)).size(), ready ? 1u : 0u) << service;
  }
  // The same number of frames that ReadyManager() grants.
  Step(3);
  // Taken again after the frames, so lines that the back ends write while starting are not counted
  // as the report.
  marks = Marks();
  manager.SendEvent(AnalyticsEvents::Home_Scene_Show);
  EXPECT_EQ(LinesAfter("firebase", marks.at("firebase")).size(), 1u);
}

TEST_F(AnalyticsTest, FirebaseStaysSilentForTheRunWhenItsCheckFails) {
  // Must be set before ReadyManager(), as the check runs during its frames. The value 3 arrives as
  // UnavilableMissing.
  engine::Settings::Override("firebase_dependency_status", 3);
  auto& manager = ReadyManager();
  // The back ends are components on the manager's own game object, which is how a test gets at
  // their state.
  auto* firebase = manager.gameObject()->GetComponent<FirebasePlatform>();
  ASSERT_NE(firebase, nullptr);
  EXPECT_EQ(firebase->dependencyStatus, sdk::DependencyStatus::UnavilableMissing);
  EXPECT_FALSE(firebase->isInit);
  manager.SendEvent(AnalyticsEvents::Show_FreeCoins);
  manager.UserProperty(AnalyticsEvents::install_network, "x");
  // Reads the whole file without a mark: even the "sign_up_method" property that a successful
  // start writes must be missing.
  EXPECT_TRUE(zqtest::ServiceLines("firebase").empty());
  // Instance() is asked only if CheckInstance() holds, so the line passes both with no remote
  // configuration and with one that is not initialised.
  EXPECT_FALSE(FirebaseRemoteConfig::CheckInstance() && FirebaseRemoteConfig::Instance().IsInit);
}

TEST_F(AnalyticsTest, AnOutOfRangeDependencyStatusCountsAsUnavailable) {
  // 1e300 has no int value: converting it was undefined behaviour.
  engine::Settings::Override("firebase_dependency_status", 1e300);
  auto& manager = ReadyManager();
  auto* firebase = manager.gameObject()->GetComponent<FirebasePlatform>();
  ASSERT_NE(firebase, nullptr);
  // The value falls back to a status of its own kind, and isInit stays false as it does for the
  // status in the test above.
  EXPECT_EQ(firebase->dependencyStatus, sdk::DependencyStatus::UnavailableOther);
  EXPECT_FALSE(firebase->isInit);
}

TEST_F(AnalyticsTest, FacebookStaysSilentWhenTheSdkNeverInitialises) {
  // Set before the manager is made, since the start is what reads the outcome.
  engine::Settings::Override("facebook_init_ok", false);
  auto& manager = ReadyManager();
  manager.SendEvent(AnalyticsEvents::Show_LuckyPlate);
  manager.SendOneDayRetain();
  manager.UserProperty(AnalyticsEvents::install_site, "s");
  const auto lines = zqtest::ServiceLines("facebook");
  // The attempt to initialise is recorded even though it fails. The event, the one-day retain and
  // the user property sent afterwards add nothing, so "Init" stays the only line in the file.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["call"], "Init");
}

// The limit covers the joined id, with event name, separators and key included. An id that reaches
// it is not shortened; the report is left out for this service.
TEST_F(AnalyticsTest, ADesignEventIdThatReachesTheLimitIsDroppedOnlyByGameAnalytics) {
  auto& manager = ReadyManager();
  // "Show_Game_Dictionary:word_" is 26 characters: a 37-letter value makes 63, 38 makes 64.
  for (const auto& [length, sent] : std::vector<std::pair<size_t, bool>>{{37, true}, {38, false}}) {
    // New marks for each length, because the first pass leaves a line in the files that the second
    // pass reads again.
    const auto marks = Marks();
    const std::string word(length, 'q');
    manager.SendEvent(AnalyticsEvents::Show_Game_Dictionary, {{"word", word}});
    EXPECT_EQ(LinesAfter("gameanalytics", marks.at("gameanalytics")).size(), sent ? 1u : 0u) << length;
    // The value arrives at full length here, so the limit does not touch the dictionary that other
    // back ends get.
    EXPECT_EQ(LinesAfter("engine", marks.at("engine")).at(0)["parameters"]["word"], word);
    EXPECT_EQ(LinesAfter("firebase", marks.at("firebase")).size(), 1u);
  }
}

TEST_F(AnalyticsTest, TheDeferredDeepLinkIsReportedThroughEveryBackEnd) {
  // A row pairs a link with the parameters its report should carry.
  struct Case {
    const char* link;
    Json parameters;  // null: no FacebookDeepLink report
  };
  // In the first link "b" has no "=" and is skipped while its neighbours are kept. A link without
  // a query, or with a second "?", yields no parameters, and then no event is sent.
  const std::vector<Case> cases = {
      {"zq://open?a=1&b&c=3", {{"a", "1"}, {"c", "3"}}},
      {"zq://open", nullptr},
      {"zq://open?a=1?b=2", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    // The link is picked up while the back ends start, so it has to be in place before the manager
    // is made.
    engine::Settings::Override("facebook_deep_link", c.link);
    ReadyManager();
    const auto engineLines = zqtest::ServiceLines("engine");
    // value() supplies an empty text for lines that have no "name", where a plain lookup on a
    // const object would not be allowed.
    const auto hits = std::count_if(engineLines.begin(), engineLines.end(),
                                    [](const Json& l) { return l.value("name", "") == "FacebookDeepLink"; });
    if (c.parameters.is_null()) {
      EXPECT_EQ(hits, 0) << c.link;
    } else {
      // Ends the test on a wrong count, as the back() calls below assume that the report is the
      // last line written.
      ASSERT_EQ(hits, 1) << c.link;
      EXPECT_EQ(engineLines.back()["parameters"], c.parameters);
      EXPECT_EQ(zqtest::ServiceLines("gameanalytics").back()["eventName"], "FacebookDeepLink:a_1:c_3");
      EXPECT_EQ(zqtest::ServiceLines("facebook").back()["parameters"], c.parameters);
    }
    // ReadyManager() would otherwise return the existing manager, whose start is over, and the
    // next link would never be read. The step lets a frame pass after the destruction.
    AnalyticsManager::Instance().Destroy();
    Step();
    // Hits are counted over the whole engine file, so the first row's report would still be found
    // in the second row, which expects 0. The other files can stay, since only their last line is
    // read.
    std::filesystem::remove(engine::Paths::DataDir() / "analytics_engine.jsonl");
  }
}

TEST_F(AnalyticsTest, ANamedSendGoesOutAsTheCatalogueEventOrUnderItsOwnKey) {
  // SendNamed is static and takes no manager, so one has to be running before it is called.
  ReadyManager();
  const auto marks = Marks();
  // An empty dictionary goes out as a plain event: the expected line has no "parameters" key at
  // all.
  AnalyticsManager::SendNamed("AdView", {});
  AnalyticsManager::SendNamed("Game_Run_Frame", {{"desktop", "60"}});
  AnalyticsManager::SendNamed("not_in_catalogue", {{"k", "v"}});
  // flurry alone is compared, as the table test above covers how the forms differ between
  // services.
  EXPECT_EQ(Json(LinesAfter("flurry", marks.at("flurry"))),
            (Json{{{"call", "LogEvent"}, {"name", "AdView"}},
                  {{"call", "LogEvent"}, {"name", "Game_Run_Frame"}, {"parameters", {{"desktop", "60"}}}},
                  {{"call", "LogEvent"}, {"name", "not_in_catalogue"}, {"parameters", {{"k", "v"}}}}}));
}

}  // namespace
