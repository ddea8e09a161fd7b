#pragma once
// A headless engine with a fresh data folder and preference store per test, the plain managers
// the services reach (events, remote configuration, player data), and a reader for the JSON lines
// the desktop analytics stand-ins write.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/DateTime.h"
#include "core/EventManager.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "sdk/analytics/DesktopRecorder.h"
#include "sdk/attribution/AttributionService.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/FirebaseRemoteConfig.h"
#include "storage/PlayerDataModule.h"
#include "support/EngineFixture.h"

namespace zqtest {

using Json = nlohmann::ordered_json;

inline const std::vector<std::string>& AnalyticsServices() {
  static const std::vector<std::string> names = {"engine", "flurry", "facebook", "firebase", "gameanalytics"};
  return names;
}

// Every line written so far to "analytics_<service>.jsonl" (or another file in the data folder).
inline std::vector<Json> ReadLines(const std::string& fileName) {
  sdk::FlushAnalyticsFiles();
  std::vector<Json> lines;
  std::ifstream in(engine::Paths::DataDir() / fileName);
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  return lines;
}
inline std::vector<Json> ServiceLines(const std::string& service) {
  return ReadLines("analytics_" + service + ".jsonl");
}

class ServicesFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_services_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern;
    m_OldDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(m_Dir);
    ASSERT_TRUE(engine::Preferences::Open(m_Dir / "prefs.sqlite"));
    engine::Settings::Reload();
    engine::Settings::Override("network_reachable", true);
    events = MakeSingleton<EventManager>();
    remoteConfig = MakeSingleton<FirebaseRemoteConfig>();
    NewPlayerData();
  }

  // A player data module as a new run builds it, its vibration linked to the remote configuration.
  PlayerDataModule& NewPlayerData() {
    playerData.reset();
    PlayerDataModule::Links links;
    links.RemoteVibrateValue = [] { return FirebaseRemoteConfig::Instance().GetVibrate(); };
    playerData = MakeSingleton<PlayerDataModule>(std::move(links));
    return *playerData;
  }
  // The remote configuration as a new run builds it (not yet fetched).
  FirebaseRemoteConfig& NewRemoteConfig() {
    remoteConfig.reset();
    remoteConfig = MakeSingleton<FirebaseRemoteConfig>();
    return *remoteConfig;
  }

  void TearDown() override {
    sdk::FlushAnalyticsFiles();
    EngineFixture::TearDown();  // destroys the dispatcher and its back ends
    playerData.reset();
    remoteConfig.reset();
    events.reset();
    sdk::SetAttribution(nullptr);
    DateTime::SetClock(nullptr);
    engine::Settings::Reload();
    engine::Preferences::Close();
    engine::Paths::SetDataDir(m_OldDataDir);
    std::filesystem::remove_all(m_Dir);
  }

  // The dispatcher with every back end started (Facebook initialised, Firebase checked).
  static AnalyticsManager& ReadyManager() {
    auto& manager = AnalyticsManager::CheckInstance() ? AnalyticsManager::Instance() : *AnalyticsManager::Make();
    Step(3);
    return manager;
  }

  // Lines of `service` written after `mark` earlier lines.
  static std::vector<Json> LinesAfter(const std::string& service, size_t mark) {
    auto lines = ServiceLines(service);
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())), lines.end()};
  }
  static std::map<std::string, size_t> Marks() {
    std::map<std::string, size_t> marks;
    for (const auto& service : AnalyticsServices()) marks[service] = ServiceLines(service).size();
    return marks;
  }

  std::filesystem::path m_Dir;
  std::filesystem::path m_OldDataDir;
  std::unique_ptr<EventManager> events;
  std::unique_ptr<FirebaseRemoteConfig> remoteConfig;
  std::unique_ptr<PlayerDataModule> playerData;
};

}  // namespace zqtest
