#pragma once
// Content by resource path: prefab builders registered by path, and files under resources/.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class GameObject;

namespace Resources {

// A prefab builds its object tree under `parent` and returns the root.
using PrefabBuilder = std::function<GameObject*(GameObject* parent)>;
void RegisterPrefab(const std::string& path, PrefabBuilder builder);
bool HasPrefab(const std::string& path);
// Builds the prefab, or logs an error and returns null when no prefab has that path.
GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

// Whole text of a file under resources/ (null when missing).
std::optional<std::string> LoadText(const std::string& path);

struct TextRequest {
  bool isDone = false;
  std::optional<std::string> text;
};
// Reads the file and completes on a later frame.
std::shared_ptr<TextRequest> LoadTextAsync(const std::string& path);

}  // namespace Resources
}  // namespace engine
