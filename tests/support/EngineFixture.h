#pragma once
// Runs the engine headless at the reference size (1080 x 1920) on the virtual clock, with an
// empty active scene, and steps frames. Every test starts from a clean world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Automation.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace zqtest {

// Input handed to the frame loop: it must arrive after the frame clears last frame's edges.
inline std::deque<std::function<void()>>& PendingInput() {
  static std::deque<std::function<void()>> pending;
  return pending;
}

inline bool StartEngine(std::string& error) {
  engine::App::Options options;
  options.headless = true;
  options.width = 1080;
  options.height = 1920;
  if (!engine::App::Init(options, error)) return false;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // Fonts, textures and the renderer go before the process ends, as in the game.
    std::atexit([] {
      engine::SceneManager::Shutdown();
      engine::App::Shutdown();
    });
    engine::App::AddInputHook([] {
      auto& pending = PendingInput();
      while (!pending.empty()) {
        auto action = std::move(pending.front());
        pending.pop_front();
        action();
      }
    });
  }
  return true;
}

// Tears down every object (scene and persistent) and the per-frame state.
inline void ResetEngine() {
  engine::SceneManager::Shutdown();
  engine::Automation::Reset();
  engine::MainThreadQueue::Clear();
  engine::Input::Reset();
  engine::EventSystem::Reset();
  engine::Time::Reset();
  PendingInput().clear();
}

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(StartEngine(error)) << error;
    ResetEngine();
    engine::World::SetActiveScene(std::make_unique<engine::Scene>("Test"));
  }
  void TearDown() override { ResetEngine(); }

  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::App::Step();
  }
  // Whole frames of the virtual clock covering `seconds`.
  static void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

  // Runs `action` in the input phase of the next frame, then steps that frame.
  static void WithInput(std::function<void()> action) {
    PendingInput().push_back(std::move(action));
    Step();
  }
  static void Press(engine::Vector2 world) { WithInput([world] { engine::Input::InjectPointerDown(world); }); }
  static void MoveTo(engine::Vector2 world) { WithInput([world] { engine::Input::InjectPointerMove(world); }); }
  static void Release(engine::Vector2 world) { WithInput([world] { engine::Input::InjectPointerUp(world); }); }
  static void Tap(engine::Vector2 world) {
    Press(world);
    Release(world);
  }
  static void PressKey(engine::KeyCode key) { WithInput([key] { engine::Input::InjectKeyDown(key); }); }

  static engine::GameObject* Root() { return engine::World::ActiveScene()->root(); }
  static engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? parent : Root());
  }
};

// A component that writes its lifecycle calls to a shared log as "name:Hook".
class LifecycleLog : public engine::Component {
 public:
  LifecycleLog(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Put("Awake"); }
  void OnEnable() override { Put("OnEnable"); }
  void Start() override { Put("Start"); }
  void Update() override {
    if (!updated_) Put("Update");  // the first one is what ordering tests look at
    updated_ = true;
    ++updates;
  }
  void OnDisable() override { Put("OnDisable"); }
  void OnDestroy() override { Put("OnDestroy"); }
  int updates = 0;

 private:
  void Put(const char* hook) { log_->push_back(name_ + ":" + hook); }
  std::vector<std::string>* log_;
  std::string name_;
  bool updated_ = false;
};

}  // namespace zqtest
