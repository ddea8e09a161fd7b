#pragma once
// Placed in the start-up scene and kept for the run: read-only content by name - the level
// catalogue, sound clips, decoded pictures (at most MaxCacheCount kept, and only while something
// still shows them) and the answer colours.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "storage/LevelList.h"
#include "storage/LruCache.h"

namespace engine {
class Texture;
}

class DataManager : public engine::Component {
 public:
  static DataManager* Instance;
  static constexpr int MaxCacheCount = 40;

  // Clip name -> its resource path ("Sounds/click"), for engine::Audio.
  std::unordered_map<std::string, std::string> AudioDic;
  // Resource path -> picture; a texture still held by a caller outlives its eviction, and one no
  // caller holds any more is let go (a backdrop is a full screen of pixels).
  LruCache<std::string, std::shared_ptr<engine::Texture>> Tex2dCacheDic{MaxCacheCount};
  std::shared_ptr<const ::LevelList> LevelList;  // null until the catalogue has loaded

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void InitLevelList(::LevelList levelList);
  // Parses the catalogue text ("Level/level_data") and keeps it. False when it holds no level.
  bool InitLevelListFromText(std::string_view text);
  // Null when the catalogue has not loaded or has no such level.
  const PuzzleLevel* GetPuzzleLevel(int level) const;

  // The resource path of the clip "Sounds/<name>"; none when there is no such sound.
  std::optional<std::string> GetAudioClip(const std::string& AudioClipName);
  // The picture at a resource path (".png" or ".jpg" found by itself), decoded on first use;
  // null for an empty path, a missing picture or while no renderer exists. `IsAlpha` keeps the
  // picture's transparency; without it the picture is drawn opaque.
  std::shared_ptr<engine::Texture> GetCacheTex2D(const std::string& TexName, bool IsAlpha);
  long TextureDecodeCount() const { return m_decodeCount; }

  // `Count` answer colours from the shuffled palette, wrapping after ten.
  std::vector<std::string> GetRandomColor(int Count) const;

 private:
  long m_decodeCount = 0;
};
