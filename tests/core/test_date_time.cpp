/*
 * Pins the tick-based date type from several sides: calendar fields against known tick counts, the
 * 64-bit binary form, time zone conversion, arithmetic, custom formats and parsing. Most tests
 * build a value, send it through one conversion and compare ticks, since ticks are the exact
 * value, with the kind checked separately where it matters. Two pieces of process-wide state are
 * touched, the TZ variable and the replaceable clock, and both are put back before their test
 * ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/DateTime.h"
#include "TzGuard.h"

namespace {

TEST(DateTimeTest, CalendarPartsMatchTicks) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    int64_t ticks;
    int dayOfWeek, dayOfYear;
  };
  // The rows cover the first instant, the Unix epoch, leap days and the last millisecond. A
  // millisecond holds 10000 ticks, so 9999-12-31 23:59:59.999 lies 9999 ticks below the maximum.
  // Weekdays count from Sunday as 0, as the row for 2000-12-31 shows.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0, 0, 1, 1},
      {1970, 1, 1, 0, 0, 0, 0, DateTime::UnixEpochTicks, 4, 1},
      {2021, 3, 9, 0, 0, 0, 0, 637508448000000000, 2, 68},
      {2000, 2, 29, 12, 30, 15, 250, 630874242152500000, 2, 60},
      {2000, 12, 31, 23, 59, 59, 0, 631139039990000000, 0, 366},
      {9999, 12, 31, 23, 59, 59, 999, DateTime::MaxTicks - 9999, 5, 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(dt.Ticks(), c.ticks);
    // Rebuilding from the expected ticks, not from dt, keeps the two directions independent: a
    // wrong constructor cannot hide a wrong field getter.
    DateTime back(c.ticks);
    EXPECT_EQ(back.Year(), c.y);
    EXPECT_EQ(back.Month(), c.mo);
    EXPECT_EQ(back.Day(), c.d);
    EXPECT_EQ(back.Hour(), c.h);
    EXPECT_EQ(back.Minute(), c.mi);
    EXPECT_EQ(back.Second(), c.s);
    EXPECT_EQ(back.Millisecond(), c.ms);
    EXPECT_EQ(back.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(back.DayOfYear(), c.dayOfYear);
  }
}

TEST(DateTimeTest, RejectsImpossibleDates) {
  EXPECT_THROW(DateTime(2001, 2, 29), std::out_of_range);
  // 1900 divides by 100 but not by 400, so it has no February 29, while 2000 in the table above
  // does.
  EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2020, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2020, 1, 1, 24), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  // Arithmetic obeys the same limits as construction: one tick past the maximum or one day before
  // the minimum throws instead of wrapping.
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
}

TEST(DateTimeTest, BinaryFormMarksUtcWithBit62) {
  DateTime utc(2021, 3, 9, 0, 0, 0, 0, DateTimeKind::Utc);
  // The ticks 637508448000000000 plus 2^62, which is 4611686018427387904, give this number.
  EXPECT_EQ(utc.ToBinary(), 5249194466427387904LL);
  DateTime back = DateTime::FromBinary(utc.ToBinary());
  EXPECT_EQ(back.Ticks(), utc.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);

  DateTime plain(2021, 3, 9);
  // An unspecified kind sets no marker bits, so the binary form equals the plain ticks.
  EXPECT_EQ(plain.ToBinary(), plain.Ticks());
  EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()).Kind(), DateTimeKind::Unspecified);
}

TEST(DateTimeTest, LocalConversionsUseTheProcessTimeZone) {
  // POSIX zone strings count the offset westwards, hence the minus sign for a zone east of
  // Greenwich. The guard must outlive every local conversion below.
  TzGuard tz("CST-8");  // UTC+8, no daylight saving
  DateTime utc(2021, 3, 9, 20, 0, 0, 0, DateTimeKind::Utc);
  DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm"), "2021-03-10 04:00");
  EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
  EXPECT_EQ(local.ToString("K"), "+08:00");
  // Local values travel in binary form as their UTC instant with bit 63 set.
  const int64_t binary = local.ToBinary();
  // Bit 63 is the sign bit of the signed result, so a local value always comes out negative.
  EXPECT_LT(binary, 0);
  // The mask clears the top two bits, leaving the UTC ticks and not the local ones.
  EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(binary) & 0x3FFFFFFFFFFFFFFFULL), utc.Ticks());
  // Reading back turns the stored instant into local time again, so it matches only while the same
  // zone is in force.
  EXPECT_EQ(DateTime::FromBinary(binary).Ticks(), local.Ticks());
}

TEST(DateTimeTest, ArithmeticRoundsToMillisecondsAndClipsMonths) {
  // January 31 is chosen because many months are shorter: the day is clipped to 29 in February
  // 2020, 28 in February 2021 and 30 in November 2019.
  DateTime start(2020, 1, 31, 10, 0, 0);
  EXPECT_EQ(start.AddMonths(1).ToString("yyyy-MM-dd HH:mm"), "2020-02-29 10:00");
  EXPECT_EQ(start.AddMonths(13).ToString("yyyy-MM-dd"), "2021-02-28");
  EXPECT_EQ(start.AddMonths(-2).ToString("yyyy-MM-dd"), "2019-11-30");
  EXPECT_EQ(start.AddYears(1).ToString("yyyy-MM-dd"), "2021-01-31");
  EXPECT_EQ(start.AddDays(1.5).ToString("yyyy-MM-dd HH:mm"), "2020-02-01 22:00");
  EXPECT_EQ(start.AddMinutes(-90).ToString("HH:mm"), "08:30");
  EXPECT_EQ(start.AddSeconds(0.0004).Ticks(), start.Ticks());  // below half a millisecond
  // 0.6 ms rounds up to one whole millisecond, which is 10000 ticks.
  EXPECT_EQ(start.AddSeconds(0.0006).Ticks(), start.Ticks() + 10000);
  EXPECT_EQ((DateTime(2020, 3, 1) - DateTime(2020, 2, 1)).Days(), 29);
}

TEST(DateTimeTest, CustomFormatLetters) {
  DateTime dt(2021, 3, 9, 14, 5, 7, 123);
  struct Case {
    const char* format;
    const char* expected;
  };
  // Repeating a letter widens the field or switches from a short to a full name. Lower-case f
  // keeps trailing zeros and upper-case F drops them; quoted or backslashed letters are copied
  // literally, as is text that is no format letter.
  const Case cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2021-03-09 14:05:07"},
      {"yyyy/M/d H:m:s", "2021/3/9 14:5:7"},
      {"yy MMM MMMM ddd dddd", "21 Mar March Tue Tuesday"},
      {"hh:mm tt", "02:05 PM"},
      {"HH:mm:ss.fff", "14:05:07.123"},
      {"ss.fffffff", "07.1230000"},
      {"ss.FFFFFFF", "07.123"},
      {"yyyy年MM月dd日", "2021年03月09日"},
      {"'HH' \\y yyyy", "HH y 2021"},
  };
  for (const auto& c : cases) EXPECT_EQ(dt.ToString(c.format), c.expected) << c.format;
  // With no fraction left to print, FFF takes the decimal point away too.
  EXPECT_EQ(DateTime(2021, 3, 9, 0, 0, 0).ToString("ss.FFF"), "00");
  EXPECT_EQ(DateTime(5, 1, 1).ToString("yyyy"), "0005");
}

TEST(DateTimeTest, ParseAcceptsDateAndDateTimeForms) {
  struct Case {
    const char* text;
    int64_t ticks;
  };
  const int64_t day = DateTime(2021, 3, 9).Ticks();
  // Fraction digits are read by position: .5 means 500 ms, while seven digits reach single ticks,
  // so .1234567 adds 1234567.
  const Case cases[] = {
      {"2021-03-09", day},
      {"2021-3-9", day},
      {"2021/03/09", day},
      {" 2021-03-09 ", day},
      {"2021-03-09 14:05:07", DateTime(2021, 3, 9, 14, 5, 7).Ticks()},
      {"2021-03-09T14:05", DateTime(2021, 3, 9, 14, 5, 0).Ticks()},
      {"2021-03-09 14:05:07.1234567", DateTime(2021, 3, 9, 14, 5, 7).Ticks() + 1234567},
      {"2021-03-09 14:05:07.5", DateTime(2021, 3, 9, 14, 5, 7, 500).Ticks()},
  };
  for (const auto& c : cases) {
    auto parsed = DateTime::Parse(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->Ticks(), c.ticks) << c.text;
    EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
  }
  auto utc = DateTime::Parse("2021-03-09 14:05:07Z");
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, ParseRefusesMalformedText) {
  // Besides impossible dates, this refuses an hour without minutes, mixed separators, trailing
  // characters, a five-digit year and an eighth fraction digit, which would be finer than a tick.
  for (const char* bad : {"", "abc", "2021-02-30", "2021-13-01", "0000-0-0 0:00:00", "2021-03-09 24:00",
                          "2021-03-09 12:60", "2021-03-09 12", "2021-03/09", "2021-03-09x", "12021-03-09",
                          "2021-03-09 14:05:07.12345678", "-2021-03-09"}) {
    EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
  }
}

TEST(DateTimeTest, RoundTripTextKeepsEveryTickAndTheUtcMarker) {
  // The samples take a fraction down to the last tick, the largest UTC value and the smallest
  // value.
  for (const DateTime& dt : {DateTime(2021, 3, 9, 14, 5, 7).AddTicks(1234567),
                             DateTime(DateTime::MaxTicks, DateTimeKind::Utc), DateTime::MinValue()}) {
    auto back = DateTime::Parse(dt.ToRoundTripString());
    ASSERT_TRUE(back) << dt.ToRoundTripString();
    EXPECT_EQ(back->Ticks(), dt.Ticks());
    EXPECT_EQ(back->Kind(), dt.Kind());
  }
  EXPECT_EQ(DateTime(2021, 3, 9, 14, 5, 7, 0, DateTimeKind::Utc).ToRoundTripString(), "2021-03-09 14:05:07.0000000Z");
}

TEST(DateTimeTest, ClockCanBeReplaced) {
  // The replacement supplies only ticks; UtcNow adds the UTC kind itself.
  DateTime::SetClock([] { return DateTime(2030, 6, 1, 12, 0, 0).Ticks(); });
  EXPECT_EQ(DateTime::UtcNow().ToString("yyyy-MM-dd HH"), "2030-06-01 12");
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  // Passing null brings the real clock back. Skipping it would leave later tests in this process
  // stuck in 2030.
  DateTime::SetClock(nullptr);
  EXPECT_GE(DateTime::UtcNow().Year(), 2024);
}

}  // namespace
