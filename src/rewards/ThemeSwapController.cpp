/*
 * Loads the theme table and the skins, keeps the chosen theme id in the preferences and tells
 * listeners when the skin changes. OnInit has to run first, since the lookups read the table and
 * skin list it fills. Picking a theme (CheckedTheme) or reaching its level (UpdateTheme) stores
 * the id, then hands the theme's UiId to SwapTheme, which broadcasts only if the skin differs;
 * listeners read their sprites and colours back through GetSprite and GetColor.
 */
#include "rewards/ThemeSwapController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "screens/EffectLayerManager.h"
#include "storage/GameDefine.h"
#include "storage/PlayerDataModule.h"
#include "storage/PlayerPrefsUtil.h"

using namespace engine;

namespace {

// Used when the table resource is missing or unreadable, so the game still has its first theme.
ThemeList FallbackTable() {
  ThemeList list;
  list.ThemeDataList.push_back({GameDefine::DefaultCurrentThemeId, "theme_bg_1", 1, 0});
  return list;
}

}  // namespace

void ThemeSwapMulticast::Remove(const void* owner) {
  std::erase_if(m_Listeners, [owner](const auto& l) { return l.first == owner; });
}

void ThemeSwapMulticast::Invoke() {
  // A callback may add or remove listeners, which would invalidate iteration over the live vector,
  // so the loop walks a copy. The check against the live list skips an owner that an earlier
  // callback removed.
  const auto snapshot = m_Listeners;
  for (const auto& [owner, callback] : snapshot) {
    const bool stillListening = std::any_of(m_Listeners.begin(), m_Listeners.end(),
                                            [o = owner](const auto& l) { return l.first == o; });
    if (stillListening && callback) callback();
  }
}

void ThemeSwapController::OnInit() {
  std::optional<ThemeList> table;
  if (auto text = Resources::LoadText(ThemeDataPath)) table = ParseThemeList(*text);
  if (!table) Log::Error("theme table '{}' unreadable; only the first theme is offered", ThemeDataPath);
  m_ThemeList = table ? std::move(*table) : FallbackTable();
  if (GameObject* skins = Resources::Instantiate(ThemeUIList::Path, gameObject())) {
    m_ThemeUIList = skins->GetComponent<ThemeUIList>();
    if (m_ThemeUIList) m_ThemeUIList->Init();
  }
  // UiId counts from 1 and ThemeType from 0, so UiId 3 becomes Theme_3, whose value is 2.
  m_ThemeType = static_cast<ThemeType>(GetThemeData(CurrentThemeId()).UiId - 1);
  ThemeSwapEvent.Invoke();
}

std::string ThemeSwapController::CurrentThemeId() const {
  const std::string stored = PlayerPrefsUtil::GetString(GameDefine::CurrentThemeId, GameDefine::DefaultCurrentThemeId);
  return GetThemeData(stored).ThemeId;
}

void ThemeSwapController::SetCurrentThemeId(const std::string& id) {
  PlayerPrefsUtil::SetString(GameDefine::CurrentThemeId, id);
}

const ThemeData& ThemeSwapController::GetThemeData(const std::string& id) const {
  const auto& list = m_ThemeList.ThemeDataList;
  // Static because a reference is returned: it must stay valid after the call when the table is
  // empty.
  static const ThemeData kDefault = FallbackTable().ThemeDataList.front();
  if (list.empty()) return kDefault;
  for (const ThemeData& data : list)
    if (data.ThemeId == id) return data;
  return list.front();
}

std::optional<ThemeData> ThemeSwapController::GetCurrentLevelThemeData() const {
  const int completed = PlayerDataModule::Instance().CurrentLevel();
  const auto& list = m_ThemeList.ThemeDataList;
  // Searches from the back, so with rows in rising CompleteLevel order the highest theme reached
  // wins: with thresholds 0, 10 and 20 and 15 levels completed, the row with 10.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->CompleteLevel <= completed) return *it;
  return std::nullopt;
}

bool ThemeSwapController::UpdateTheme() {
  std::optional<ThemeData> unlocked = GetCurrentLevelThemeData();
  if (!unlocked || unlocked->ThemeId == CurrentThemeId()) return false;
  SetCurrentThemeId(unlocked->ThemeId);
  SwapTheme(unlocked->UiId);
  if (EffectLayerManager::Instance) EffectLayerManager::Instance->LoadCurrentThemeEffectLayer(true);
  return true;
}

void ThemeSwapController::CheckedTheme(const ThemeData& themeData) {
  if (themeData.ThemeId == CurrentThemeId()) return;
  SetCurrentThemeId(themeData.ThemeId);
  SwapTheme(themeData.UiId);
}

std::optional<ThemeData> ThemeSwapController::GetUnLockThemeLevel(int level) const {
  const auto& list = m_ThemeList.ThemeDataList;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->CompleteLevel < level) return *it;
  return std::nullopt;
}

std::optional<ThemeData> ThemeSwapController::GetNextUnLockThemeLevel(int level) const {
  bool earlier = false;
  for (const ThemeData& data : m_ThemeList.ThemeDataList) {
    // Stops at the first row at or above the level, but gives none if that is the table's first
    // row. With thresholds 0, 10 and 20, level 10 gives the row with 10, level 11 the one with 20,
    // and levels 0 and 21 none.
    if (data.CompleteLevel >= level) return earlier ? std::optional<ThemeData>(data) : std::nullopt;
    earlier = true;
  }
  return std::nullopt;
}

void ThemeSwapController::SwapTheme(int uiId) {
  if (uiId < 1 || uiId > kThemeTypeCount) return;
  const auto type = static_cast<ThemeType>(uiId - 1);
  // Themes may share a skin, so a new theme id need not cause a broadcast.
  if (type == m_ThemeType) return;
  m_ThemeType = type;
  ThemeSwapEvent.Invoke();
}

std::string ThemeSwapController::GetSprite(ThemeUIItem themeItem) const {
  return m_ThemeUIList ? m_ThemeUIList->GetSprite(m_ThemeType, themeItem) : std::string();
}

Color ThemeSwapController::GetColor(ThemeUIItem themeItem) const {
  return m_ThemeUIList ? m_ThemeUIList->GetColor(m_ThemeType, themeItem) : Color::White();
}

std::optional<std::string> ThemeSwapController::GetThemeSmallBG(const std::string& previewPath) const {
  return m_ThemeUIList ? m_ThemeUIList->GetThemeSmallBG(previewPath) : std::nullopt;
}
