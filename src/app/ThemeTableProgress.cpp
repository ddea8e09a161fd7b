/*
 * Reads the theme table once, in the constructor, into a list ordered by unlock level, and answers
 * the level queries from that list. Entries that fail a check are skipped, so one bad row does not
 * cost the rest. UpdateTheme compares the newest unlocked theme with the stored id and writes it
 * only when they differ.
 */
#include "app/ThemeTableProgress.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "screens/EffectLayerManager.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

namespace {

// Theme ids and preview names become file names: plain short names only.
bool IsPlainName(const std::string& name) {
  // Slashes and dots fail the test below, so a name from the table cannot point outside its
  // folder.
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

ThemeTableProgress::ThemeTableProgress() {
  const std::optional<std::string> text = engine::Resources::LoadText("PrefabList/theme_data");
  if (!text) return;
  // With exceptions off, malformed text gives a discarded value, which the object test below turns
  // away.
  const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (!table.is_object() || !table.contains("ThemeDataList") || !table["ThemeDataList"].is_array()) return;
  for (const auto& entry : table["ThemeDataList"]) {
    if (!entry.is_object()) continue;
    ThemeUnlock theme;
    theme.ThemeId = entry.value("ThemeId", "");
    theme.PreviewPath = entry.value("PreviewPath", "");
    theme.CompleteLevel = entry.value("CompleteLevel", -1);
    if (!IsPlainName(theme.ThemeId) || (!theme.PreviewPath.empty() && !IsPlainName(theme.PreviewPath))) continue;
    // Keeps the list ascending, which the lookups rely on: levels 0, 20, 10, 30 are stored as 0,
    // 20, 30. Equal levels are both kept.
    if (theme.CompleteLevel < 0 || (!m_Themes.empty() && theme.CompleteLevel < m_Themes.back().CompleteLevel)) continue;
    m_Themes.push_back(theme);
  }
}

std::optional<ThemeUnlock> ThemeTableProgress::GetUnLockThemeLevel(int level) const {
  // The comparison is strict: with themes at 0, 20 and 50, level 20 still gives the theme of 0 and
  // level 21 gives that of 20.
  for (auto it = m_Themes.rbegin(); it != m_Themes.rend(); ++it)
    if (it->CompleteLevel < level) return *it;
  return std::nullopt;
}

std::optional<ThemeUnlock> ThemeTableProgress::GetNextUnLockThemeLevel(int level) const {
  // A theme at or above the level counts only when another lies below it. With 0, 20 and 50, level
  // 20 gives the theme of 20, but level 0 gives nothing.
  bool earlier = false;
  for (const ThemeUnlock& theme : m_Themes) {
    if (theme.CompleteLevel >= level) {
      if (earlier) return theme;
      return std::nullopt;
    }
    earlier = true;
  }
  return std::nullopt;
}

std::optional<std::string> ThemeTableProgress::GetThemeSmallBG(const std::string& previewPath) const {
  if (!IsPlainName(previewPath)) return std::nullopt;
  return "ui/" + previewPath + ".png";
}

bool ThemeTableProgress::UpdateTheme() {
  const int done = PlayerDataModule::Instance().CurrentLevel();
  const ThemeUnlock* newest = nullptr;
  // Unlike GetUnLockThemeLevel, an equal level counts here: 20 selects the theme of 20.
  for (auto it = m_Themes.rbegin(); it != m_Themes.rend() && !newest; ++it)
    if (it->CompleteLevel <= done) newest = &*it;
  if (!newest) return false;
  const std::string current = PlayerPrefsUtil::GetString(GameDefine::CurrentThemeId, GameDefine::DefaultCurrentThemeId);
  if (newest->ThemeId == current) return false;
  // The id is stored before the effect layer is told to load the current theme.
  PlayerPrefsUtil::SetString(GameDefine::CurrentThemeId, newest->ThemeId);
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadCurrentThemeEffectLayer(true);
  return true;
}
