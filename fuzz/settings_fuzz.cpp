// Feeds arbitrary bytes to the settings readers, as the file named by ZQ_SETTINGS and as a
// ZQ_SETTING_<key> value: whatever they hold (deep nesting, huge numbers, wrong types), start-up
// must read every setting the game asks for without crashing, and whole numbers stay in range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

// A sample of the keys the game reads, of every kind.
constexpr const char* kKeys[] = {"remote_config_url", "cash_server_url", "firebase_dependency_status", "ads_sdk_key",
                                 "cash_allow_list",   "ads_fill_rate",   "ads_init_delay_s",           "x"};

void ReadAll() {
  for (const char* key : kKeys) {
    (void)engine::Settings::Has(key);
    (void)engine::Settings::GetString(key, "fallback");
    (void)engine::Settings::GetNumber(key, 1.5);
    (void)engine::Settings::GetBool(key, true);
    (void)engine::Settings::Get(key);
    const int whole = engine::Settings::GetInt(key, 7);
    (void)whole;  // any int is in range by type; the conversion itself must not be undefined
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    spdlog::set_level(spdlog::level::off);
    return (std::filesystem::temp_directory_path() / ("zq_settings_fuzz_" + std::to_string(getpid()) + ".json")).string();
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  setenv("ZQ_SETTINGS", file.c_str(), 1);
  engine::Settings::Reload();
  ReadAll();
  unsetenv("ZQ_SETTINGS");

  // An environment value ends at its first NUL.
  const std::string value = text.substr(0, text.find('\0'));
  for (const char* key : {"firebase_dependency_status", "remote_config_url"}) {
    setenv((std::string("ZQ_SETTING_") + key).c_str(), value.c_str(), 1);
  }
  engine::Settings::Reload();
  ReadAll();
  for (const char* key : {"firebase_dependency_status", "remote_config_url"}) unsetenv((std::string("ZQ_SETTING_") + key).c_str());
  return 0;
}
