#pragma once
// What a bus listener receives: one object per raise, shared by every listener of that raise.
#include <any>
#include <optional>
#include <string>
#include <vector>

struct EventInfo {
  std::string Name;
  std::any Value;                                   // empty when the event carries no payload
  std::optional<std::vector<std::any>> ValueList;   // set only by the array form of a raise
};
