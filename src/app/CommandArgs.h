#pragma once
// Reading the arguments of the game's script commands.
#include <cstdlib>
#include <optional>
#include <string>

// A whole decimal number, or none for anything else.
inline std::optional<int> ToInt(const std::string& s) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end) return std::nullopt;
  return static_cast<int>(v);
}
