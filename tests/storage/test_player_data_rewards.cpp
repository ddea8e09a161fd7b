// The reward tables and draws, and the once-a-UTC-day daily reward schedule.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PlayerDataFixture.h"
#include "core/TzGuard.h"
#include "engine/Random.h"
#include "storage/GameDefine.h"
#include "storage/PlayerPrefsUtil.h"

namespace {

using T = RewardType::Type;

// The rows test the first and last draw of each band, so a boundary moved by one fails here: 29
// still gives 50 coins, while 30 gives one Shuffle. If draws are uniform over 0 to 99, the band
// widths read as percentages, for instance 5 in 100 for the 300 coins at 95 to 99.
TEST(RewardTables, DailyDrawBands) {
  struct Case {
    int n;
    T type;
    int count;
  };
  const Case cases[] = {
      {0, T::Coin, 50},        {29, T::Coin, 50},       {30, T::Shuffle, 1},  {49, T::Shuffle, 1},
      {50, T::Coin, 100},      {69, T::Coin, 100},      {70, T::HintLetter, 1}, {79, T::HintLetter, 1},
      {80, T::Coin, 200},      {89, T::Coin, 200},      {90, T::HintZada, 1}, {94, T::HintZada, 1},
      {95, T::Coin, 300},      {99, T::Coin, 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DailyRewardForDraw(c.n), (RewardInfo{c.type, 0, c.count, 0})) << c.n;
  }
}

// The whole part of r picks the cell, so 1.0 and 1.5 both give 1. nextafter yields the largest
// float below 7, which still lands on cell 0, while 7.0 itself reaches cell 2. NaN has no place in
// any range and must still give a cell, here 6.
TEST(RewardTables, WheelDrawBandsAndTheExactUpperBound) {
  const std::pair<float, int> cases[] = {
      {0.0f, 6}, {0.999f, 6}, {1.0f, 1}, {1.5f, 1}, {2.0f, 3}, {3.0f, 4}, {4.0f, 7}, {5.0f, 5},
      {6.0f, 0}, {std::nextafter(7.0f, 0.0f), 0}, {7.0f, 2}, {NAN, 6},
  };
  for (const auto& [r, index] : cases) EXPECT_EQ(TurntableIndexForDraw(r), index) << r;
}

// Coin and Money are not props and give nullopt, so a caller has to test the result before using
// it as a prop.
TEST(RewardTables, PropRewardsMapByName) {
  EXPECT_EQ(PropTypeOfReward(T::Shuffle), PropType::Shuffle);
  EXPECT_EQ(PropTypeOfReward(T::HintLetter), PropType::HintLetter);
  EXPECT_EQ(PropTypeOfReward(T::HintZada), PropType::HintZada);
  EXPECT_EQ(PropTypeOfReward(T::Coin), std::nullopt);
  EXPECT_EQ(PropTypeOfReward(T::Money), std::nullopt);
}

// A cell's position in the list equals its Index, which lets a drawn reward's Index serve as a
// subscript.
TEST_F(PlayerDataTest, WheelCellsInIndexOrder) {
  const std::vector<RewardInfo> expected = {
      {T::HintZada, 0, 1, 2}, {T::Coin, 1, 100, 3}, {T::Money, 2, 9, 0},      {T::Coin, 3, 50, 6},
      {T::Shuffle, 4, 2, 2},  {T::HintLetter, 5, 2, 2}, {T::Shuffle, 6, 1, 3}, {T::HintLetter, 7, 1, 3},
  };
  EXPECT_EQ(Module().GetTurntableRewardInfoList(), expected);
  EXPECT_EQ(static_cast<int>(expected.size()), GameDefine::LuckyPlateCellNum);
}

TEST_F(PlayerDataTest, DrawsComeFromTheirTables) {
  // The fixed seed makes the 2000 draws repeatable, so the sets of seen rewards below cannot vary
  // from run to run.
  engine::Random::Seed(1234);
  const auto& cells = Module().GetTurntableRewardInfoList();
  std::set<int> wheelSeen;
  std::set<std::pair<int, int>> dailySeen;
  for (int i = 0; i < 2000; ++i) {
    const auto wheel = Module().GetRewardInfo(RewardType::From::TurntableReward);
    ASSERT_TRUE(wheel);
    ASSERT_GE(wheel->Index, 0);
    // These bounds are asserts because the next line uses Index as a subscript.
    ASSERT_LT(wheel->Index, 8);
    EXPECT_EQ(*wheel, cells[static_cast<size_t>(wheel->Index)]);
    wheelSeen.insert(wheel->Index);
    const auto daily = Module().GetRewardInfo(RewardType::From::DailyReward);
    ASSERT_TRUE(daily);
    // Coin fills four daily bands, so the type alone would merge them. Type with count keeps all
    // seven bands apart.
    dailySeen.insert({static_cast<int>(daily->Type), daily->Count});
  }
  EXPECT_EQ(wheelSeen, (std::set<int>{0, 1, 3, 4, 5, 6, 7}));  // the Money cell needs an exact 7
  EXPECT_EQ(dailySeen.size(), 7u);
  EXPECT_EQ(Module().GetRewardInfo(RewardType::From::VideoReward), (RewardInfo{T::Coin, 0, 50, 0}));
  EXPECT_EQ(Module().GetRewardInfo(static_cast<RewardType::From>(9)), std::nullopt);
}

TEST_F(PlayerDataTest, DailyRewardIsOfferedOncePerUtcDayAfterAPlayScene) {
  // In POSIX notation UTC+10 is ten hours behind UTC, so at 00:00 UTC on 10 March the local date
  // is still 9 March. A test on local dates would refuse the second offer.
  TzGuard zone("UTC+10");  // local midnight is not the day boundary
  AtUtc(2024, 3, 9, 23, 59);
  EXPECT_TRUE(Module().CanShowDailyRewardDialogByTime());  // never shown
  EXPECT_FALSE(Module().CanShowDailyRewardDialog());      // not armed yet
  // The dialog needs both a new UTC day and this call. Recording the show ends the offer for the
  // day.
  Module().CheckDailyReward();
  EXPECT_TRUE(Module().CanShowDailyRewardDialog());
  Module().ShowDailyRewardRecord();
  EXPECT_FALSE(Module().CanShowDailyRewardDialog());
  EXPECT_FALSE(engine::Preferences::GetString(GameDefine::DailyRewardDate).empty());

  AtUtc(2024, 3, 9, 23, 59, 59);
  Module().CheckDailyReward();
  EXPECT_FALSE(Module().CanShowDailyRewardDialog());

  AtUtc(2024, 3, 10, 0, 0);
  EXPECT_TRUE(Module().CanShowDailyRewardDialogByTime());
  EXPECT_FALSE(Module().CanShowDailyRewardDialog());  // until a play scene starts
  Module().CheckDailyReward();
  EXPECT_TRUE(Module().CanShowDailyRewardDialog());
  Module().ShowDailyRewardRecord();

  // Nearly 23 hours after the last show is still the same date, while one minute was enough across
  // midnight: dates count, not elapsed time.
  AtUtc(2024, 3, 10, 23, 0);
  Module().CheckDailyReward();
  EXPECT_FALSE(Module().CanShowDailyRewardDialog());
}

// In both pairs the day number falls, from 31 to 1 and from 29 to 1, so comparing day numbers
// alone would refuse the offer.
TEST_F(PlayerDataTest, DayTestAcrossMonthAndYearEnds) {
  const std::pair<DateTime, DateTime> cases[] = {
      {DateTime(2023, 12, 31, 23, 59, 0, 0, DateTimeKind::Utc), DateTime(2024, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc)},
      {DateTime(2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc), DateTime(2024, 3, 1, 0, 0, 1, 0, DateTimeKind::Utc)},
  };
  for (const auto& [shown, next] : cases) {
    PlayerPrefsUtil::SetDateTime(GameDefine::DailyRewardDate, shown);
    const int64_t at = shown.Ticks();
    DateTime::SetClock([at] { return at; });
    EXPECT_FALSE(Module().CanShowDailyRewardDialogByTime()) << shown.ToRoundTripString();
    const int64_t later = next.Ticks();
    DateTime::SetClock([later] { return later; });
    EXPECT_TRUE(Module().CanShowDailyRewardDialogByTime()) << next.ToRoundTripString();
  }
}

// The two dates differ, yet nothing is offered: the current day must be later than the stored one,
// not merely different.
TEST_F(PlayerDataTest, AClockSetBackDoesNotOfferTheReward) {
  AtUtc(2024, 5, 2, 8, 0);
  Module().ShowDailyRewardRecord();
  AtUtc(2024, 5, 1, 8, 0);
  EXPECT_FALSE(Module().CanShowDailyRewardDialogByTime());
}

}  // namespace
