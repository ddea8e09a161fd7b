/*
 * Keeps prefab builders in a map by path and turns files into text or textures. Text goes through
 * one size-limited read, whether asked for directly or through a request object completed from the
 * main thread queue. Pictures try an opaque decoder first where no alpha is wanted, then the
 * general image loader. Failure comes back as null.
 */
#include "engine/Resources.h"

#include <filesystem>
#include <map>

#include "engine/InputLimits.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Render.h"

#include <SDL_image.h>

namespace engine::Resources {
namespace {
// Built on first call, so a registration made during static initialization elsewhere still finds a
// constructed map.
std::map<std::string, PrefabBuilder>& Prefabs() {
  static std::map<std::string, PrefabBuilder> prefabs;
  return prefabs;
}
}  // namespace

// A second registration under the same path replaces the first.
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

// A missing file gives null without a log line, while one that exists but cannot be read within
// the limit gives null and logs the reason.
std::optional<std::string> LoadText(const std::string& path) {
  const std::filesystem::path file = Paths::Resource(path);
  if (!std::filesystem::exists(file)) return std::nullopt;
  std::string why;
  auto text = InputLimits::ReadFile(file, InputLimits::kMaxContentBytes, &why);
  if (!text) Log::Error("resource {} refused: {}", path, why);
  return text;
}

// The read itself happens here, on the calling thread; only the completion is put off. The queued
// closure shares ownership of the request, so the caller may drop it early. A failed read also
// ends with isDone set, so callers must check text as well.
std::shared_ptr<TextRequest> LoadTextAsync(const std::string& path) {
  auto request = std::make_shared<TextRequest>();
  auto text = LoadText(path);
  MainThreadQueue::Post([request, text = std::move(text)]() mutable {
    request->text = std::move(text);
    request->isDone = true;
  });
  return request;
}

std::shared_ptr<Texture> DecodeTexture(const std::filesystem::path& file, bool alpha, bool packed) {
  SDL_Renderer* renderer = Render::Sdl();
  if (!renderer || file.empty()) return nullptr;
  // Without an alpha channel the picture is kept in the frame's format and copied unblended.
  SDL_Texture* raw = alpha ? nullptr : packed ? Render::DecodePackedPng(file) : Render::DecodeOpaquePng(file);
  // Also the path for a picture the opaque decoders returned null for, so their failure alone is
  // not an error.
  if (!raw) raw = Render::TextureFromDecoded(IMG_Load(file.c_str()), !alpha);
  if (!raw) {
    Log::Error("picture {} could not be decoded: {}", file.string(), IMG_GetError());
    return nullptr;
  }
  // Fades need blending; opaque pictures at full alpha are copied without it all the same.
  SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
  return std::make_shared<Texture>(raw);
}

Vector2 TextureSize(const Texture& texture) { return Render::TextureSize(texture.Sdl()); }

}  // namespace engine::Resources
