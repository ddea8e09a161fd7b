/*
 * Turns raw answer text into typed records, or into nothing. Both parsers send the text through
 * ParseObject, look up their required fields and return nullopt at the first one that fails, so a
 * caller gets a checked record or none. Integers pass through Int32Of, which refuses rather than
 * truncates. No state is kept between calls.
 */
#include "services/net/ServerAnswers.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Utf16.h"
#include "engine/InputLimits.h"
#include "engine/Log.h"

namespace ServerAnswers {
namespace {

// Faults of depth or size are logged here because the caller sees the same nullopt as for plain
// malformed text.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
  engine::InputLimits::JsonFault fault{};
  auto value = engine::InputLimits::ParseJson(text, &fault);
  if (fault == engine::InputLimits::JsonFault::TooDeep || fault == engine::InputLimits::JsonFault::TooLarge) {
    engine::Log::Error("server answer refused: {}", engine::InputLimits::Describe(fault));
  }
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

std::optional<int32_t> Int32Of(const nlohmann::json& value) {
  int64_t wide = 0;
  if (value.is_number_integer()) {
    // An unsigned value above INT64_MAX is pinned there so the range check refuses it; converted
    // directly, 18446744073709551615 would turn into -1 and pass.
    wide = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
               ? INT64_MAX
               : value.get<int64_t>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    // The whole text must be the number: "12" gives 12, while "12a" stops before the end and " 12"
    // fails at once.
    auto [ptr, ec] = std::from_chars(text.data(), end, wide);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(wide);
}

// An id is sent back to the server as it came: text that lost bytes on the way in (decoded
// as U+FFFD) or carries control characters would be sent back altered, so it is refused.
bool IsPlainText(std::string_view text) {
  if (text.empty()) return false;
  for (const char32_t cp : Utf16::CodePoints(text)) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFFFD) return false;
  }
  return true;
}

}  // namespace

std::optional<DBPlayerData> ParseLogin(std::string_view text) {
  auto object = ParseObject(text);
  if (!object) return std::nullopt;
  auto roleId = object->find("role_id");
  auto uid = object->find("uid");
  if (roleId == object->end() || !roleId->is_string() || !IsPlainText(roleId->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  // Stricter than Int32Of alone: a uid sent as the text "7" is refused here, whereas ParseDrawal
  // takes a state sent as "0".
  if (uid == object->end() || !uid->is_number_integer()) return std::nullopt;
  auto uidValue = Int32Of(*uid);
  if (!uidValue || *uidValue < 0) return std::nullopt;
  // FromJson reads the full text again for the remaining fields; the two checked values then
  // overwrite whatever it put in role_id and uid.
  auto record = DBPlayerData::FromJson(text);
  if (!record) return std::nullopt;
  record->role_id = roleId->get<std::string>();
  record->uid = *uidValue;
  return record;
}

std::optional<DrawalAnswer> ParseDrawal(std::string_view text) {
  auto object = ParseObject(text);
  if (!object) return std::nullopt;
  auto state = object->find("state");
  auto msg = object->find("msg");
  if (state == object->end()) return std::nullopt;
  auto stateValue = Int32Of(*state);
  if (!stateValue) return std::nullopt;
  DrawalAnswer answer{*stateValue, std::nullopt};
  if (msg != object->end() && msg->is_string()) answer.msg = msg->get<std::string>();
  return answer;
}

}  // namespace ServerAnswers
