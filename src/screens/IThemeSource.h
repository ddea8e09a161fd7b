#pragma once
// What the start-up screen and the effect layer need of the themes, which live above them.
#include <string>

class IThemeSource {
 public:
  virtual ~IThemeSource() = default;
  // Loads the theme tables and puts the stored skin in force (once; later calls do nothing).
  virtual void InitThemes() = 0;
  // The theme in force: always an id of the table, never the raw stored text.
  virtual std::string CurrentThemeId() const = 0;
};
