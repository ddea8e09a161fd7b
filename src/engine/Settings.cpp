/*
 * Answers setting lookups from one JSON object in memory, loaded on first use from the resource
 * file with the file named by ZQ_SETTINGS merged over it. A lookup tries the key's environment
 * variable first, so that wins over both files and over values set through Override. Public
 * functions that touch the shared state take the mutex and then call the Locked helpers, which
 * expect it to be held. The typed getters go through Get, which returns a copy, and give their
 * fallback when the type does not match.
 */
#include "engine/Settings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>

#include "engine/InputLimits.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine::Settings {
namespace {

std::mutex g_mutex;
nlohmann::json g_values;
bool g_loaded = false;

// Yields an empty object for a missing, refused or malformed file, so the caller can merge or
// search the result without checking it.
nlohmann::json ReadJsonFile(const std::string& path) {
  if (!std::filesystem::exists(path)) return nlohmann::json::object();
  std::string why;
  auto text = InputLimits::ReadFile(path, InputLimits::kMaxJsonBytes, &why);
  InputLimits::JsonFault fault{};
  auto parsed = text ? InputLimits::ParseJson(*text, &fault) : std::nullopt;
  // Malformed text is not caught here: it leaves `parsed` empty and is reported by the next check.
  if (!text || fault == InputLimits::JsonFault::TooDeep || fault == InputLimits::JsonFault::TooLarge) {
    Log::Error("settings file {} refused: {}", path, text ? InputLimits::Describe(fault) : why);
    return nlohmann::json::object();
  }
  if (!parsed || !parsed->is_object()) {
    Log::Error("settings file {} is not a JSON object; ignored", path);
    return nlohmann::json::object();
  }
  return std::move(*parsed);
}

void LoadLocked() {
  g_values = ReadJsonFile(Paths::Resource("settings.json").string());
  // An empty variable counts as unset. The merge goes key by key into nested objects, and a null
  // in the override file removes the default of that name.
  if (const char* file = std::getenv("ZQ_SETTINGS"); file && *file) g_values.merge_patch(ReadJsonFile(file));
  g_loaded = true;
}

// The result points into g_values or into this thread's fromEnv, so it must be copied before the
// lock is released: the next lookup or Override may change what it points to.
const nlohmann::json* FindLocked(const std::string& key) {
  if (!g_loaded) LoadLocked();
  // One buffer a thread: a lookup allocates nothing once it has room for the longest name.
  static thread_local std::string envName;
  envName.assign("ZQ_SETTING_").append(key);
  if (const char* env = std::getenv(envName.c_str())) {
    // Environment values are JSON when they parse as JSON, plain text otherwise.
    static thread_local nlohmann::json fromEnv;
    InputLimits::JsonFault fault{};
    auto parsed = InputLimits::ParseJson(env, &fault);
    if (parsed) {
      fromEnv = std::move(*parsed);
    } else if (fault == InputLimits::JsonFault::Malformed) {
      fromEnv = std::string(env);
    } else {
      Log::Error("setting {} refused: {}", envName, InputLimits::Describe(fault));
      // A refused variable still hides the file's value: Has reports false and the getters give
      // their fallback.
      return nullptr;
    }
    return &fromEnv;
  }
  auto it = g_values.find(key);
  return it == g_values.end() ? nullptr : &*it;
}

}  // namespace

void Reload() {
  std::lock_guard lock(g_mutex);
  // Rebuilds g_values from the files, which also drops everything set through Override.
  LoadLocked();
}

void Override(const std::string& key, nlohmann::json value) {
  std::lock_guard lock(g_mutex);
  // Without this, the first lookup would load the files afterwards and wipe the value stored here.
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

int GetInt(const std::string& key, int fallback) {
  auto v = Get(key);
  if (!v.is_number()) return fallback;
  // For example 4294967297 parses as unsigned and exceeds 2147483647, so it ends at the fallback;
  // cut to 32 bits it would have become 1.
  if (v.is_number_integer()) {
    // Compared at full width: a 64-bit value must not be cut to its low bits.
    if (v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<int64_t>() <= std::numeric_limits<int>::max())) {
      return static_cast<int>(v.get<int64_t>());
    }
  } else {
    // A number written with a fraction part passes if it is whole: 3.0 gives 3, while 2.5 gives
    // the fallback.
    const double d = v.get<double>();
    // Converting a double outside int's range is undefined, so the range is checked first.
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max()) {
      return static_cast<int>(d);
    }
  }
  Log::Error("setting {} = {} is not a whole number in range; using {}", key, v.dump(), fallback);
  return fallback;
}

bool GetBool(const std::string& key, bool fallback) {
  auto v = Get(key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

}  // namespace engine::Settings
