#include "engine/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Paths.h"

namespace engine::Resources {
namespace {
std::map<std::string, PrefabBuilder>& Prefabs() {
  static std::map<std::string, PrefabBuilder> prefabs;
  return prefabs;
}
}  // namespace

void RegisterPrefab(const std::string& path, PrefabBuilder builder) { Prefabs()[path] = std::move(builder); }
bool HasPrefab(const std::string& path) { return Prefabs().count(path) > 0; }

GameObject* Instantiate(const std::string& path, GameObject* parent) {
  auto it = Prefabs().find(path);
  if (it == Prefabs().end()) {
    Log::Error("The Object you want to instantiate is null: no prefab at '{}'", path);
    return nullptr;
  }
  return it->second(parent);
}

std::optional<std::string> LoadText(const std::string& path) {
  std::ifstream in(Paths::Resource(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::shared_ptr<TextRequest> LoadTextAsync(const std::string& path) {
  auto request = std::make_shared<TextRequest>();
  auto text = LoadText(path);
  MainThreadQueue::Post([request, text = std::move(text)]() mutable {
    request->text = std::move(text);
    request->isDone = true;
  });
  return request;
}

}  // namespace engine::Resources
