/*
 * Flattens a JSON object into a text map, adding to or overwriting what the map holds and leaving
 * it alone on failure.
 */
#include "sdk/remoteconfig/RemoteConfigValues.h"

#include "engine/InputLimits.h"
#include "engine/Log.h"

namespace sdk {

bool ReadRemoteConfigValues(const std::string& body, std::map<std::string, std::string>& out) {
  engine::InputLimits::JsonFault fault{};
  auto doc = engine::InputLimits::ParseJson(body, &fault);
  if (!doc) {
    engine::Log::Error("remote config: values refused: {}", engine::InputLimits::Describe(fault));
    return false;
  }
  if (!doc->is_object()) return false;
  for (const auto& [key, value] : doc->items()) {
    // The number 12 becomes "12", and the string "a" loses its JSON quotes.
    out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }
  return true;
}

}  // namespace sdk
