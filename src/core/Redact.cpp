/*
 * Turns ids and server answers into log text. Answer tries JSON first and renders each member
 * through Member; other text is scrubbed of id-like runs or reduced to its size. Id does the
 * replacing on both paths, so equal ids give equal marks across log lines.
 */
#include "core/Redact.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "engine/InputLimits.h"

namespace Redact {
namespace {

// Messages meant for the player, which help most when a payout fails.
bool ShownAsIs(const std::string& key) { return key == "msg" || key == "state"; }

// Counted in bytes: 80 pass whole, 81 become the first 80 plus "...".
constexpr size_t kShownChars = 80;
// Runs of letters, digits, '-' and '_' at least this long are taken for ids (a UUID, 16 hex digits).
constexpr size_t kIdLikeRun = 12;

// The cast matters because std::isalnum is undefined for negative char values.
bool IdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string Shorten(std::string_view text) {
  return text.size() <= kShownChars ? std::string(text) : std::string(text.substr(0, kShownChars)) + "...";
}

// In "user 0123456789ab left" the middle run has 12 characters and becomes its Id ending in "/12";
// "user" and "left" stay.
std::string ScrubIdLikeRuns(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && IdChar(text[end])) ++end;
    // No run starts here, so one separator is copied; without this step the loop would never
    // advance.
    if (end == i) {
      out += text[i++];
      continue;
    }
    const std::string_view run = text.substr(i, end - i);
    out += run.size() >= kIdLikeRun ? Id(run) : std::string(run);
    i = end;
  }
  return out;
}

// Nested objects and arrays show only their size, so no text inside them reaches the log.
std::string Member(const std::string& key, const nlohmann::ordered_json& value) {
  if (value.is_object()) return "{" + std::to_string(value.size()) + " members}";
  if (value.is_array()) return "[" + std::to_string(value.size()) + " items]";
  if (!value.is_string()) return value.dump();
  const std::string& text = value.get_ref<const std::string&>();
  return ShownAsIs(key) ? "\"" + Shorten(text) + "\"" : Id(text);
}

}  // namespace

std::string Id(std::string_view id) {
  if (id.empty()) return "(empty)";
  // The unsigned 32-bit multiplication wraps by definition, which the hash relies on.
  uint32_t hash = 2166136261u;  // FNV-1a: stable across runs and builds
  for (const char c : id) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // Eight hex digits and the terminator need 9 bytes.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", hash);
  return "id#" + std::string(buffer) + "/" + std::to_string(id.size());
}

std::string Answer(std::string_view text) {
  if (auto parsed = engine::InputLimits::ParseJson<nlohmann::ordered_json>(text); parsed && parsed->is_object()) {
    std::string out = "{";
    for (const auto& [key, value] : parsed->items()) {
      // Anything beyond the opening brace means a member came before.
      if (out.size() > 1) out += ", ";
      // Keys are scrubbed too, since an answer may use an id as a member name.
      out += ScrubIdLikeRuns(Shorten(key)) + ": " + Member(key, value);
    }
    return out + "}";
  }
  // Plain text, and JSON that isn't an object, arrives here; one line of up to 160 bytes is kept.
  const bool singleLine = text.find_first_of("\r\n") == std::string_view::npos;
  if (text.size() <= 2 * kShownChars && singleLine) return ScrubIdLikeRuns(text);
  return std::to_string(text.size()) + " bytes of text";
}

}  // namespace Redact
