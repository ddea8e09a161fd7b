/*
 * Turns a random draw into a reward or a wheel cell through fixed tables, so the caller supplies
 * the randomness and equal draws give equal results.
 */
#include "storage/RewardInfo.h"

#include <algorithm>
#include <cmath>

std::optional<PropType> PropTypeOfReward(RewardType::Type type) {
  switch (type) {
    case RewardType::Type::Shuffle: return PropType::Shuffle;
    case RewardType::Type::HintLetter: return PropType::HintLetter;
    case RewardType::Type::HintZada: return PropType::HintZada;
    default: return std::nullopt;
  }
}

RewardInfo DailyRewardForDraw(int n) {
  using T = RewardType::Type;
  struct Band {
    int upTo;  // inclusive
    T type;
    int count;
  };
  static constexpr Band kTable[] = {
      {29, T::Coin, 50}, {49, T::Shuffle, 1}, {69, T::Coin, 100}, {79, T::HintLetter, 1},
      {89, T::Coin, 200}, {94, T::HintZada, 1}, {99, T::Coin, 300},
  };
  n = std::clamp(n, 0, 99);
  for (const Band& band : kTable) {
    // The first band whose end reaches n wins, so the ends must ascend: 49 gives one Shuffle, 50
    // gives 100 coins.
    if (n <= band.upTo) return RewardInfo{band.type, 0, band.count, 0};
  }
  return RewardInfo{T::Coin, 0, 300, 0};
}

int TurntableIndexForDraw(float r) {
  // Wheel cell of each whole band [k, k + 1).
  static constexpr int kBandCell[] = {6, 1, 3, 4, 7, 5, 0};
  // NaN is caught before the cast below, which would be undefined for it. A draw of 2.5 gives cell
  // 3.
  if (std::isnan(r) || r < 1.0f) return kBandCell[0];
  if (r >= 7.0f) return 2;
  return kBandCell[static_cast<int>(r)];
}
