/*
 * Checks the general helpers of Util: day differences, the network flag, shuffling and picking,
 * MD5 digests and short number texts. Random results are tested by their properties and by counts
 * over many rounds, the others against fixed values. The clock, the settings and the random
 * generator are shared state, so tests that change the clock or a setting put back a usual value
 * before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "TzGuard.h"
#include "core/Util.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace {

TEST(UtilTest, DifferenceDayTruncatesTowardZero) {
  const DateTime base(2021, 3, 9, 12, 0, 0);
  EXPECT_EQ(Util::GetDifferenceDay(base.AddHours(47), base), 1);
  // Rounding down would give -2 for minus one and a half days.
  EXPECT_EQ(Util::GetDifferenceDay(base.AddDays(-1.5), base), -1);
  EXPECT_EQ(Util::GetDifferenceDay(base, base.AddHours(23)), 0);
}

TEST(UtilTest, DifferenceDayFromTextUsesUtcCalendarDates) {
  DateTime::SetClock([] { return DateTime(2021, 3, 9, 0, 30, 0).Ticks(); });
  // Only half an hour and a second have passed, but the calendar date has changed, so the answer
  // is 1.
  EXPECT_EQ(Util::GetDifferenceDay("2021-03-08 23:59:59"), 1);
  EXPECT_EQ(Util::GetDifferenceDay("2021-03-01"), 8);
  EXPECT_EQ(Util::GetDifferenceDay("2021-03-10"), -1);
  EXPECT_THROW(Util::GetDifferenceDay("yesterday"), std::invalid_argument);
  DateTime::SetClock(nullptr);
}

TEST(UtilTest, NetAvailableFollowsTheSetting) {
  EXPECT_TRUE(Util::NetAvailable());
  engine::Settings::Override("network_reachable", false);
  EXPECT_FALSE(Util::NetAvailable());
  engine::Settings::Override("network_reachable", true);
  EXPECT_TRUE(Util::NetAvailable());
}

TEST(UtilTest, ReshuffleKeepsElementsAndDrawsFromTheWholeList) {
  // A fixed seed makes the counts below the same on each run.
  engine::Random::Seed(7);
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  Util::Reshuffle(list);
  EXPECT_EQ(std::multiset<int>(list.begin(), list.end()), (std::multiset<int>{1, 2, 3, 4, 5, 6}));

  // Every step swaps with any element, so for 3 elements the 27 equally likely draw sequences
  // give the 6 orders unequal weights (4, 5, 5, 5, 4, 4 out of 27); an unbiased shuffle is flat.
  std::map<std::vector<int>, int> counts;
  const int rounds = 27000;
  for (int i = 0; i < rounds; ++i) {
    std::vector<int> v{0, 1, 2};
    Util::Reshuffle(v);
    ++counts[v];
  }
  ASSERT_EQ(counts.size(), 6u);
  int low = 0, high = 0;
  // With 1000 rounds expected per draw sequence, the orders come out near 4000 or near 5000. A
  // flat shuffle would put all six near 4500, so the split into three and three would not hold
  // reliably.
  for (auto& [order, n] : counts) (n < 4500 ? low : high)++;
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 3);
}

TEST(UtilTest, RandomListPicksDistinctElementsOrReturnsTheSameList) {
  auto small = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
  // Asking for more than the list holds returns the very same object, so a caller that changes the
  // result changes its input.
  EXPECT_EQ(Util::GetRandomList(small, 5).get(), small.get());

  auto big = std::make_shared<std::vector<int>>(std::vector<int>{10, 20, 30, 40, 50});
  auto picked = Util::GetRandomList(big, 3);
  ASSERT_NE(picked.get(), big.get());
  ASSERT_EQ(picked->size(), 3u);
  // The source values all differ, so a set of three proves that no element was picked twice.
  EXPECT_EQ(std::set<int>(picked->begin(), picked->end()).size(), 3u);
  for (int v : *picked) EXPECT_NE(std::find(big->begin(), big->end(), v), big->end());
  EXPECT_EQ(Util::GetRandomList(*big, 5).size(), 5u);
}

TEST(UtilTest, Md5Digests) {
  EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Util::md5("zada 字"), "f37772d474989f93cda57259fce0c449");
  EXPECT_EQ(Util::md5byte({'h', 'e', 'l', 'l', 'o'}), Util::md5("hello"));
  // This form has 16 digits in uppercase, where md5 gives 32 in lowercase.
  EXPECT_EQ(Util::Get16Md5Str("hello"), "BC4B2A76B9719D91");

  auto path = std::filesystem::temp_directory_path() / "zq_md5_test.bin";
  {
    // The inner block closes the stream, which flushes the bytes before md5file reads them. Binary
    // mode keeps them exactly as written.
    std::ofstream out(path, std::ios::binary);
    out << "zada \xE5\xAD\x97";
  }
  EXPECT_EQ(Util::md5file(path.string()), "f37772d474989f93cda57259fce0c449");
  std::filesystem::remove(path);

  try {
    Util::md5file("/nonexistent/file.bin");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    const std::string msg = e.what();
    EXPECT_EQ(msg.rfind("md5file() fail, error:", 0), 0u) << msg;
    EXPECT_NE(msg.find("/nonexistent/file.bin"), std::string::npos);
  }
}

TEST(UtilTest, GetNumKMStr) {
  // The one decimal is cut, not rounded, so 999999 stays 999.9k and never reads 1000k. A zero
  // decimal is dropped, and negative numbers are printed unshortened.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},         {999, "999"},         {1000, "1k"},       {1500, "1.5k"},      {1999, "1.9k"},
      {12345, "12.3k"}, {999999, "999.9k"},   {1000000, "1m"},    {2550000, "2.5m"},   {-5000, "-5000"}};
  for (auto [n, text] : cases) EXPECT_EQ(Util::GetNumKMStr(n), text) << n;
}

}  // namespace
