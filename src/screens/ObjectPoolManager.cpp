/*
 * Keeps switched-off objects in one queue per name and hands them out oldest first. Push parks an
 * object under the pool's own node, and Get returns null when none is left, so the caller must
 * then make one.
 */
#include "screens/ObjectPoolManager.h"

#include <algorithm>

using namespace engine;

namespace {
std::string PoolName(std::string name) {
  // Copies of copies carry the suffix more than once: "Band(Clone)(Clone) " becomes "Band".
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  size_t begin = name.find_first_not_of(" \t"), end = name.find_last_not_of(" \t");
  return begin == std::string::npos ? std::string() : name.substr(begin, end - begin + 1);
}
}  // namespace

void ObjectPoolManager::Push(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  go->SetActive(false);
  go->SetName(PoolName(go->name()));
  auto& queue = QueueObjData[go->name()];
  // Dead references go first, so they do not count towards kMaxIdle.
  std::erase_if(queue, [](const Ref<GameObject>& r) { return !r; });
  // Parked twice, one object would later be handed to two callers.
  if (std::find(queue.begin(), queue.end(), Ref<GameObject>(go)) != queue.end()) return;
  if (queue.size() >= kMaxIdle) {
    GameObject::Destroy(go);
    return;
  }
  queue.emplace_back(go);
  go->SetParent(gameObject());
}

GameObject* ObjectPoolManager::Get(const std::string& ObjName) {
  auto it = QueueObjData.find(ObjName);
  if (it == QueueObjData.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    Ref<GameObject> next = queue.front();
    queue.pop_front();
    if (!next) continue;  // destroyed while parked
    // The object is still a child of the pool here; until the caller gives it another parent,
    // ClearPoolData would destroy it too.
    next->SetActive(true);
    return next.Get();
  }
  return nullptr;
}

void ObjectPoolManager::ClearPoolData() {
  // Counting down keeps the remaining indices valid if a child leaves the list as it is destroyed.
  for (int i = gameObject()->childCount() - 1; i >= 0; --i) GameObject::Destroy(gameObject()->GetChild(i));
  QueueObjData.clear();
}

size_t ObjectPoolManager::IdleCount(const std::string& ObjName) const {
  auto it = QueueObjData.find(ObjName);
  if (it == QueueObjData.end()) return 0;
  return std::count_if(it->second.begin(), it->second.end(), [](const Ref<GameObject>& r) { return static_cast<bool>(r); });
}
