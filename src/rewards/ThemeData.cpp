/*
 * Turns the theme table's JSON into a checked list. ParseThemeList reads each entry through Text
 * and Number, which answer an empty string or -1 for bad fields, and then applies the rules to the
 * whole entry, so one bad entry is logged and skipped while the rest stay.
 */
#include "rewards/ThemeData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

// A field of the wrong kind reads as missing rather than throwing out of the parser.
std::string Text(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int Number(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return -1;
  const auto v = it->get<long long>();
  return v < 0 || v > 1000000 ? -1 : static_cast<int>(v);
}

}  // namespace

bool IsPlainThemeId(std::string_view id) {
  if (id.empty() || id.size() > 32) return false;
  for (char c : id) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::optional<ThemeList> ParseThemeList(std::string_view json) {
  // With exceptions off, broken text gives a discarded value, which fails the is_object test
  // below.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object() || !root.contains("ThemeDataList") || !root["ThemeDataList"].is_array()) return std::nullopt;
  ThemeList list;
  for (const auto& entry : root["ThemeDataList"]) {
    if (!entry.is_object()) continue;
    ThemeData data;
    data.ThemeId = Text(entry, "ThemeId");
    data.PreviewPath = Text(entry, "PreviewPath");
    data.UiId = Number(entry, "UiId");
    data.CompleteLevel = Number(entry, "CompleteLevel");
    // Compared with the last entry kept, not the last one read: levels 0, 10, 5, 8 keep 0 and 10,
    // since 5 and 8 both fall below 10. Equal levels pass.
    const bool ascending = list.ThemeDataList.empty() || data.CompleteLevel >= list.ThemeDataList.back().CompleteLevel;
    if (!IsPlainThemeId(data.ThemeId) || !IsPlainThemeId(data.PreviewPath) || data.UiId < 1 || data.UiId > 5 ||
        data.CompleteLevel < 0 || !ascending) {
      engine::Log::Error("theme_data: entry '{}' left out", data.ThemeId);
      continue;
    }
    list.ThemeDataList.push_back(std::move(data));
  }
  if (list.ThemeDataList.empty()) return std::nullopt;
  return list;
}
