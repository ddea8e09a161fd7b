// The count on the extra-word button while the level's end coins fly: the words still to go.
#include <gtest/gtest.h>

#include <vector>

#include "rewards/ExtraCoinsCollector.h"

namespace {

TEST(ExtraCoinsCount, RunsDownToZeroAsTheCoinsLeave) {
  struct Case {
    int words;
    std::vector<int> counts;  // after each coin has left
  };
  const Case cases[] = {
      {20, {18, 15, 12, 10, 8, 5, 2, 0}},  // eight coins, halves rounded to even
      {3, {2, 1, 0}},
      {1, {0}},
      {8, {7, 6, 5, 4, 3, 2, 1, 0}},
      {9, {8, 7, 6, 4, 3, 2, 1, 0}},  // 4.5 rounds to 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.words) + " words");
    const int flying = ExtraCoinsCollector::FlyingCoins(c.words);
    ASSERT_EQ(flying, static_cast<int>(c.counts.size()));
    for (int i = 0; i < flying; ++i) EXPECT_EQ(ExtraCoinsCollector::CountAfterCoin(c.words, flying, i), c.counts[i]) << i;
  }
  EXPECT_EQ(ExtraCoinsCollector::FlyingCoins(0), 0);
}

}  // namespace
