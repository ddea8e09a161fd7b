#pragma once
// The theme table ("PrefabList/theme_data"): background sceneries unlocked by completed levels,
// each with the UI skin it brings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ThemeData {
  std::string ThemeId;
  std::string PreviewPath;
  int UiId = 1;           // skin 1..5
  int CompleteLevel = 0;  // completed levels that unlock it
};

struct ThemeList {
  std::vector<ThemeData> ThemeDataList;  // ascending CompleteLevel
};

// A theme id names backdrop and preview files, so only short plain names are ever accepted.
bool IsPlainThemeId(std::string_view id);

// Reads the table; entries with an unsafe id, a skin outside 1..5 or a lower unlock level than the
// entry before are left out. None when the text is not a table or no entry survives.
std::optional<ThemeList> ParseThemeList(std::string_view json);
