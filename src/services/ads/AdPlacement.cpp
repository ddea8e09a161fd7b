/*
 * Turns ad placements into the text handed to the mediation service, one switch per enumeration.
 */
#include "services/ads/AdPlacement.h"

std::string AdPlacement::ToString(Reward placement) {
  switch (placement) {
    case Reward::IAP_Store: return "IAP_Store";
    case Reward::Game_Screen: return "Game_Screen";
    case Reward::Piggy_Bank: return "Piggy_Bank";
    case Reward::Daily_Puzzle_Box: return "Daily_Puzzle_Box";
    case Reward::Lucky_Spin: return "Lucky_Spin";
    case Reward::Life_Add: return "Life_Add";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer: 9 gives "9"
  // rather than empty text.
  return std::to_string(static_cast<int>(placement));
}

std::string AdPlacement::ToString(Interstitital placement) {
  switch (placement) {
    case Interstitital::Level_Start: return "Level_Start";
    case Interstitital::Level_Complete: return "Level_Complete";
  }
  return std::to_string(static_cast<int>(placement));
}
