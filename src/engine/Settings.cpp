#include "engine/Settings.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::Settings {
namespace {

std::mutex g_mutex;
nlohmann::json g_values;
bool g_loaded = false;

nlohmann::json ReadJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nlohmann::json::object();
  auto parsed = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object()) {
    Log::Error("settings file {} is not a JSON object; ignored", path);
    return nlohmann::json::object();
  }
  return parsed;
}

void LoadLocked() {
  g_values = ReadJsonFile(Paths::Resource("settings.json").string());
  if (const char* file = std::getenv("ZQ_SETTINGS"); file && *file) g_values.merge_patch(ReadJsonFile(file));
  g_loaded = true;
}

const nlohmann::json* FindLocked(const std::string& key) {
  if (!g_loaded) LoadLocked();
  std::string envName = "ZQ_SETTING_" + key;
  if (const char* env = std::getenv(envName.c_str())) {
    // Environment values are JSON when they parse as JSON, plain text otherwise.
    static thread_local nlohmann::json fromEnv;
    fromEnv = nlohmann::json::parse(env, nullptr, false);
    if (fromEnv.is_discarded()) fromEnv = std::string(env);
    return &fromEnv;
  }
  auto it = g_values.find(key);
  return it == g_values.end() ? nullptr : &*it;
}

}  // namespace

void Reload() {
  std::lock_guard lock(g_mutex);
  LoadLocked();
}

void Override(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(g_mutex);
  if (!g_loaded) LoadLocked();
  g_values[key] = std::move(value);
}

bool Has(const std::string& key) {
  std::lock_guard lock(g_mutex);
  return FindLocked(key) != nullptr;
}

nlohmann::json Get(const std::string& key) {
  std::lock_guard lock(g_mutex);
  const auto* v = FindLocked(key);
  return v ? *v : nlohmann::json();
}

std::string GetString(const std::string& key, const std::string& fallback) {
  auto v = Get(key);
  return v.is_string() ? v.get<std::string>() : fallback;
}

double GetNumber(const std::string& key, double fallback) {
  auto v = Get(key);
  return v.is_number() ? v.get<double>() : fallback;
}

bool GetBool(const std::string& key, bool fallback) {
  auto v = Get(key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

}  // namespace engine::Settings
