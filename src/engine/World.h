#pragma once
// The object world: the active scene, the persistent root, the per-frame component pass and
// deferred destruction.
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Component;
class Scene;

class World {
 public:
  // Size of the screen in reference units (1080 wide by default; the taller or wider side
  // grows with the window's aspect).
  static Vector2 ScreenSize();
  static void SetScreenSize(Vector2 size);

  static GameObject* PersistentRoot();
  static Scene* ActiveScene();
  static void SetActiveScene(std::unique_ptr<Scene> scene);
  static GameObject* DefaultParent();

  // Roots to walk, in draw and update order: the active scene, then persistent objects.
  static void Roots(std::vector<GameObject*>& out);

  // One frame's component passes.
  static void RunUpdate();
  static void RunLateUpdate();
  static void BroadcastApplicationPause(bool paused);
  // Destroys everything marked by Destroy during this frame.
  static void FlushDestroyed();
  static void DestroyImmediate(GameObject* object);

  // Destroys the active scene's objects now (an owner tearing down what they use).
  static void DestroySceneObjects();
  static void Shutdown();

  // Internal: called by GameObject and Component.
  static void QueueDestroy(GameObject* object);
  static void QueueDestroy(Component* component);

 private:
  static void CallPass(Component* c, void (Component::*hook)());
};

}  // namespace engine
