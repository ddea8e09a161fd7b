// Feeds arbitrary bytes to the reader of remote-configuration answers: it must refuse bad text
// cleanly (however deep it nests), and a refused answer must leave no values behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/Log.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)quiet;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  if (!sdk::ReadRemoteConfigValues(body, values)) {
    if (!values.empty()) std::abort();  // a refused answer leaves nothing behind
    return 0;
  }
  for (const auto& [key, text] : values) {
    (void)sdk::ConfigValue{text}.BooleanValue();
  }
  return 0;
}
