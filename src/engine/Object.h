#pragma once
// Scene objects and their components.
//
// A GameObject owns its children and components. Code that may outlive an object (tween
// callbacks, routines, bus listeners) keeps a Ref<T>, which knows whether the object is alive.
// Destroy() takes effect at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Component;
class Scene;
struct DrawSpan;  // the UI renderer's (Ui.cpp)
struct DrawSpanDeleter {
  void operator()(DrawSpan* span) const;
};

// Shared liveness flag: cleared when its object is destroyed.
struct Lifetime {
  bool alive = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object);  // defined below, needs LifetimeOf
  template <typename U>
  Ref(const Ref<U>& other) : m_object(other.RawUnchecked()), m_life(other.LifetimeToken()) {}

  T* Get() const { return Alive() ? m_object : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Alive(); }
  bool Alive() const { return m_object && m_life && m_life->alive; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }

  T* RawUnchecked() const { return m_object; }
  const std::shared_ptr<Lifetime>& LifetimeToken() const { return m_life; }

 private:
  T* m_object = nullptr;
  std::shared_ptr<Lifetime> m_life;
};

// Placement rules of a rectangle relative to its parent's rectangle, in reference units, y up.
struct RectTransform {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector3 localScale{1, 1, 1};
  float localRotationZ = 0;  // degrees, counter-clockwise

  // Stretches to fill the parent (anchors 0..1, no size delta).
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
  }
};

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return m_gameObject; }
  RectTransform& rect() const;
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Hosts a routine on this component. It ends when stopped, when it finishes, or when this
  // component is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A class that does not override these is not asked again (an override must not call them).
  virtual void Update() { m_noUpdate = true; }
  virtual void LateUpdate() { m_noLateUpdate = true; }
  // Whether the frame's passes still have something to call on it: a Start to come, an Update
  // or LateUpdate of its own.
  bool WantsFramePasses() const { return !m_started || !m_noUpdate || !m_noLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  const std::shared_ptr<Lifetime>& LifetimeToken() const { return m_life; }

  // What the UI code takes this component for, as its bits (Ui.cpp): worked out on first use,
  // since a component's type never changes, and so the drawing walk needs no casts.
  uint32_t UiKinds() const { return m_uiKinds ? m_uiKinds : WorkOutUiKinds(); }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  uint32_t WorkOutUiKinds() const;
  void SetEnabledFlag(bool enabled);
  GameObject* m_gameObject = nullptr;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  // OnEnable delivered without a matching OnDisable
  bool m_noUpdate = false, m_noLateUpdate = false;  // the base's empty Update, LateUpdate ran
  mutable uint32_t m_uiKinds = 0;  // 0 until UiKinds has looked
  std::shared_ptr<Lifetime> m_life = std::make_shared<Lifetime>();
  std::vector<std::shared_ptr<RoutineState>> m_ownedRoutines;
};

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object under `parent` (or at the root of the active scene when null).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // Marks the object for destruction at the end of the frame (it goes inactive at once).
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Moves a root object to the persistent root that survives scene changes.
  static void DontDestroyOnLoad(GameObject* object);
  // First active object of that name in the whole world (depth first), or null.
  static GameObject* Find(const std::string& name);

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int layer() const { return m_layer; }
  void SetLayer(int layer);
  // The layers of this object and everything below it, one bit each (layers past 63 set every
  // bit): a search for one layer skips the subtrees without it.
  uint64_t LayersInSubtree() const;
  // Moves on whenever the tree's make-up changes: an object made, destroyed, deleted, moved to
  // another parent or place among its siblings, shown or hidden, or one of its components added,
  // removed, enabled or disabled (but not a field of an object or component). What is worked out
  // from the tree's make-up alone, such as the frame's component pass, holds while it stays.
  static uint64_t StructureEpoch();
  // The UI kinds of its components (Component::UiKinds) together; still holding a kind once its
  // component goes: the walks of the tree skip the objects without the kind they look for.
  uint32_t ComponentKinds() const { return m_componentKinds; }

  bool activeSelf() const { return m_active; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return m_destroyed; }

  RectTransform& rect() { return m_rect; }
  const RectTransform& rect() const { return m_rect; }

  GameObject* parent() const { return m_parent; }
  void SetParent(GameObject* parent, int siblingIndex = -1);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
  int childCount() const { return static_cast<int>(m_children.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Direct or nested child by name ("Panel/CloseBtn" walks a path).
  GameObject* FindChild(const std::string& path) const;
  GameObject* FindDescendant(const std::string& name) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

  // Local-to-world transform of this object's pivot point (world = reference units, y up,
  // origin at the screen centre).
  Affine LocalToWorld() const;
  // This object's own rectangle in its local space (pivot at the origin).
  Rect LocalRect() const;
  // The same two from the parent's rectangle (`LocalRect` of the parent, or the screen's for a
  // root), for walks that go down the tree: LocalToWorld is the parent's times LocalTransform.
  Rect LocalRectIn(const Rect& parentRect) const;
  Affine LocalTransform(const Rect& parentRect) const;
  Vector2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
  void SetWorldPosition(Vector2 world);
  // Size of the rectangle after anchors are applied.
  Vector2 Size() const { return {LocalRect().width, LocalRect().height}; }
  bool ContainsWorldPoint(Vector2 world) const;

  const std::shared_ptr<Lifetime>& LifetimeToken() const { return m_life; }
  Scene* scene() const { return m_scene; }
  // What the UI renderer kept of this object's subtree's draws.
  std::unique_ptr<DrawSpan, DrawSpanDeleter>& UiDrawSpan() { return m_drawSpan; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  void AttachComponent(Component* component);
  void PropagateActive(bool becameActive);
  Rect ParentRect() const;
  static void MarkDestroyed(GameObject* object);
  // The world's roots changed (a scene made active).
  static void RootsChanged();

  std::string m_name;
  int m_layer = 0;
  bool m_active = true;
  bool m_destroyed = false;
  // activeInHierarchy as last worked out, good while no object's active flag, destroyed flag or
  // parent has changed since (the epoch in Object.cpp): the frame's passes ask for every component.
  mutable bool m_activeInHierarchy = false;
  mutable uint64_t m_activeEpoch = 0;
  uint32_t m_componentKinds = 0;
  mutable uint64_t m_layersBelow = 0;  // LayersInSubtree, good for the same epoch
  mutable uint64_t m_layersEpoch = 0;
  RectTransform m_rect;
  GameObject* m_parent = nullptr;
  Scene* m_scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  std::shared_ptr<Lifetime> m_life = std::make_shared<Lifetime>();
  std::unique_ptr<DrawSpan, DrawSpanDeleter> m_drawSpan;
};

// ---- templates ----

template <typename T>
const std::shared_ptr<Lifetime>& LifetimeOf(T* object) {
  return object->LifetimeToken();
}

template <typename T>
Ref<T>::Ref(T* object) : m_object(object) {
  if (object) m_life = LifetimeOf(object);
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  m_components.push_back(std::move(component));
  AttachComponent(raw);
  return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : m_components) {
    if (c->m_life->alive)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->m_parent)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (const auto& child : m_children)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : m_components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : m_children) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
