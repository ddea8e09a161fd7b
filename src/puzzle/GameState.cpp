/*
 * Translates between play states and their names through one table indexed by the enum's number,
 * so the table must keep the enum's order.
 */
#include "puzzle/GameState.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 5> kNames = {"ShowTheme", "Start", "UsePropAni", "GameComplete", "GameClose"};
}

std::string_view GameStateName(GameState state) {
  const auto i = static_cast<size_t>(state);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<GameState> GameStateFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<GameState>(i);
  return std::nullopt;
}
