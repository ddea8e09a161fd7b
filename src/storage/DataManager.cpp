/*
 * Serves game content by name from one instance that survives scene changes. Clips and pictures
 * are looked up in their cache first; a name that misses is checked against the resource folder
 * and cached if it is found. Update lets go of pictures that only the cache still holds. The
 * catalogue is replaced as a whole and then searched by GetPuzzleLevel.
 */
#include "storage/DataManager.h"

#include <filesystem>
#include <system_error>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "storage/AnswerColors.h"
#include "storage/LevelListLoader.h"

DataManager* DataManager::Instance = nullptr;

namespace {

// Names and paths come from content tables; none may climb out of the resource folder.
bool StaysInResources(const std::string& relative) {
  // The test goes by path parts, so "a..b" passes as a plain name, while "a/../b" is refused even
  // though it ends inside the folder.
  const std::filesystem::path path(relative);
  if (relative.empty() || path.is_absolute()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::filesystem::path FindPicture(const std::string& resourcePath) {
  std::error_code ec;
  std::filesystem::path path = engine::Paths::Resource(resourcePath);
  // A name like "level1.5" counts as having an extension, so a missing exact file still falls
  // through to the two endings below.
  if (path.has_extension() && std::filesystem::is_regular_file(path, ec)) return path;
  for (const char* ext : {".png", ".jpg"}) {
    auto candidate = engine::Paths::Resource(resourcePath + ext);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

void DataManager::Awake() {
  // A second copy destroys its own object, so the first one keeps its caches and catalogue.
  if (Instance && Instance != this) {
    engine::GameObject::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void DataManager::Update() {
  // A few times a second is soon enough after a scene let its pictures go.
  if (engine::Time::frameCount() % 30 != 0) return;
  // A count of 1 is the cache's own reference. A picture that a caller fetched but did not hold on
  // to can go here and be decoded again later.
  Tex2dCacheDic.RemoveIf([](const std::shared_ptr<engine::Texture>& texture) { return texture.use_count() == 1; });
}

void DataManager::OnDestroy() {
  // The copy turned away in Awake also ends up here and must leave the live instance alone.
  if (Instance != this) return;
  Tex2dCacheDic.Clear();
  Instance = nullptr;
}

void DataManager::InitLevelList(::LevelList levelList) {
  // Pointers from GetPuzzleLevel point into the old catalogue; they outlive this swap only if
  // someone holds a copy of its shared_ptr.
  LevelList = std::make_shared<const ::LevelList>(std::move(levelList));
}

bool DataManager::InitLevelListFromText(std::string_view text) {
  ::LevelList parsed = ParseLevelList(text);
  // Taken before the move below empties `parsed`. A catalogue without levels is stored all the
  // same, so LevelList is then set but finds nothing.
  const bool any = !parsed.PuzzleLevelList.empty();
  if (!any) engine::Log::Error("the level catalogue holds no level");
  InitLevelList(std::move(parsed));
  return any;
}

const PuzzleLevel* DataManager::GetPuzzleLevel(int level) const { return LevelList ? LevelList->Find(level) : nullptr; }

std::optional<std::string> DataManager::GetAudioClip(const std::string& AudioClipName) {
  auto it = AudioDic.find(AudioClipName);
  if (it != AudioDic.end()) return it->second;
  const std::string path = "Sounds/" + AudioClipName;
  if (AudioClipName.empty() || AudioClipName.find('/') != std::string::npos || !StaysInResources(path) ||
      !engine::Audio::HasClip(path)) {
    return std::nullopt;
  }
  AudioDic.emplace(AudioClipName, path);
  return path;
}

std::shared_ptr<engine::Texture> DataManager::GetCacheTex2D(const std::string& TexName, bool IsAlpha) {
  if (TexName.empty()) return nullptr;
  if (auto* cached = Tex2dCacheDic.Get(TexName)) return *cached;
  if (!StaysInResources(TexName)) {
    engine::Log::Error("picture path {} leaves the resources", TexName);
    return nullptr;
  }
  const std::filesystem::path file = FindPicture(TexName);
  if (file.empty()) return nullptr;
  // The cache holds backdrops: an opaque one is kept packed, three bytes a pixel.
  std::shared_ptr<engine::Texture> texture = engine::Resources::DecodeTexture(file, IsAlpha, !IsAlpha);
  ++m_decodeCount;
  // A failed decode is counted but not cached, so a request made too early does not block a later
  // one.
  if (!texture) return nullptr;
  Tex2dCacheDic.Put(TexName, texture);
  return texture;
}

// The leading :: picks the free function; without it the member would call itself.
std::vector<std::string> DataManager::GetRandomColor(int Count) const { return ::GetRandomColor(Count); }
