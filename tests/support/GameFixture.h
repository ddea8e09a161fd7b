#pragma once
// The engine fixture plus what game code expects around it: tweens stepped every frame, a
// throw-away preference store, the audio manager, the back-key and scene-change hooks wired as
// the application wires them, and fresh game singletons for every test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameHooks.h"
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

class GameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      engine::App::AddUpdateHook(
          [] { engine::Tweens().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); });
    }
    engine::Tweens().Clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "zq_gamefix_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    ASSERT_TRUE(engine::Preferences::Open(dataDir / "prefs.sqlite"));
    engine::Random::Seed(12345);
    FreshSingletons();
    engine::Audio::Stats() = {};
  }

  void TearDown() override {
    engine::Tweens().Clear();
    EngineFixture::TearDown();
    FreshSingletons();
    GameHooks::Reset();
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

  // The hooks the application installs for the back key and scene changes.
  template <class Manager, class Panel>
  static void WirePanels() {
    GameHooks::playAudioEffect = [](const std::string& name) { AudioModule::Instance().PlayAudioEffect(name); };
    GameHooks::clearTweens = [] { engine::Tweens().Clear(); };
    GameHooks::getLastOpenUI = []() -> IEscapablePanel* { return Manager::Instance().GetLastOpenUI(); };
    GameHooks::closeUI = [](IEscapablePanel* panel) { Manager::Instance().CloseUI(dynamic_cast<Panel*>(panel)); };
    GameHooks::uiSceneChanged = [] { Manager::Instance().SceneChanged(); };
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

 private:
  static void FreshSingletons() {
    if (AudioModule::CheckInstance()) AudioModule::Instance().Destroy();
    if (PlayerDataModule::CheckInstance()) PlayerDataModule::Instance().Destroy();
    if (GameSceneManager::CheckInstance()) GameSceneManager::Instance().Destroy();
    if (EventManager::CheckInstance()) EventManager::Instance().RemoveAllEvent();
  }
};

}  // namespace zqtest
