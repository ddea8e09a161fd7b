// Foreground sessions and the ad trip, on an injected clock.
#include <stdlib.h>

#include "services/analytics/AnalyticsManager.h"
#include "services/session/SessionManager.h"
#include "test_analytics_support.h"

using zqtest::Json;

namespace {

class SessionTest : public zqtest::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    At(0);
    AnalyticsManager::Make();
    session = Make("SessionManager")->AddComponent<SessionManager>();
  }
  // Seconds (fractions allowed) after a fixed UTC moment.
  void At(double seconds) {
    const int64_t ticks = DateTime(2026, 3, 1, 9, 0, 0, 0, DateTimeKind::Utc).Ticks() +
                          static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond);
    DateTime::SetClock([ticks] { return ticks; });
  }
  static size_t HalfHourReports() {
    const auto lines = zqtest::ServiceLines("engine");
    return std::count_if(lines.begin(), lines.end(), [](const Json& l) { return l.value("name", "") == "HalfHourDuration"; });
  }
  static size_t AchievementEvents() {
    const auto lines = zqtest::ReadLines("attribution_events.jsonl");
    return std::count_if(lines.begin(), lines.end(), [](const Json& l) { return l.value("type", "") == "Achievement"; });
  }
  SessionManager* session = nullptr;
};

TEST_F(SessionTest, OnlyAForegroundPeriodLongerThan1800WholeSecondsIsReported) {
  // Whole seconds are rounded half away from zero before the comparison.
  for (const auto& [seconds, reported] :
       std::vector<std::pair<double, bool>>{{1800, false}, {1800.4, false}, {1800.5, true}, {1801, true}}) {
    const size_t before = HalfHourReports();
    const size_t achievementsBefore = AchievementEvents();
    At(0);
    session->OnApplicationPause(false);  // the period starts now
    At(seconds);
    session->OnApplicationPause(true);
    EXPECT_EQ(HalfHourReports() - before, reported ? 1u : 0u) << seconds;
    EXPECT_EQ(AchievementEvents() - achievementsBefore, reported ? 1u : 0u) << seconds;
  }
}

TEST_F(SessionTest, TheTripToAFullScreenAdIsNeitherASessionNorANewPeriod) {
  const DateTime start = session->PaseTime;
  SessionManager::SetAdShow(true);  // what the ads facade does before showing
  EXPECT_TRUE(session->adShow);
  At(4000);
  session->OnApplicationPause(true);
  EXPECT_TRUE(session->adShow);  // still away for the ad
  At(4030);
  session->OnApplicationPause(false);
  EXPECT_FALSE(session->adShow);
  EXPECT_EQ(session->PaseTime, start);
  EXPECT_EQ(HalfHourReports(), 0u);

  // The period that began before the ad goes on: leaving now counts from the start.
  At(4040);
  session->OnApplicationPause(true);
  EXPECT_EQ(HalfHourReports(), 1u);
}

TEST_F(SessionTest, ComingBackStartsANewPeriod) {
  At(1000);
  session->OnApplicationPause(true);  // 1000 s: too short
  At(5000);
  session->OnApplicationPause(false);
  EXPECT_EQ(session->PaseTime, DateTime::UtcNow());
  At(6800);
  session->OnApplicationPause(true);  // exactly 1800 s since coming back
  EXPECT_EQ(HalfHourReports(), 0u);
}

TEST_F(SessionTest, TheEngineDeliversPauseToTheLiveSessionObject) {
  EXPECT_EQ(SessionManager::Instance, session);
  At(2000);
  engine::World::BroadcastApplicationPause(true);
  EXPECT_EQ(HalfHourReports(), 1u);
  session->OnAdShow(true);
  EXPECT_TRUE(session->adShow);
}

TEST_F(SessionTest, TheCountryComesFromTheSystemLocale) {
  const char* saved[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> restore;
  for (const char* name : saved) {
    if (const char* v = getenv(name)) restore.emplace_back(name, v);
    unsetenv(name);
  }
  setenv("LANG", "fr_CA.UTF-8", 1);
  EXPECT_EQ(SessionManager::GetCountry(), "CA");
  setenv("LANG", "C", 1);
  EXPECT_EQ(SessionManager::GetCountry(), "");
  unsetenv("LANG");
  for (const auto& [name, value] : restore) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
