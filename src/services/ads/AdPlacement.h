#pragma once
// Placement names handed to the mediation service: the name of the enumeration value.
#include <string>

class AdPlacement {
 public:
  enum class Reward { IAP_Store = 0, Game_Screen = 1, Piggy_Bank = 2, Daily_Puzzle_Box = 3, Lucky_Spin = 4, Life_Add = 5 };
  enum class Interstitital { Level_Start = 0, Level_Complete = 1 };

  static std::string ToString(Reward placement);
  static std::string ToString(Interstitital placement);
};
