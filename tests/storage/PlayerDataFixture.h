/*
 * Gives each test its own temporary folder and preference store, and puts the clock, resource
 * folder and store back afterwards. SetUp opens the store, the test fills `links`, and Module()
 * then builds the module from them. Listen() copies event payloads from the bus into `raised`,
 * where the test reads what the module announced.
 */
#pragma once
// A fresh preference store, event bus and player data module for each test. The module is built on
// first use, with the links the test has set by then.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/EventManager.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "storage/PlayerDataModule.h"

class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_playerdata_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_TRUE(engine::Preferences::Open(dir / "prefs.sqlite"));
    oldResources = engine::Paths::ResourceDir();
  }
  std::unique_ptr<EventManager> events = MakeSingleton<EventManager>();
  PlayerDataModule::Links links;
  std::unique_ptr<PlayerDataModule> module;

  void TearDown() override {
    // The module is released first, while the bus and the store still exist.
    module.reset();
    for (const auto& [name, key] : listeners) EventManager::Instance().RemoveEvent(name, Callback(key));
    DateTime::SetClock(nullptr);
    engine::Paths::SetResourceDir(oldResources);
    engine::Preferences::Close();
    std::filesystem::remove_all(dir);
  }

  PlayerDataModule& Module() {
    if (!module) module = MakeSingleton<PlayerDataModule>(links);
    return *module;
  }

  // Records every raise of `name` with its payload.
  std::vector<std::any>& Listen(const std::string& name) {
    // Map references survive later insertions, so the returned vector and the one captured below
    // stay valid when another name is added.
    auto& seen = raised[name];
    const std::string key = "rec:" + name;
    EventManager::Instance().RegisterEvent(
        name, EventDelegateCallback::Bind(this, key, [&seen](EventInfo& info) { seen.push_back(info.Value); }));
    listeners.emplace_back(name, key);
    return seen;
  }

  // A resource folder holding `Level/base` with the given text (none: no such file).
  void UseLadderResource(const std::string* text) {
    // A null text writes nothing, and a `base` left by an earlier call stays.
    const auto resources = dir / "resources";
    std::filesystem::create_directories(resources / "Level");
    if (text) {
      FILE* f = std::fopen((resources / "Level" / "base").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(text->data(), 1, text->size(), f);
      std::fclose(f);
    }
    engine::Paths::SetResourceDir(resources);
  }

  static void AtUtc(int year, int month, int day, int hour, int minute, int second = 0) {
    // The ticks are computed once, so the clock stands still until the next call.
    const int64_t ticks = DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc).Ticks();
    DateTime::SetClock([ticks] { return ticks; });
  }

  std::filesystem::path dir;
  std::filesystem::path oldResources;
  std::map<std::string, std::vector<std::any>> raised;

 private:
  EventDelegateCallback Callback(const std::string& key) {
    // The handler is a dummy; removal relies on the same owner and key.
    return EventDelegateCallback::Bind(this, key, [](EventInfo&) {});
  }
  std::vector<std::pair<std::string, std::string>> listeners;
};
