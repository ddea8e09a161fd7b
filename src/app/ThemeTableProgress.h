#pragma once
// The theme unlock levels read from the theme table "PrefabList/theme_data", for the
// level-complete panel. Stands in for the theme controller's queries; UpdateTheme stores the
// newest unlocked theme as the current one and has the backdrop follow.
#include <vector>

#include "puzzle/IThemeProgress.h"

class ThemeTableProgress final : public IThemeProgress {
 public:
  // Reads the table now; a missing or unreadable table gives no themes (no theme bar).
  ThemeTableProgress();

  std::optional<ThemeUnlock> GetUnLockThemeLevel(int level) const override;
  std::optional<ThemeUnlock> GetNextUnLockThemeLevel(int level) const override;
  std::optional<std::string> GetThemeSmallBG(const std::string& previewPath) const override;
  bool UpdateTheme() override;

 private:
  std::vector<ThemeUnlock> m_Themes;  // ascending CompleteLevel
};
