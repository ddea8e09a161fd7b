#pragma once
// What the level-complete panel needs of the themes: the unlock levels around a completed level,
// the next theme's preview picture, and the switch to the newest unlocked theme when the player
// moves on. The themes live in rewards; the app hands their controller in.
#include <optional>
#include <string>

struct ThemeUnlock {
  std::string ThemeId;
  std::string PreviewPath;
  int CompleteLevel = 0;  // completed levels that unlock it
};

class IThemeProgress {
 public:
  virtual ~IThemeProgress() = default;
  // The last theme unlocked before `level` (its CompleteLevel < level), if any.
  virtual std::optional<ThemeUnlock> GetUnLockThemeLevel(int level) const = 0;
  // The first theme with CompleteLevel >= `level`, when an earlier one is below it.
  virtual std::optional<ThemeUnlock> GetNextUnLockThemeLevel(int level) const = 0;
  // The sprite path of a preview picture, or none.
  virtual std::optional<std::string> GetThemeSmallBG(const std::string& previewPath) const = 0;
  // Puts the highest unlocked theme in force; true when that changed the theme.
  virtual bool UpdateTheme() = 0;
};
