// Feeds arbitrary bytes to the typed readers of stored preference values (booleans, string
// lists, date-times, money), as another build or a damaged file could have left them: they must
// read something sound without crashing, and what they read must survive a write and a read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "storage/PlayerPrefsUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool opened = [] {
    spdlog::set_level(spdlog::level::off);
    const auto dir = std::filesystem::temp_directory_path() / ("zq_prefs_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return engine::Preferences::Open(dir / "prefs.sqlite");
  }();
  if (!opened) std::abort();
  const std::string text(reinterpret_cast<const char*>(data), size);
  PlayerPrefsUtil::SetString("value", text);

  (void)PlayerPrefsUtil::GetBool("value", true);
  const auto list = PlayerPrefsUtil::GetStringList("value");
  for (const std::string& item : list) {
    if (item.empty() || item.find('\n') != std::string::npos) std::abort();
  }
  PlayerPrefsUtil::SetStringList("list", list);
  if (PlayerPrefsUtil::GetStringList("list") != list) std::abort();

  const DateTime when = PlayerPrefsUtil::GetDateTime("value");
  PlayerPrefsUtil::SetDateTime("when", when);
  if (!(PlayerPrefsUtil::GetDateTime("when") == when)) std::abort();

  const Decimal money = PlayerPrefsUtil::GetDecimal("value", Decimal());
  PlayerPrefsUtil::SetDecimal("money", money);
  if (!(PlayerPrefsUtil::GetDecimal("money", Decimal()) == money)) std::abort();
  return 0;
}
