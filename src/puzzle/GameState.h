#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// The play controller's state.
enum class GameState : int32_t {
  ShowTheme = 0,     // loading and opening animation; no input
  Start = 1,         // the board takes swipes and props
  UsePropAni = 2,    // a prop animation runs; no input
  GameComplete = 3,  // all answers found; completion running
  GameClose = 4,     // leaving for the home screen
};

std::string_view GameStateName(GameState state);
std::optional<GameState> GameStateFromName(std::string_view name);
