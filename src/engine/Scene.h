#pragma once
// Scenes are builder functions registered by name. Loading one is asynchronous: it replaces
// the current scene at the start of the next frame. Objects moved to the persistent root
// survive the change.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return m_name; }
  // Parent of the scene's root objects (it spans the whole screen).
  GameObject* root() const { return m_root.get(); }

 private:
  std::string m_name;
  std::unique_ptr<GameObject> m_root;
};

struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};

namespace SceneManager {
using Builder = std::function<void(Scene&)>;
void Register(const std::string& name, Builder builder);
bool IsRegistered(const std::string& name);
// Replaces the active scene with `name` on the next frame.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene* ActiveScene();
std::string ActiveSceneName();
// Frame loop only: performs a pending load.
void ProcessPendingLoad();
// Whether the next frame replaces the active scene.
bool LoadPending();
// Unloads everything, including persistent objects (shutdown and tests).
void Shutdown();
}  // namespace SceneManager

}  // namespace engine
