#include "engine/Object.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

// ---------------- Component ----------------

Component::~Component() { life_->alive = false; }

RectTransform& Component::rect() const { return gameObject_->rect(); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && life_->alive;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !life_->alive) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive",
               gameObject_ ? gameObject_->name() : std::string("?"));
    return {};
  }
  std::erase_if(ownedRoutines_, [](const std::shared_ptr<RoutineState>& s) {
    return s->finished || (s->stopRequested && !s->running);
  });
  // The host owns its routines: they die with it.
  auto state = Routines::Start(std::move(routine));
  ownedRoutines_.push_back(state);
  return RoutineHandle(state);
}

void Component::StopCoroutine(RoutineHandle& handle) {
  if (auto state = handle.Lock()) {
    Routines::Stop(state);
    if (!state->running) std::erase(ownedRoutines_, state);
  }
  handle.Reset();
}

void Component::StopAllCoroutines() {
  for (auto& state : ownedRoutines_) Routines::Stop(state);
  // A routine that stops its own host is still on the stack: keep its frame until it returns.
  std::erase_if(ownedRoutines_, [](const std::shared_ptr<RoutineState>& s) { return !s->running; });
}

// ---------------- GameObject ----------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  life_->alive = false;
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  if (!parent) parent = World::DefaultParent();
  auto object = std::make_unique<GameObject>(name);
  GameObject* raw = object.get();
  raw->parent_ = parent;
  raw->scene_ = parent ? parent->scene_ : nullptr;
  if (parent) parent->children_.push_back(std::move(object));
  else object.release();  // no world (should not happen): leak rather than crash
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  MarkDestroyed(object);
  World::QueueDestroy(object);
}

void GameObject::MarkDestroyed(GameObject* object) {
  bool wasActive = object->activeInHierarchy();
  object->destroyed_ = true;
  if (wasActive) object->PropagateActive(false);
}

void GameObject::Destroy(Component* component) {
  if (!component) return;
  World::QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* top = object;
  while (top->parent_ && top->parent_->parent_) top = top->parent_;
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

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  bool before = activeInHierarchy();
  active_ = active;
  bool after = activeInHierarchy();
  if (before != after) PropagateActive(after);
}

void GameObject::PropagateActive(bool becameActive) {
  // Components see OnDisable/OnEnable only when their effective state changes.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->life_->alive) continue;
    if (becameActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
      c->StopAllCoroutines();
    }
  }
  // A child's Awake or OnEnable may move it (DontDestroyOnLoad) or its siblings: walk a copy and
  // skip what has left this parent, so no sibling is missed.
  std::vector<Ref<GameObject>> children;
  children.reserve(children_.size());
  for (auto& child : children_) children.emplace_back(child.get());
  for (auto& ref : children) {
    if (becameActive && !activeInHierarchy()) break;  // a component switched this object off again
    GameObject* child = ref.Get();
    if (!child || child->parent_ != this) continue;
    if (child->active_ && !child->destroyed_) child->PropagateActive(becameActive);
  }
}

void GameObject::AttachComponent(Component* component) {
  component->gameObject_ = this;
  if (activeInHierarchy()) {
    component->awoken_ = true;
    component->Awake();
    if (component->enabled_ && component->life_->alive && activeInHierarchy()) {
      component->enabledCalled_ = true;
      component->OnEnable();
    }
  }
}

void GameObject::SetParent(GameObject* parent, int siblingIndex) {
  if (!parent) parent = World::DefaultParent();
  if (!parent || parent == parent_) {
    if (siblingIndex >= 0) SetSiblingIndex(siblingIndex);
    return;
  }
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would create a cycle
  bool before = activeInHierarchy();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self.reset(this);
  }
  parent_ = parent;
  auto& siblings = parent->children_;
  if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size()))
    siblings.push_back(std::move(self));
  else
    siblings.insert(siblings.begin() + siblingIndex, std::move(self));
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = parent->scene_;
    for (auto& c : o->children_) stack.push_back(c.get());
  }
  bool after = activeInHierarchy();
  if (before != after) PropagateActive(after);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int current = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (index == current) return;
  auto self = std::move(s[current]);
  s.erase(s.begin() + current);
  s.insert(s.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name_ == part && !c->destroyed_) {
        next = c.get();
        break;
      }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

GameObject* GameObject::FindDescendant(const std::string& name) const {
  for (auto& c : children_) {
    if (c->name_ == name && !c->destroyed_) return c.get();
    if (auto* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

Rect GameObject::ParentRect() const {
  if (!parent_) {
    Vector2 size = World::ScreenSize();
    return {-size.x / 2, -size.y / 2, size.x, size.y};
  }
  return parent_->LocalRect();
}

Rect GameObject::LocalRect() const {
  Rect parent = ParentRect();
  Vector2 size{(rect_.anchorMax.x - rect_.anchorMin.x) * parent.width + rect_.sizeDelta.x,
               (rect_.anchorMax.y - rect_.anchorMin.y) * parent.height + rect_.sizeDelta.y};
  return {-size.x * rect_.pivot.x, -size.y * rect_.pivot.y, size.x, size.y};
}

Affine GameObject::LocalToWorld() const {
  Rect parent = ParentRect();
  Vector2 anchorMinPt{parent.x + parent.width * rect_.anchorMin.x, parent.y + parent.height * rect_.anchorMin.y};
  Vector2 anchorMaxPt{parent.x + parent.width * rect_.anchorMax.x, parent.y + parent.height * rect_.anchorMax.y};
  Vector2 reference = Vector2::Lerp(anchorMinPt, anchorMaxPt, 0) +
                      Vector2{(anchorMaxPt.x - anchorMinPt.x) * rect_.pivot.x,
                              (anchorMaxPt.y - anchorMinPt.y) * rect_.pivot.y};
  Vector2 local = reference + rect_.anchoredPosition;
  Affine self = Affine::TRS(local, rect_.localRotationZ, {rect_.localScale.x, rect_.localScale.y});
  return parent_ ? parent_->LocalToWorld() * self : self;
}

void GameObject::SetWorldPosition(Vector2 world) {
  Vector2 current = WorldPosition();
  Affine parentToWorld = parent_ ? parent_->LocalToWorld() : Affine{};
  Affine inv = parentToWorld.Inverse();
  Vector2 deltaLocal = inv.Apply(world) - inv.Apply(current);
  rect_.anchoredPosition += deltaLocal;
}

bool GameObject::ContainsWorldPoint(Vector2 world) const {
  Vector2 local = LocalToWorld().Inverse().Apply(world);
  return LocalRect().Contains(local);
}

}  // namespace engine
