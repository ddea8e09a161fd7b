/*
 * Keeps the tree of game objects: who owns whom, which objects are effectively active, and where
 * their rectangles lie. Each parent owns its children, and changes to flags or parents advance an
 * epoch that makes cached answers stale. A change of effective activity then runs through
 * PropagateActive, which tells components first and children after. Destroying an object switches
 * it off at once and leaves the rest to World's queue. Rectangles and transforms are computed on
 * request by climbing to the root.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {
namespace {

// Moves on whenever an object's active flag, destroyed flag, parent or layer changes or an object
// is made, which is what activeInHierarchy and LayersInSubtree depend on; all are private to
// GameObject.
uint64_t g_hierarchyEpoch = 1;
// StructureEpoch: moves on with the one above, and with components and sibling order.
uint64_t g_structureEpoch = 1;

void HierarchyChanged() {
  ++g_hierarchyEpoch;
  ++g_structureEpoch;
}

}  // namespace

uint64_t GameObject::StructureEpoch() { return g_structureEpoch; }
void GameObject::RootsChanged() { HierarchyChanged(); }

// ---------------- Component ----------------

Component::~Component() {
  m_life->alive = false;
  ++g_structureEpoch;  // whatever kept a pointer to it must look again
}

// Changes the flag alone, without OnEnable or OnDisable; SetEnabled adds those.
void Component::SetEnabledFlag(bool enabled) {
  if (m_enabled != enabled) ++g_structureEpoch;
  m_enabled = enabled;
}

RectTransform& Component::rect() const { return m_gameObject->rect(); }

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && m_life->alive;
}

// In an inactive object only the flag changes, and OnEnable waits until PropagateActive reaches
// the component. m_enabledCalled is set before each callback, so a callback that calls SetEnabled
// again sees the new state and the calls stay paired.
void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  SetEnabledFlag(enabled);
  if (!m_gameObject || !m_gameObject->activeInHierarchy()) return;
  if (enabled && !m_enabledCalled) {
    m_enabledCalled = true;
    OnEnable();
  } else if (!enabled && m_enabledCalled) {
    m_enabledCalled = false;
    OnDisable();
  }
}

// Needs an active object and a live component, but not an enabled one. Routines that have ended
// are dropped here, so the list does not grow with every start.
RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!m_gameObject || !m_gameObject->activeInHierarchy() || !m_life->alive) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive",
               m_gameObject ? m_gameObject->name() : std::string("?"));
    return {};
  }
  std::erase_if(m_ownedRoutines, [](const std::shared_ptr<RoutineState>& s) {
    return s->finished || (s->stopRequested && !s->running);
  });
  // The host owns its routines: they die with it.
  auto state = Routines::Start(std::move(routine));
  m_ownedRoutines.push_back(state);
  return RoutineHandle(state);
}

void Component::StopCoroutine(RoutineHandle& handle) {
  if (auto state = handle.Lock()) {
    Routines::Stop(state);
    // A routine that is stopping itself is still executing, so its state stays in the list; a
    // later StartCoroutine or StopAllCoroutines drops it.
    if (!state->running) std::erase(m_ownedRoutines, state);
  }
  handle.Reset();
}

void Component::StopAllCoroutines() {
  for (auto& state : m_ownedRoutines) Routines::Stop(state);
  // A routine that stops its own host is still on the stack: keep its frame until it returns.
  std::erase_if(m_ownedRoutines, [](const std::shared_ptr<RoutineState>& s) { return !s->running; });
}

// ---------------- GameObject ----------------

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
  // Marked dead before the children and components go, so their destructors can already tell.
  // Children are destroyed while this object's components still exist.
  m_life->alive = false;
  ++g_structureEpoch;
  m_children.clear();
  m_components.clear();
}

// The new object becomes the last child, active or not according to its parent. It has no
// components yet, so there is nobody to notify; AttachComponent does that later.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  if (!parent) parent = World::DefaultParent();
  auto object = std::make_unique<GameObject>(name);
  GameObject* raw = object.get();
  raw->m_parent = parent;
  raw->m_scene = parent ? parent->m_scene : nullptr;
  if (parent) parent->m_children.push_back(std::move(object));
  else object.release();  // no world (should not happen): leak rather than crash
  HierarchyChanged();  // the parent's subtree gained an object
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->m_destroyed) return;
  MarkDestroyed(object);
  World::QueueDestroy(object);
}

void GameObject::MarkDestroyed(GameObject* object) {
  // Read before the flag is set, since afterwards the object counts as inactive and its components
  // would miss OnDisable.
  bool wasActive = object->activeInHierarchy();
  object->m_destroyed = true;
  HierarchyChanged();
  if (wasActive) object->PropagateActive(false);
}

void GameObject::Destroy(Component* component) {
  if (!component) return;
  World::QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Climbs to the object just below the root, so the whole branch moves: for root > A > B, passing
  // B moves A with everything under it.
  GameObject* top = object;
  while (top->m_parent && top->m_parent->m_parent) top = top->m_parent;
  top->SetParent(World::PersistentRoot());
}

static GameObject* FindIn(GameObject* object, const std::string& name) {
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name() == name) return object;
  for (const auto& child : object->children())
    if (auto* found = FindIn(child.get(), name)) return found;
  return nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
  std::vector<GameObject*> roots;
  World::Roots(roots);
  // Later roots draw on top; search them first so a visible panel wins over what it covers.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (auto* found = FindIn(*it, name)) return found;
  return nullptr;
}

void GameObject::SetLayer(int layer) {
  if (m_layer == layer) return;
  m_layer = layer;
  HierarchyChanged();
}

// One bit per layer used in this branch, inactive objects included: layer 0 with a child on layer
// 5 gives 1 | 32 = 33. A layer outside 0 to 63 has no bit of its own, so it sets them all and no
// test for a layer can miss it.
uint64_t GameObject::LayersInSubtree() const {
  if (m_layersEpoch != g_hierarchyEpoch) {
    uint64_t mask = m_layer >= 0 && m_layer < 64 ? uint64_t{1} << m_layer : ~uint64_t{0};
    for (const auto& child : m_children) mask |= child->LayersInSubtree();
    m_layersBelow = mask;
    m_layersEpoch = g_hierarchyEpoch;
  }
  return m_layersBelow;
}

// Climbs the parents at most once per epoch and then answers from the cache. Any code that changes
// m_active, m_destroyed or m_parent must therefore call HierarchyChanged before asking again.
bool GameObject::activeInHierarchy() const {
  if (m_activeEpoch != g_hierarchyEpoch) {
    m_activeInHierarchy = m_active && !m_destroyed && (!m_parent || m_parent->activeInHierarchy());
    m_activeEpoch = g_hierarchyEpoch;
  }
  return m_activeInHierarchy;
}

void GameObject::SetActive(bool active) {
  if (m_active == active) return;
  bool before = activeInHierarchy();
  m_active = active;
  HierarchyChanged();
  // Under an inactive parent both answers are false: the flag is stored, no callback runs, and it
  // takes effect when the parent becomes active.
  bool after = activeInHierarchy();
  if (before != after) PropagateActive(after);
}

void GameObject::PropagateActive(bool becameActive) {
  // Components see OnDisable/OnEnable only when their effective state changes.
  for (size_t i = 0; i < m_components.size(); ++i) {
    // Reached by index with the size read anew each round, because a callback may add a component
    // and make the vector reallocate.
    Component* c = m_components[i].get();
    if (!c->m_life->alive) continue;
    if (becameActive) {
      // Awake comes once, at the first activation, even for a disabled component. It may switch
      // the object off, which is why activity is checked again before OnEnable.
      if (!c->m_awoken) {
        c->m_awoken = true;
        c->Awake();
      }
      if (c->m_enabled && !c->m_enabledCalled && activeInHierarchy()) {
        c->m_enabledCalled = true;
        c->OnEnable();
      }
    } else {
      if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        c->OnDisable();
      }
      c->StopAllCoroutines();
    }
  }
  // A child's Awake or OnEnable may move it (DontDestroyOnLoad) or its siblings: walk a copy and
  // skip what has left this parent, so no sibling is missed.
  std::vector<Ref<GameObject>> children;
  children.reserve(m_children.size());
  for (auto& child : m_children) children.emplace_back(child.get());
  for (auto& ref : children) {
    if (becameActive && !activeInHierarchy()) break;  // a component switched this object off again
    GameObject* child = ref.Get();
    if (!child || child->m_parent != this) continue;
    // A child that is itself switched off was inactive before and stays so, and its branch with
    // it. A destroyed one was already told by MarkDestroyed.
    if (child->m_active && !child->m_destroyed) child->PropagateActive(becameActive);
  }
}

// In an active object Awake and OnEnable run before this returns; otherwise they wait for the
// first activation. Awake may disable the component or the object, so both are tested again
// afterwards.
void GameObject::AttachComponent(Component* component) {
  component->m_gameObject = this;
  m_componentKinds |= component->UiKinds();
  ++g_structureEpoch;
  if (activeInHierarchy()) {
    component->m_awoken = true;
    component->Awake();
    if (component->m_enabled && component->m_life->alive && activeInHierarchy()) {
      component->m_enabledCalled = true;
      component->OnEnable();
    }
  }
}

// Moves the branch without touching its rectangle, so its place on screen can change with the new
// parent. A negative or too large index puts it last; under the same parent, only an index of 0 or
// more has an effect.
void GameObject::SetParent(GameObject* parent, int siblingIndex) {
  if (!parent) parent = World::DefaultParent();
  if (!parent || parent == m_parent) {
    if (siblingIndex >= 0) SetSiblingIndex(siblingIndex);
    return;
  }
  for (GameObject* p = parent; p; p = p->m_parent)
    if (p == this) return;  // would create a cycle
  bool before = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
  } else {
    // With no parent there is no list to take the object from, so the raw pointer is adopted.
    // Nothing else may own the object at this point.
    self.reset(this);
  }
  m_parent = parent;
  HierarchyChanged();
  auto& siblings = parent->m_children;
  if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size()))
    siblings.push_back(std::move(self));
  else
    siblings.insert(siblings.begin() + siblingIndex, std::move(self));
  // Every object keeps its own scene pointer, so the whole branch has to be updated, before any
  // callback below can read it.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->m_scene = parent->m_scene;
    for (auto& c : o->m_children) stack.push_back(c.get());
  }
  bool after = activeInHierarchy();
  if (before != after) PropagateActive(after);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return m_children[index].get();
}

int GameObject::GetSiblingIndex() const {
  if (!m_parent) return 0;
  auto& s = m_parent->m_children;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position. Moving A to 2 in [A, B, C] first leaves [B, C], then gives [B,
// C, A]. Activity and layers do not depend on order, so only the structure epoch advances.
void GameObject::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& s = m_parent->m_children;
  int current = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (index == current) return;
  ++g_structureEpoch;
  auto self = std::move(s[current]);
  s.erase(s.begin() + current);
  s.insert(s.begin() + index, std::move(self));
}

// Far beyond any real count; SetSiblingIndex clamps it to the last place.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows one child name per step, so "a/b" is the child b of the child a. Inactive objects are
// found too. Only the first child of a matching name is entered: if it lacks the rest of the path
// the result is null, even when a later namesake has it.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& c : current->m_children)
      if (c->m_name == part && !c->m_destroyed) {
        next = c.get();
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

// Goes depth first, so a match deep under the first child wins over the second child itself.
GameObject* GameObject::FindDescendant(const std::string& name) const {
  for (auto& c : m_children) {
    if (c->m_name == name && !c->m_destroyed) return c.get();
    if (auto* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

// The root lies in a rectangle of the screen's size, centred on the origin; from there LocalRect
// and ParentRect call each other down to this object.
Rect GameObject::ParentRect() const {
  if (!m_parent) {
    Vector2 size = World::ScreenSize();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
  }
  return m_parent->LocalRect();
}

Rect GameObject::LocalRect() const { return LocalRectIn(ParentRect()); }

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In a
// parent 800 wide, anchors 0 and 1 with sizeDelta -40 give a width of 760; a pivot of 0.5 puts the
// left edge at -380, as the pivot is the origin.
Rect GameObject::LocalRectIn(const Rect& parent) const {
  Vector2 size{(m_rect.anchorMax.x - m_rect.anchorMin.x) * parent.width + m_rect.sizeDelta.x,
               (m_rect.anchorMax.y - m_rect.anchorMin.y) * parent.height + m_rect.sizeDelta.y};
  return {-size.x * m_rect.pivot.x, -size.y * m_rect.pivot.y, size.x, size.y};
}

Affine GameObject::LocalTransform(const Rect& parent) const {
  Vector2 anchorMinPt{parent.x + parent.width * m_rect.anchorMin.x, parent.y + parent.height * m_rect.anchorMin.y};
  Vector2 anchorMaxPt{parent.x + parent.width * m_rect.anchorMax.x, parent.y + parent.height * m_rect.anchorMax.y};
  // The pivot also picks the point between the anchors. With anchor points at -200 and 200, a
  // pivot of 0.25 gives -100, and anchoredPosition is counted from there.
  Vector2 reference = Vector2::Lerp(anchorMinPt, anchorMaxPt, 0) +
                      Vector2{(anchorMaxPt.x - anchorMinPt.x) * m_rect.pivot.x,
                              (anchorMaxPt.y - anchorMinPt.y) * m_rect.pivot.y};
  Vector2 local = reference + m_rect.anchoredPosition;
  return Affine::TRS(local, m_rect.localRotationZ, {m_rect.localScale.x, m_rect.localScale.y});
}

Affine GameObject::LocalToWorld() const {
  Affine self = LocalTransform(ParentRect());
  return m_parent ? m_parent->LocalToWorld() * self : self;
}

void GameObject::SetWorldPosition(Vector2 world) {
  Vector2 current = WorldPosition();
  Affine parentToWorld = m_parent ? m_parent->LocalToWorld() : Affine{};
  Affine inv = parentToWorld.Inverse();
  // Subtracting two converted points cancels the parent's translation and leaves its rotation and
  // scale: under a parent scaled by 2, a move of 10 in the world adds 5 to anchoredPosition.
  Vector2 deltaLocal = inv.Apply(world) - inv.Apply(current);
  m_rect.anchoredPosition += deltaLocal;
}

bool GameObject::ContainsWorldPoint(Vector2 world) const {
  // The point is brought into local space, so the test holds for rotated and scaled objects as
  // well.
  Vector2 local = LocalToWorld().Inverse().Apply(world);
  return LocalRect().Contains(local);
}

}  // namespace engine
