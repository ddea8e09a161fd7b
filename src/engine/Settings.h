#pragma once
// Build settings (server addresses, allow-list, ad-unit ids, keys, policy addresses)
// from resources/settings.json. A test or a person overrides them with a JSON file named by
// ZQ_SETTINGS (merged over the defaults) or with single values in ZQ_SETTING_<key> variables.
#include <nlohmann/json.hpp>
#include <string>

namespace engine::Settings {

// Reads the files again (tests call it after changing the environment).
void Reload();
// Replaces or adds one value for the rest of the run (tests).
void Override(const std::string& key, nlohmann::json value);

bool Has(const std::string& key);
std::string GetString(const std::string& key, const std::string& fallback = "");
double GetNumber(const std::string& key, double fallback = 0.0);
// A whole number that fits an int; anything else (1e300, 2.5, text) gives `fallback`, logged
// when it is a number.
int GetInt(const std::string& key, int fallback = 0);
bool GetBool(const std::string& key, bool fallback = false);
nlohmann::json Get(const std::string& key);

}  // namespace engine::Settings
