/*
 * Turns outside text and files into values under fixed bounds, answering with an empty optional
 * and a reason in place of an exception. ParseJson checks the byte count first, then lets a parser
 * callback watch the nesting while the document is built. ReadFile checks the reported size, then
 * counts again as the bytes arrive. The calls share no state.
 */
#include "engine/InputLimits.h"

#include <fstream>
#include <system_error>

namespace engine::InputLimits {

std::string Describe(JsonFault fault) {
  switch (fault) {
    case JsonFault::None: return "";
    case JsonFault::TooLarge: return "too large";
    case JsonFault::TooDeep: return "nested too deeply";
    case JsonFault::Malformed: return "not valid JSON";
  }
  return "";
}

template <typename Json>
std::optional<Json> ParseJson(std::string_view text, JsonFault* fault, int maxDepth, size_t maxBytes) {
  auto report = [fault](JsonFault f) {
    if (fault) *fault = f;
  };
  report(JsonFault::None);
  if (text.size() > maxBytes) {
    report(JsonFault::TooLarge);
    return std::nullopt;
  }
  // The parser itself keeps its stack on the heap; the callback stops the document from growing
  // past the bound, so nothing deep is ever built.
  bool tooDeep = false;
  // The parser passes depth 0 for the outermost bracket. With maxDepth 2, [[1]] opens at 0 and 1
  // and passes, while the third bracket of [[[1]]] opens at 2 and trips the flag; from then on
  // each value is discarded.
  auto bound = [&tooDeep, maxDepth](int depth, nlohmann::json::parse_event_t event, Json&) {
    if (tooDeep) return false;
    const bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) tooDeep = true;
    return !tooDeep;
  };
  Json parsed = Json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/false);
  // Tested before is_discarded, because a document cut off by the callback is discarded too and
  // would be reported as Malformed.
  if (tooDeep) {
    report(JsonFault::TooDeep);
    return std::nullopt;
  }
  if (parsed.is_discarded()) {
    report(JsonFault::Malformed);
    return std::nullopt;
  }
  return parsed;
}

// The template's body is in this file, so other files can link only against the Json types
// instantiated here.
template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, JsonFault*, int, size_t);
template std::optional<nlohmann::ordered_json> ParseJson<nlohmann::ordered_json>(std::string_view, JsonFault*, int,
                                                                                   size_t);

std::optional<std::string> ReadFile(const std::filesystem::path& file, size_t maxBytes, std::string* why) {
  auto refuse = [why](std::string reason) -> std::optional<std::string> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("cannot be read");
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!error && size > maxBytes) return refuse("larger than " + std::to_string(maxBytes) + " bytes");
  // Read in pieces up to one byte past the bound: the size above may be unknown or change meanwhile.
  std::string text;
  if (!error) text.reserve(static_cast<size_t>(size));
  char piece[64 * 1024];
  // The last piece is usually short: read then fails but gcount is above zero, so its bytes are
  // still appended. The next read gets nothing and ends the loop.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) return refuse("larger than " + std::to_string(maxBytes) + " bytes");
  }
  if (in.bad()) return refuse("cannot be read");
  return text;
}

}  // namespace engine::InputLimits
