#pragma once
// The cash server's login answer. Only role_id and uid are used by the client.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DBPlayerData {
  std::string role_id;
  int32_t uid = 0;
  std::string facebook_id;
  std::string name;
  std::string head_url;
  std::string level;
  int32_t score = 0;
  int32_t balance_config = 0;
  int32_t balance_level = 0;
  std::string balance;
  int32_t newuser_cash = 0;
  int32_t alluser_cash = 0;
  std::string login_time;  // a 64-bit integer in decimal

  // None for text that is not a JSON object. Members are read by name; missing ones or ones of
  // another type keep their defaults.
  static std::optional<DBPlayerData> FromJson(std::string_view text);
};
