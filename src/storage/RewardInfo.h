#pragma once
// One reward of the daily reward, the rewarded video or the lucky wheel, and the fixed draw tables.
#include <cstdint>
#include <optional>

enum class PropType : int32_t { Shuffle = 0, HintLetter = 1, HintZada = 2 };

struct RewardType {
  // Where a reward comes from.
  enum class From : int32_t { DailyReward = 0, VideoReward = 1, TurntableReward = 2 };
  // What a reward is.
  enum class Type : int32_t { Coin = 0, Shuffle = 1, HintLetter = 2, HintZada = 3, Money = 4 };
};

struct RewardInfo {
  RewardType::Type Type = RewardType::Type::Coin;
  int32_t Index = 0;  // cell on the lucky wheel (0 to 7); 0 elsewhere
  int32_t Count = 0;  // coins, props, or whole dollars for Money
  int32_t Rate = 0;   // multiplier of a wheel reward doubled by a video; 0 elsewhere

  bool operator==(const RewardInfo&) const = default;
};

// Prop rewards name their prop; the numbers of the two enumerations differ.
std::optional<PropType> PropTypeOfReward(RewardType::Type type);

// The daily table for a draw n in 0..99 (values outside are clamped).
RewardInfo DailyRewardForDraw(int n);

// The wheel cell for a draw r in [0, 7]: seven equal bands, and the Money cell only at exactly 7.
int TurntableIndexForDraw(float r);
