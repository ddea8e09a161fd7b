/*
 * Checks the TimeUtil helpers against a fixed clock and a fixed time zone, so that expected texts
 * and stamps can be written as constants. The fixture puts both in place before a test body runs,
 * and the calls without a date argument take their "now" from that clock. Many cases sit on edges:
 * fallback values for unreadable text, years and months outside the accepted range, and stamps
 * where the local day, eight hours ahead, parts from the UTC day.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TzGuard.h"
#include "core/TimeUtil.h"

namespace {

// Fixed "now" (2021-03-09 14:05:07 UTC, a Tuesday) in a UTC+8 zone.
class TimeUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DateTime::SetClock([] { return DateTime(2021, 3, 9, 14, 5, 7).Ticks(); });
  }
  // SetClock is static, so without this reset the fixed time would carry over into whatever tests
  // run later in the same process.
  void TearDown() override { DateTime::SetClock(nullptr); }
  // POSIX zone strings count hours west of Greenwich as positive, so the minus sign means ahead of
  // UTC. As a member it is built before SetUp and destroyed after TearDown.
  TzGuard tz{"CST-8"};
};

std::string Fmt(const DateTime& d) { return d.ToString("yyyy-MM-dd HH:mm:ss.fff"); }

TEST_F(TimeUtilTest, SecondsToString) {
  // Hours appear from 3600 seconds on and are not folded into days, so 90000 gives 25:00:00.
  // Negative input shows as 00:00.
  const std::pair<int, const char*> cases[] = {{59, "00:59"}, {60, "01:00"},       {0, "00:00"},
                                               {3600, "01:00:00"}, {-5, "00:00"},  {3723, "01:02:03"},
                                               {5, "00:05"},  {3599, "59:59"},     {90000, "25:00:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(TimeUtil::SecondsToString(seconds), text) << seconds;
}

TEST_F(TimeUtilTest, FormatDate) {
  EXPECT_EQ(TimeUtil::FormatDate(20210309, true), "2021年03月09日");
  EXPECT_EQ(TimeUtil::FormatDate(20210309), "2021-03-09");
  EXPECT_EQ(TimeUtil::FormatDate(2021039, true), "2021039");
  // With its minus sign this text is eight characters long, as a real date is, yet it must not be
  // cut into year, month and day.
  EXPECT_EQ(TimeUtil::FormatDate(-2021030), "-2021030");
  EXPECT_EQ(TimeUtil::FormatDate(0), "0");
}

TEST_F(TimeUtilTest, TextDateHelpersFallBack) {
  // The all-zero date text comes back untouched, without the format being applied, while other
  // unreadable text becomes N/A.
  EXPECT_EQ(TimeUtil::GetStandardDateTime("0000-0-0 0:00:00", "yyyy"), "0000-0-0 0:00:00");
  EXPECT_EQ(TimeUtil::GetStandardDateTime("not a date", "yyyy"), "N/A");
  EXPECT_EQ(TimeUtil::GetStandardDateTime("2021-03-09 14:05:07", "yyyy/MM/dd HH"), "2021/03/09 14");

  EXPECT_EQ(TimeUtil::GetDate("", "none"), "none");
  EXPECT_EQ(TimeUtil::GetDate("garbage", "none"), "none");
  // This text is a readable date, but 1900-01-01 counts as no date, even with a time of day, so
  // the fallback is returned.
  EXPECT_EQ(TimeUtil::GetDate("1900-01-01 10:00:00", "none"), "none");
  EXPECT_EQ(TimeUtil::GetDate("2021-3-9 10:00", "none"), "2021-03-09");
}

TEST_F(TimeUtilTest, IsTime) {
  for (const char* ok : {"23:59:59", "7:5", "0:00", "1:2:3", "09:30"}) EXPECT_TRUE(TimeUtil::IsTime(ok)) << ok;
  // The whole text has to match: a trailing blank or a leading letter is enough to refuse it.
  for (const char* bad : {"24:00", "12:60", "", "12", "12:30:60", "a1:00", "12:30 "})
    EXPECT_FALSE(TimeUtil::IsTime(bad)) << bad;
}

TEST_F(TimeUtilTest, YearAndMonthTables) {
  EXPECT_TRUE(TimeUtil::YearIsLeap(2000));
  EXPECT_TRUE(TimeUtil::YearIsLeap(2024));
  EXPECT_FALSE(TimeUtil::YearIsLeap(1900));
  EXPECT_FALSE(TimeUtil::YearIsLeap(1));
  EXPECT_FALSE(TimeUtil::YearIsLeap(9999));
  EXPECT_EQ(TimeUtil::YearOfTotalDay(2024), 366);
  EXPECT_EQ(TimeUtil::YearOfTotalDay(2023), 365);
  // Years 1 and 9999 already lie outside the accepted range. Day counts then answer -1 and dates
  // answer MaxValue, so callers have to test for those values.
  EXPECT_EQ(TimeUtil::YearOfTotalDay(9999), -1);
  EXPECT_EQ(TimeUtil::YearOfFirstDay(2021), DateTime(2021, 1, 1));
  EXPECT_EQ(TimeUtil::YearOfLastDay(2021), DateTime(2021, 12, 31));
  EXPECT_EQ(TimeUtil::YearOfFirstDay(1), DateTime::MaxValue());
  EXPECT_EQ(TimeUtil::YearOfLastDay(10000), DateTime::MaxValue());

  EXPECT_EQ(TimeUtil::MonthOfTotalDay(2024, 2), 29);
  EXPECT_EQ(TimeUtil::MonthOfTotalDay(2023, 2), 28);
  EXPECT_EQ(TimeUtil::MonthOfTotalDay(2023, 13), -1);
  EXPECT_EQ(TimeUtil::MonthOfTotalDay(1, 1), -1);
  EXPECT_EQ(TimeUtil::MonthOfTotalDay(), 31);
  EXPECT_EQ(TimeUtil::MonthOfFirstDay(), DateTime(2021, 3, 1));
  EXPECT_EQ(TimeUtil::MonthOfLastDay(), DateTime(2021, 3, 31));
  EXPECT_EQ(TimeUtil::MonthOfLastDay(2024, 2), DateTime(2024, 2, 29));
  EXPECT_EQ(TimeUtil::MonthOfFirstDay(2024, 0), DateTime::MaxValue());
  EXPECT_EQ(TimeUtil::MonthOfLastDay(9999, 1), DateTime::MaxValue());
}

TEST_F(TimeUtilTest, Quarters) {
  EXPECT_EQ(TimeUtil::QuarterOfCurrent(), 1);
  EXPECT_EQ(TimeUtil::QuarterOfCurrent(12), 4);
  EXPECT_EQ(TimeUtil::QuarterOfCurrent(4), 2);
  EXPECT_EQ(TimeUtil::QuarterOfCurrent(0), -1);
  DateTime begin, end;
  TimeUtil::QuarterOfDate(2021, 2, begin, end);
  EXPECT_EQ(Fmt(begin), "2021-04-01 00:00:00.000");
  // The end is the last millisecond inside the quarter, not the start of the next one.
  EXPECT_EQ(Fmt(end), "2021-06-30 23:59:59.999");
  TimeUtil::QuarterOfDate(DateTime(2021, 11, 20, 5, 0, 0), begin, end);
  EXPECT_EQ(Fmt(begin), "2021-10-01 00:00:00.000");
  EXPECT_EQ(Fmt(end), "2021-12-31 23:59:59.999");
  TimeUtil::QuarterOfDate(begin, end);
  EXPECT_EQ(Fmt(begin), "2021-01-01 00:00:00.000");
  // There is no fifth quarter. Both outputs are still overwritten, with the widest possible range,
  // so nothing from the call before survives.
  TimeUtil::QuarterOfDate(2021, 5, begin, end);
  EXPECT_EQ(begin, DateTime::MinValue());
  EXPECT_EQ(end, DateTime::MaxValue());
}

TEST_F(TimeUtilTest, NowBasedTexts) {
  // The clock is read as UTC: midnight of that day is 1615248000, and 14:05:07 adds 50707 seconds.
  EXPECT_EQ(TimeUtil::GetCurrTime(), 1615298707);
  // A Local kind is not shifted by the zone; with the shift the result would be 1 - 28800.
  EXPECT_EQ(TimeUtil::GetCurrTime(DateTime(1970, 1, 1, 0, 0, 1, 0, DateTimeKind::Local)), 1);
  EXPECT_EQ(TimeUtil::GetDate(), "2021-03-09");
  EXPECT_EQ(TimeUtil::GetTime("HH:mm"), "14:05");
  EXPECT_EQ(TimeUtil::GetDateTimeOfDay(1), "2021-03-10 14:05:07");
  EXPECT_EQ(TimeUtil::GetDateTimeOfMinutes(-5), "2021-03-09 14:00:07");
}

TEST_F(TimeUtilTest, UnixStampsAndDays) {
  DateTime local = TimeUtil::GetDateTime(0);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(Fmt(local), "1970-01-01 08:00:00.000");
  EXPECT_EQ(Fmt(TimeUtil::GetDateTime(1615298707)), "2021-03-09 22:05:07.000");

  // Stamp 0 is 08:00 local time, so local midnight follows 16 hours or 57600 seconds later, and
  // the answer flips exactly there.
  EXPECT_TRUE(TimeUtil::IsMoreThanOneDay(0, 57599));
  EXPECT_FALSE(TimeUtil::IsMoreThanOneDay(0, 57600));

  // Local day of the stamp against now's UTC day.
  EXPECT_TRUE(TimeUtil::UtcSameDay(1615248000));    // 2021-03-09 00:00 UTC
  EXPECT_FALSE(TimeUtil::UtcSameDay(1615161600));   // 2021-03-08 00:00 UTC
  // This is 365 days after the first stamp, the same month and day one year on, and it still
  // matches.
  EXPECT_TRUE(TimeUtil::UtcSameDay(1646784000));    // 2022
}

TEST_F(TimeUtilTest, DateDiff) {
  // The DateTime overload counts calendar dates, second minus first, so two hours across midnight
  // make a day.
  EXPECT_EQ(TimeUtil::DateDiff(DateTime(2021, 3, 9, 23, 0, 0), DateTime(2021, 3, 10, 1, 0, 0)), 1);
  EXPECT_EQ(TimeUtil::DateDiff(DateTime(2021, 3, 10, 1, 0, 0), DateTime(2021, 3, 9, 23, 0, 0)), -1);
  // The text overload counts whole elapsed days instead: the same two hours give 0, and 8.5 days
  // below give 8.
  EXPECT_EQ(TimeUtil::DateDiff(std::string("2021-03-09 23:00:00"), std::string("2021-03-10 01:00:00")), 0);
  EXPECT_EQ(TimeUtil::DateDiff(std::string("2021-03-01"), std::string("2021-03-09 12:00:00")), 8);
  EXPECT_THROW(TimeUtil::DateDiff(std::string("bad"), std::string("2021-03-09")), std::invalid_argument);
}

TEST_F(TimeUtilTest, WeekHelpers) {
  using V = std::vector<std::string>;
  EXPECT_EQ(TimeUtil::GetTournamentDate(DateTime(2021, 3, 9), "MM-dd"), (V{"03-12", "03-13", "03-14"}));
  // Weeks run from Monday to Sunday, so a Sunday still belongs to the weekend that ends with it.
  EXPECT_EQ(TimeUtil::GetTournamentDate(DateTime(2021, 3, 14), "MM-dd"), (V{"03-12", "03-13", "03-14"}));
  // The list runs from Monday up to the given date, not to the end of the week.
  EXPECT_EQ(TimeUtil::GetWeekDate(DateTime(2021, 3, 14), "dd"), (V{"08", "09", "10", "11", "12", "13", "14"}));
  EXPECT_EQ(TimeUtil::GetWeekDate(DateTime(2021, 3, 8), "dd"), (V{"08"}));

  // 2021-03-01 is a Monday; 30 days span 4 weeks and Mon..Wed of a fifth.
  EXPECT_EQ(TimeUtil::WeekOfTotalWeeks(DateTime(2021, 3, 1), DateTime(2021, 3, 31), 1), 5);
  EXPECT_EQ(TimeUtil::WeekOfTotalWeeks(DateTime(2021, 3, 1), DateTime(2021, 3, 31), 3), 5);
  // Weekday 0 is Sunday: the 7th, 14th, 21st and 28th make 4. For weekday 3 the end date itself,
  // the 31st, is counted too.
  EXPECT_EQ(TimeUtil::WeekOfTotalWeeks(DateTime(2021, 3, 1), DateTime(2021, 3, 31), 0), 4);
  EXPECT_EQ(TimeUtil::WeekOfTotalWeeks(DateTime(2021, 3, 1), DateTime(2021, 3, 1), 1), 1);
}

TEST_F(TimeUtilTest, AllDatesInAMonth) {
  // An offset of 1 means the month of the date itself, -1 the month before, and 0 gives an empty
  // list.
  auto feb = TimeUtil::AllDatesInAMonth(DateTime(2021, 2, 15, 9, 0, 0), 1);
  ASSERT_EQ(feb.size(), 28u);
  EXPECT_EQ(Fmt(feb.front()), "2021-02-01 00:00:00.000");
  EXPECT_EQ(Fmt(feb.back()), "2021-02-28 00:00:00.000");
  auto back = TimeUtil::AllDatesInAMonth(DateTime(2021, 2, 15), -1);
  ASSERT_EQ(back.size(), 31u);
  EXPECT_EQ(Fmt(back.front()), "2021-01-01 00:00:00.000");
  EXPECT_TRUE(TimeUtil::AllDatesInAMonth(DateTime(2021, 2, 15), 0).empty());
}

}  // namespace
