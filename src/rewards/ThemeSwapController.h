#pragma once
// The theme in force and its UI skin. Skinnable elements join ThemeSwapEvent and re-skin on every
// broadcast. A stored theme id that is not in the table counts as the table's first theme.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/MonoSingleton.h"
#include "rewards/ThemeData.h"
#include "rewards/ThemeUIList.h"
#include "screens/IThemeSource.h"

using ThemeSwap = std::function<void()>;

// A multicast callback; listeners are known by their owner, so one can leave without the others.
class ThemeSwapMulticast {
 public:
  void Add(const void* owner, ThemeSwap callback) { m_Listeners.emplace_back(owner, std::move(callback)); }
  void Remove(const void* owner);
  // Calls every listener present when the broadcast starts (a listener may leave meanwhile).
  void Invoke();
  size_t Count() const { return m_Listeners.size(); }

 private:
  std::vector<std::pair<const void*, ThemeSwap>> m_Listeners;
};

class ThemeSwapController : public MonoSingleton<ThemeSwapController>, public IThemeSource {
 public:
  static constexpr const char* ThemeDataPath = "PrefabList/theme_data";

  ThemeSwapMulticast ThemeSwapEvent;

  void OnInit() override;

  // IThemeSource
  void InitThemes() override { Init(); }
  std::string CurrentThemeId() const override;

  const ThemeData& GetThemeData(const std::string& id) const;
  const std::vector<ThemeData>& GetThemeDataList() const { return m_ThemeList.ThemeDataList; }
  std::optional<ThemeData> GetCurrentLevelThemeData() const;
  bool UpdateTheme();
  void CheckedTheme(const ThemeData& themeData);
  std::optional<ThemeData> GetUnLockThemeLevel(int level) const;
  std::optional<ThemeData> GetNextUnLockThemeLevel(int level) const;
  void SwapTheme(int uiId);
  std::string GetSprite(ThemeUIItem themeItem) const;
  engine::Color GetColor(ThemeUIItem themeItem) const;
  std::optional<std::string> GetThemeSmallBG(const std::string& previewPath) const;
  ThemeType CurrentThemeType() const { return m_ThemeType; }

 private:
  void SetCurrentThemeId(const std::string& id);

  ThemeList m_ThemeList;
  ThemeUIList* m_ThemeUIList = nullptr;
  ThemeType m_ThemeType = ThemeType::Theme_1;
};
