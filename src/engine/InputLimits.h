#pragma once
// Bounds for everything read from outside the program (server answers, settings, saved state,
// content files). A hostile document nested without end would overflow the stack when it is
// later copied, printed or destroyed, and a huge one would eat the device's memory, so both are
// refused while parsing, before any such document exists.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::InputLimits {

// Far above the deepest document the game reads itself (a saved record nests 4 levels).
constexpr int kMaxJsonDepth = 64;
constexpr size_t kMaxJsonBytes = 4u << 20;
// Content files (the level catalogue, ladders): the shipped ones are far below this.
constexpr size_t kMaxContentBytes = 64u << 20;

enum class JsonFault { None, TooLarge, TooDeep, Malformed };
// "nested too deeply", ...; empty for None.
std::string Describe(JsonFault fault);

// The document in `text`, or none when it is malformed or exceeds the bounds (`fault` says which).
template <typename Json = nlohmann::json>
std::optional<Json> ParseJson(std::string_view text, JsonFault* fault = nullptr, int maxDepth = kMaxJsonDepth,
                              size_t maxBytes = kMaxJsonBytes);

// The whole file, or none when it cannot be read or is larger than `maxBytes` (`why` says which).
std::optional<std::string> ReadFile(const std::filesystem::path& file, size_t maxBytes, std::string* why = nullptr);

}  // namespace engine::InputLimits
