/*
 * Maps scene names to builders and swaps the active scene through a queue. LoadSceneAsync only
 * queues a name and returns an operation to poll; ProcessPendingLoad later makes an empty scene
 * active, runs the builder on it and marks the operation done. World owns the active scene, and
 * this code reads it back from there.
 */
#include "engine/Scene.h"

#include <map>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

// The root keeps a raw pointer back to this scene, so the scene must stay at one address.
Scene::Scene(std::string name) : m_name(std::move(name)), m_root(std::make_unique<GameObject>("SceneRoot")) {
  m_root->m_scene = this;
  m_root->rect().Stretch();
}

Scene::~Scene() = default;

namespace SceneManager {
namespace {
std::map<std::string, Builder>& Builders() {
  static std::map<std::string, Builder> builders;
  return builders;
}
struct Pending {
  std::string name;
  std::shared_ptr<AsyncOperation> operation;
};
std::vector<Pending>& PendingLoads() {
  static std::vector<Pending> pending;
  return pending;
}
}  // namespace

void Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool IsRegistered(const std::string& name) { return Builders().count(name) > 0; }

// The name is not checked here; an unknown one shows up when the load is processed.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  PendingLoads().push_back({name, op});
  return op;
}

Scene* ActiveScene() { return World::ActiveScene(); }
std::string ActiveSceneName() {
  auto* s = World::ActiveScene();
  return s ? s->name() : std::string();
}

bool LoadPending() { return !PendingLoads().empty(); }

void ProcessPendingLoad() {
  // The queue is emptied first, so a load requested by a builder waits for the next call instead
  // of changing the list being walked.
  auto pending = std::move(PendingLoads());
  PendingLoads().clear();
  for (auto& p : pending) {
    auto it = Builders().find(p.name);
    if (it == Builders().end()) {
      Log::Error("Scene '{}' couldn't be loaded because it is not registered", p.name);
      // The current scene stays. The operation is done with progress still 0, so a waiting caller
      // is not stuck.
      p.operation->isDone = true;
      continue;
    }
    // Active before it is built, so a builder asking for ActiveScene gets the new scene.
    World::SetActiveScene(std::make_unique<Scene>(p.name));
    it->second(*World::ActiveScene());
    p.operation->progress = 1;
    p.operation->isDone = true;
  }
}

void Shutdown() {
  // Operations dropped here never become done.
  PendingLoads().clear();
  World::Shutdown();
}

}  // namespace SceneManager
}  // namespace engine
