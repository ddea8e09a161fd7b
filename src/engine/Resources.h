#pragma once
// Content by resource path: prefab builders registered by path, and files under resources/.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Texture;  // a decoded picture held by the renderer (engine/Render.h)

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

// Decodes a picture file (PNG or JPEG) into a texture of its own, or null (logged) when it cannot
// be decoded or no renderer exists. Without `alpha` the picture is drawn opaque; `packed` keeps
// an opaque PNG in three bytes a pixel, drawn by our own code (Render::DecodePackedPng).
std::shared_ptr<Texture> DecodeTexture(const std::filesystem::path& file, bool alpha, bool packed = false);
Vector2 TextureSize(const Texture& texture);

}  // namespace Resources
}  // namespace engine
