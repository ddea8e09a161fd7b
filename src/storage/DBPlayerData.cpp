/*
 * Reads the login answer member by member into a record that starts with its defaults. The Read
 * overloads look a key up and write only when the JSON type fits, so a member of the wrong type
 * does not spoil the others.
 */
#include "storage/DBPlayerData.h"

#include <nlohmann/json.hpp>

#include "engine/InputLimits.h"

namespace {

void Read(const nlohmann::json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) out = it->get<std::string>();
}

void Read(const nlohmann::json& object, const char* key, int32_t& out) {
  auto it = object.find(key);
  // 5.0 is a float to the JSON library and "5" a string; both leave `out` as it was.
  if (it == object.end() || !it->is_number_integer()) return;
  const int64_t value = it->get<int64_t>();
  // 3000000000 does not fit 32 bits, so the field keeps its default rather than a wrapped number.
  if (value >= INT32_MIN && value <= INT32_MAX) out = static_cast<int32_t>(value);
}

}  // namespace

std::optional<DBPlayerData> DBPlayerData::FromJson(std::string_view text) {
  const auto parsed = engine::InputLimits::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& object = *parsed;
  DBPlayerData data;
  Read(object, "role_id", data.role_id);
  Read(object, "uid", data.uid);
  Read(object, "facebook_id", data.facebook_id);
  Read(object, "name", data.name);
  Read(object, "head_url", data.head_url);
  Read(object, "level", data.level);
  Read(object, "score", data.score);
  Read(object, "balance_config", data.balance_config);
  Read(object, "balance_level", data.balance_level);
  Read(object, "balance", data.balance);
  Read(object, "newuser_cash", data.newuser_cash);
  Read(object, "alluser_cash", data.alluser_cash);
  Read(object, "login_time", data.login_time);
  return data;
}
