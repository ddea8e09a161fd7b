#pragma once
// The engine fixture plus what game code expects around it: a throw-away preference store and the
// plain managers most game code reaches (events, scene changes, player data, audio), built for
// each test and destroyed after it. A test builds any other manager it needs itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameShell.h"
#include "core/GameSceneManager.h"
#include "engine/Audio.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Tweens.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioModule.h"
#include "storage/DataManager.h"
#include "storage/PlayerDataModule.h"
#include "support/EngineFixture.h"

namespace zqtest {

// The plain managers most game tests use, built in the application's order and destroyed in
// reverse.
struct CoreServices {
  std::unique_ptr<EventManager> events = MakeSingleton<EventManager>();
  std::unique_ptr<GameSceneManager> scenes = MakeSingleton<GameSceneManager>();
  std::unique_ptr<PlayerDataModule> playerData = MakeSingleton<PlayerDataModule>();
  std::unique_ptr<AudioModule> audio = MakeSingleton<AudioModule>();
};

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Tweens().Clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_gamefix_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    ASSERT_TRUE(engine::Preferences::Open(dataDir / "prefs.sqlite"));
    engine::Random::Seed(12345);
    services.emplace();
    engine::Audio::Stats() = {};
  }

  void TearDown() override {
    engine::Tweens().Clear();
    EngineFixture::TearDown();
    services.reset();
    engine::Preferences::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }

  // The persistent audio manager of the start-up scene, started (its sources exist), with the
  // content cache it loads its clips through.
  static AudioManager* MakeAudioManager() {
    if (!DataManager::Instance) engine::GameObject::Create("DataManager", engine::World::PersistentRoot())->AddComponent<DataManager>();
    auto* object = engine::GameObject::Create("AudioManager", engine::World::PersistentRoot());
    auto* manager = object->AddComponent<AudioManager>();
    Step();
    return manager;
  }

  static long Effects() { return engine::Audio::Stats().effectsPlayed; }

  // Records every raise of `name` (the count at each raise's moment goes to `log`).
  struct EventCounter {
    explicit EventCounter(const char* eventName) : name(eventName) {
      EventManager::Instance().RegisterEvent(name, Listener());
    }
    ~EventCounter() {
      if (EventManager::CheckInstance()) EventManager::Instance().RemoveEvent(name, Listener());
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    EventDelegateCallback Listener() {
      return EventDelegateCallback::Bind(this, "count", [this](EventInfo&) { ++count; });
    }
    std::string name;
    int count = 0;
  };

  std::filesystem::path dataDir;
  std::optional<CoreServices> services;
};

}  // namespace zqtest
