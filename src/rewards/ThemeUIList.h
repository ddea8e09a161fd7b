#pragma once
// The five UI skins ("PrefabList/ThemeUIList"): for each, the sprites of the skinnable elements,
// and the theme previews by name.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

enum class ThemeType { Theme_1 = 0, Theme_2 = 1, Theme_3 = 2, Theme_4 = 3, Theme_5 = 4 };
inline constexpr int kThemeTypeCount = 5;
enum class ThemeUIItem { CommonCircleBtn = 0, CommonFilletBtn = 1, ZadaDialogBG = 2 };

// One skin's sprites (resource paths).
class ThemeItemList {
 public:
  std::string m_CommonCircleBtn;
  std::string m_CommonFilletBtn;
  std::string m_ZadaDialogBG;

  void Init();
  // Empty when the skin has no sprite for the element.
  std::string GetSprite(ThemeUIItem themeItem) const;
  // White unless a colour was mapped (no skin maps one).
  engine::Color GetColor(ThemeUIItem themeItem) const;

 private:
  std::map<ThemeUIItem, std::string> m_ThemeItemSpriteDic;
  std::map<ThemeUIItem, engine::Color> m_ThemeItemColorDic;
};

class ThemeUIList : public engine::Component {
 public:
  static constexpr const char* Path = "PrefabList/ThemeUIList";

  std::vector<ThemeItemList> m_ThemeList;       // one per skin, in ThemeType order
  std::vector<std::string> m_ThemeSmallBGList;  // preview sprites (resource paths)

  void Init();
  std::string GetSprite(ThemeType themeType, ThemeUIItem themeItem) const;
  engine::Color GetColor(ThemeType themeType, ThemeUIItem themeItem) const;
  // The preview sprite named `perviewPath` (its file name without folder and ending), or none.
  std::optional<std::string> GetThemeSmallBG(const std::string& perviewPath) const;

  static void Register();

 private:
  std::map<ThemeType, ThemeItemList*> m_ThemeItemListDic;
  std::map<std::string, std::string> m_ThemeSmallBGDic;
  int m_ThemeTypeCount = 0;
};
