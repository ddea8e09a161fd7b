#include "engine/World.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {
namespace {

struct WorldState {
  Vector2 screen{1080, 1920};
  std::unique_ptr<Scene> active;
  std::unique_ptr<GameObject> persistent;
  std::vector<GameObject*> destroyObjects;
  std::vector<GameObject*> flushing;  // the queue FlushDestroyed is working through
  std::vector<Component*> destroyComponents;
  // The frame's pass, collected again only when the tree's make-up changed or one of its
  // components stopped wanting it (GameObject::StructureEpoch).
  std::vector<Component*> pass;
  uint64_t passEpoch = 0;
  bool passShrinks = false;
};

WorldState& W() {
  static WorldState w;
  return w;
}

// `frame`: only those the frame's passes still have something to call on.
void CollectActive(GameObject* object, std::vector<Component*>& out, bool frame) {
  if (!object->activeSelf() || object->IsDestroyed()) return;
  for (auto& c : object->components())
    if (c->enabled() && c->LifetimeToken()->alive && (!frame || c->WantsFramePasses()))
      out.push_back(c.get());
  for (auto& child : object->children()) CollectActive(child.get(), out, frame);
}

void CallOnDestroy(GameObject* object) {
  for (auto& child : object->children()) CallOnDestroy(child.get());
  for (auto& c : object->components()) {
    if (!c->LifetimeToken()->alive) continue;
    c->StopAllCoroutines();
    c->OnDestroy();
  }
}

// An object deleted at once leaves the queues, with its descendants: the queues would hold
// dangling pointers otherwise (a flying coin queued, then its screen destroyed with it).
void ForgetQueued(GameObject* object) {
  auto& w = W();
  for (auto* queue : {&w.destroyObjects, &w.flushing})
    for (GameObject*& queued : *queue)
      for (GameObject* p = queued; p; p = p->parent())
        if (p == object) {
          queued = nullptr;
          break;
        }
}

}  // namespace

Vector2 World::ScreenSize() { return W().screen; }
void World::SetScreenSize(Vector2 size) { W().screen = size; }

GameObject* World::PersistentRoot() {
  auto& w = W();
  if (!w.persistent) {
    w.persistent = std::make_unique<GameObject>("DontDestroyOnLoad");
    w.persistent->rect().Stretch();
    GameObject::RootsChanged();
  }
  return w.persistent.get();
}

Scene* World::ActiveScene() { return W().active.get(); }

void World::SetActiveScene(std::unique_ptr<Scene> scene) {
  auto& w = W();
  if (w.active) {
    GameObject* root = w.active->root();
    // Disable first so listeners unregister before anything is torn down.
    for (auto& child : root->children())
      if (!child->IsDestroyed()) GameObject::Destroy(child.get());
    FlushDestroyed();
  }
  w.active = std::move(scene);
  GameObject::RootsChanged();
}

GameObject* World::DefaultParent() {
  auto& w = W();
  if (w.active) return w.active->root();
  return PersistentRoot();
}

void World::Roots(std::vector<GameObject*>& out) {
  auto& w = W();
  if (w.active) out.push_back(w.active->root());
  out.push_back(PersistentRoot());
}

// One of a component's frame hooks; a component left with nothing more to be called on drops out
// of the pass when it is next collected. One that changed the tree may be gone: the pass is
// collected again then anyway.
void World::CallPass(Component* c, void (Component::*hook)()) {
  const uint64_t before = GameObject::StructureEpoch();
  (c->*hook)();
  if (GameObject::StructureEpoch() == before && !c->WantsFramePasses()) W().passShrinks = true;
}

void World::RunUpdate() {
  auto& w = W();
  if (w.passEpoch != GameObject::StructureEpoch() || w.passShrinks) {
    w.pass.clear();
    static std::vector<GameObject*> roots;
    roots.clear();
    Roots(roots);
    for (auto* r : roots) CollectActive(r, w.pass, true);
    w.passEpoch = GameObject::StructureEpoch();
    w.passShrinks = false;
  }
  // Start runs once, just before a component's first Update.
  for (size_t i = 0; i < w.pass.size(); ++i) {
    Component* c = w.pass[i];
    if (!c->m_started && c->IsActiveAndEnabled()) {
      c->m_started = true;
      c->Start();
    }
  }
  for (size_t i = 0; i < w.pass.size(); ++i) {
    Component* c = w.pass[i];
    if (!c->m_noUpdate && c->m_started && c->IsActiveAndEnabled()) CallPass(c, &Component::Update);
  }
}

void World::RunLateUpdate() {
  auto& w = W();
  for (size_t i = 0; i < w.pass.size(); ++i) {
    Component* c = w.pass[i];
    if (!c->m_noLateUpdate && c->m_started && c->IsActiveAndEnabled()) CallPass(c, &Component::LateUpdate);
  }
}

void World::BroadcastApplicationPause(bool paused) {
  std::vector<Component*> all;
  std::vector<GameObject*> roots;
  Roots(roots);
  for (auto* r : roots) CollectActive(r, all, false);
  for (auto* c : all)
    if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void World::QueueDestroy(GameObject* object) { W().destroyObjects.push_back(object); }

void World::QueueDestroy(Component* component) {
  if (component->m_enabledCalled) {
    component->m_enabledCalled = false;
    component->OnDisable();
  }
  component->SetEnabledFlag(false);
  W().destroyComponents.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  if (!object->IsDestroyed()) GameObject::MarkDestroyed(object);
  CallOnDestroy(object);
  GameObject* parent = object->parent();
  if (!parent) return;
  ForgetQueued(object);
  auto& siblings = parent->m_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == object; });
  if (it != siblings.end()) siblings.erase(it);  // deletes the subtree
}

void World::FlushDestroyed() {
  auto& w = W();
  // Destroy callbacks may destroy more objects; loop until quiet.
  while (!w.destroyObjects.empty() || !w.destroyComponents.empty()) {
    auto components = std::move(w.destroyComponents);
    w.destroyComponents.clear();
    for (Component* c : components) {
      GameObject* owner = c->m_gameObject;
      if (!owner || !c->m_life->alive) continue;
      c->StopAllCoroutines();
      c->OnDestroy();
      c->m_life->alive = false;
      auto& list = owner->m_components;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    w.flushing = std::move(w.destroyObjects);
    w.destroyObjects.clear();
    // Skip objects whose ancestor is also being destroyed: the ancestor takes them along.
    for (size_t i = 0; i < w.flushing.size(); ++i) {
      GameObject* o = w.flushing[i];
      if (!o) continue;  // deleted with an ancestor already
      bool ancestorQueued = false;
      for (GameObject* p = o->parent(); p; p = p->parent())
        if (std::find(w.flushing.begin(), w.flushing.end(), p) != w.flushing.end()) ancestorQueued = true;
      if (!ancestorQueued) DestroyImmediate(o);
    }
    w.flushing.clear();
  }
}

void World::DestroySceneObjects() {
  auto& w = W();
  if (w.active) {
    while (w.active->root()->childCount()) DestroyImmediate(w.active->root()->GetChild(0));
  }
}

void World::Shutdown() {
  auto& w = W();
  DestroySceneObjects();
  if (w.persistent)
    while (w.persistent->childCount()) DestroyImmediate(w.persistent->GetChild(0));
  w.destroyObjects.clear();
  w.flushing.clear();
  w.destroyComponents.clear();
  w.active.reset();
  w.persistent.reset();
}

}  // namespace engine
