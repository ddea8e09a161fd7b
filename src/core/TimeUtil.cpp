/*
 * Converts between dates, timestamps and text, and works out the bounds and lengths of months,
 * quarters and weeks. Forms that take no date read the UTC clock, and several then pass its year
 * and month to the explicit form. Bad input is answered differently by group: -1 for counts,
 * DateTime::MaxValue for single dates, a fallback text for most formatting, and an exception in
 * GetDateTime and the text form of DateDiff.
 */
#include "core/TimeUtil.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <stdexcept>

namespace {

// Shared gate of the year, month and quarter methods; years 1 and 9999 are refused as well.
bool YearInRange(int year) { return year >= 2 && year <= 9998; }

// Pads to at least two digits and never cuts: 7 gives "07", 100 gives "100".
std::string Pad2(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Day of the week with Sunday counted as 7.
int IsoWeekday(const DateTime& d) { return d.DayOfWeek() == 0 ? 7 : d.DayOfWeek(); }

}  // namespace

int64_t TimeUtil::GetCurrTime() { return GetCurrTime(DateTime::UtcNow()); }

int64_t TimeUtil::GetCurrTime(const DateTime& Time) {
  // Integer division drops the part of a second, toward zero: half a second before 1970 gives 0.
  return (Time.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

std::string TimeUtil::GetDate() { return DateTime::UtcNow().ToString("yyyy-MM-dd"); }

std::string TimeUtil::GetTime(const std::string& param) { return DateTime::UtcNow().ToString(param); }

std::string TimeUtil::GetDateTimeOfDay(int relativeday) {
  return DateTime::UtcNow().AddDays(relativeday).ToString("yyyy-MM-dd HH:mm:ss");
}

std::string TimeUtil::GetDateTimeOfMinutes(int relativeday) {
  return DateTime::UtcNow().AddMinutes(relativeday).ToString("yyyy-MM-dd HH:mm:ss");
}

DateTime TimeUtil::GetDateTime(int64_t timestampSec) {
  // The epoch is converted to local time before the seconds are added, so the result reads as
  // local time.
  const DateTime epoch = DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
  // The limits are divided instead of multiplying the input, so the product below cannot overflow
  // int64_t.
  if (timestampSec > DateTime::MaxTicks / TimeSpan::TicksPerSecond ||
      timestampSec < -DateTime::MaxTicks / TimeSpan::TicksPerSecond)
    throw std::out_of_range("timestampSec");
  return epoch.AddTicks(timestampSec * TimeSpan::TicksPerSecond);
}

std::string TimeUtil::GetDate(const std::string& datetimestr, const std::string& replacestr) {
  if (datetimestr.empty()) return replacestr;
  auto parsed = DateTime::Parse(datetimestr);
  if (!parsed) return replacestr;
  std::string text = parsed->ToString("yyyy-MM-dd");
  // 1900-01-01 counts as "no date" and gives the replacement, just like empty or unreadable text.
  return text == "1900-01-01" ? replacestr : text;
}

std::string TimeUtil::FormatDate(int date) { return FormatDate(date, false); }

std::string TimeUtil::FormatDate(int date, bool chnType) {
  std::string text = std::to_string(date);
  // Only eight-digit positive numbers are split: 20240305 becomes "2024-03-05", while 2024 comes
  // back as "2024". The digits are sliced without checking that month and day exist.
  if (date <= 0 || text.size() != 8) return text;
  const std::string year = text.substr(0, 4), month = text.substr(4, 2), day = text.substr(6, 2);
  if (chnType) return year + "年" + month + "月" + day + "日";
  return year + "-" + month + "-" + day;
}

std::string TimeUtil::GetStandardDateTime(const std::string& fDateTime, const std::string& formatStr) {
  // This exact text is passed through before parsing; other text that cannot be parsed gives
  // "N/A".
  if (fDateTime == "0000-0-0 0:00:00") return fDateTime;
  auto parsed = DateTime::Parse(fDateTime);
  return parsed ? parsed->ToString(formatStr) : "N/A";
}

bool TimeUtil::IsTime(const std::string& timeval) {
  // Compiled once, on first use. Leading zeros and seconds are optional: "9:5" and "23:59:59"
  // match, "24:00" does not.
  static const std::regex pattern("^((([0-1]?[0-9])|(2[0-3])):([0-5]?[0-9])(:[0-5]?[0-9])?)$");
  return std::regex_search(timeval, pattern);
}

bool TimeUtil::YearIsLeap(int year) { return YearInRange(year) && DateTime::IsLeapYear(year); }

int TimeUtil::YearOfTotalDay(int year) {
  if (!YearInRange(year)) return -1;
  return DateTime::IsLeapYear(year) ? 366 : 365;
}

DateTime TimeUtil::YearOfFirstDay(int year) {
  // MaxValue marks a refused year, so callers have to test for it before using the date.
  return YearInRange(year) ? DateTime(year, 1, 1) : DateTime::MaxValue();
}

DateTime TimeUtil::YearOfLastDay(int year) {
  return YearInRange(year) ? DateTime(year, 12, 31) : DateTime::MaxValue();
}

int TimeUtil::MonthOfTotalDay() {
  const DateTime now = DateTime::UtcNow();
  return DateTime::DaysInMonth(now.Year(), now.Month());
}

int TimeUtil::MonthOfTotalDay(int year, int month) {
  if (month < 1 || month > 12 || !YearInRange(year)) return -1;
  return DateTime::DaysInMonth(year, month);
}

DateTime TimeUtil::MonthOfFirstDay() {
  // The clock is read once, so year and month belong to the same instant even at the turn of a
  // year.
  const DateTime now = DateTime::UtcNow();
  return MonthOfFirstDay(now.Year(), now.Month());
}

DateTime TimeUtil::MonthOfFirstDay(int year, int month) {
  if (month < 1 || month > 12 || !YearInRange(year)) return DateTime::MaxValue();
  return DateTime(year, month, 1);
}

DateTime TimeUtil::MonthOfLastDay() {
  const DateTime now = DateTime::UtcNow();
  return MonthOfLastDay(now.Year(), now.Month());
}

DateTime TimeUtil::MonthOfLastDay(int year, int month) {
  if (month < 1 || month > 12 || !YearInRange(year)) return DateTime::MaxValue();
  return DateTime(year, month, DateTime::DaysInMonth(year, month));
}

// Counts how often a weekday (0 is Sunday) falls between the two dates, both ends included. From a
// Monday to the Thursday ten days later there is one full week and a rest of 3, so offsets 0 to 3
// are tried: Thursday (4) is found and gives 2, Friday (5) is not and gives 1.
int TimeUtil::WeekOfTotalWeeks(const DateTime& beginDate, const DateTime& endDate, int weekNumber) {
  const double days = (endDate - beginDate).TotalDays();
  const int weeks = static_cast<int>(days) / 7;
  const double rest = std::fmod(days, 7.0);
  for (int offset = 0; offset <= rest; ++offset) {
    // Stops before AddDays would step past the last representable date.
    if (beginDate.Ticks() + offset * TimeSpan::TicksPerDay > DateTime::MaxTicks) break;
    if (beginDate.AddDays(offset).DayOfWeek() == weekNumber) return weeks + 1;
  }
  return weeks;
}

int TimeUtil::QuarterOfCurrent() { return QuarterOfCurrent(DateTime::UtcNow().Month()); }

int TimeUtil::QuarterOfCurrent(int month) {
  if (month < 1 || month > 12) return -1;
  // Months 1 to 3 give 1; May gives 4 / 3 + 1 = 2.
  return (month - 1) / 3 + 1;
}

void TimeUtil::QuarterOfDate(DateTime& quarterBeginDate, DateTime& quarterEndDate) {
  QuarterOfDate(DateTime::UtcNow(), quarterBeginDate, quarterEndDate);
}

void TimeUtil::QuarterOfDate(int year, int quarter, DateTime& quarterBeginDate, DateTime& quarterEndDate) {
  if (quarter < 1 || quarter > 4 || !YearInRange(year)) {
    // Both outputs are set even for bad input, to the widest possible range.
    quarterBeginDate = DateTime::MinValue();
    quarterEndDate = DateTime::MaxValue();
    return;
  }
  // The first month of the quarter: 3 * 3 - 2 = 7, July.
  quarterBeginDate = DateTime(year, quarter * 3 - 2, 1);
  // The end is the last millisecond of the quarter, one before the next quarter starts, so it can
  // be used as an inclusive bound.
  quarterEndDate = quarterBeginDate.AddMonths(3).AddMilliseconds(-1);
}

void TimeUtil::QuarterOfDate(const DateTime& fromDate, DateTime& quarterBeginDate, DateTime& quarterEndDate) {
  QuarterOfDate(fromDate.Year(), QuarterOfCurrent(fromDate.Month()), quarterBeginDate, quarterEndDate);
}

std::string TimeUtil::SecondsToString(int Seconds) {
  // The hour part appears only from 3600 up: 3725 gives "01:02:05", 65 gives "01:05". Zero and
  // negative values end as "00:00".
  if (Seconds >= 3600) return Pad2(Seconds / 3600) + ":" + Pad2(Seconds % 3600 / 60) + ":" + Pad2(Seconds % 60);
  if (Seconds % 3600 >= 60) return Pad2(Seconds % 3600 / 60) + ":" + Pad2(Seconds % 60);
  return Seconds > 0 ? "00:" + Pad2(Seconds) : "00:00";
}

bool TimeUtil::IsMoreThanOneDay(int32_t time_seconds1, int32_t time_seconds2) {
  // 32-bit wrap-around as the original arithmetic had, without signed-overflow UB.
  auto day = [](int32_t s) {
    // Day number after a shift of 28800 seconds: 57599 gives 0 and 57600 gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(s) + 28800u) / 86400;
  };
  return day(time_seconds1) == day(time_seconds2);
}

bool TimeUtil::UtcSameDay(int64_t time) {
  const DateTime t = GetDateTime(time);
  const DateTime now = DateTime::UtcNow();
  // The first differing field decides, from year down to day, so a date later than today also
  // gives true.
  if (t.Year() != now.Year()) return t.Year() >= now.Year();
  if (t.Month() != now.Month()) return t.Month() >= now.Month();
  return t.Day() >= now.Day();
}

int TimeUtil::DateDiff(const DateTime& dateStart, const DateTime& dateEnd) {
  // The time of day is dropped first, so 23:00 to 01:00 the next day counts as 1.
  return (dateEnd.Date() - dateStart.Date()).Days();
}

int TimeUtil::DateDiff(const std::string& dateStart, const std::string& dateEnd) {
  auto start = DateTime::Parse(dateStart);
  if (!start) throw std::invalid_argument("dateStart");
  auto end = DateTime::Parse(dateEnd);
  if (!end) throw std::invalid_argument("dateEnd");
  // Here the time of day counts: 23:00 to 01:00 the next day is two hours, hence 0 days.
  return (*end - *start).Days();
}

std::vector<std::string> TimeUtil::GetTournamentDate(const DateTime& dateStart, const std::string& param) {
  // With Sunday as 7, a Sunday goes back six days to the Monday of the week it closes. Adding 4, 5
  // and 6 then gives Friday, Saturday and Sunday.
  const DateTime monday = dateStart.AddDays(1 - IsoWeekday(dateStart));
  return {monday.AddDays(4).ToString(param), monday.AddDays(5).ToString(param), monday.AddDays(6).ToString(param)};
}

std::vector<std::string> TimeUtil::GetWeekDate(const DateTime& dateStart, const std::string& param) {
  std::vector<std::string> dates;
  const int weekday = IsoWeekday(dateStart);
  // Lists Monday up to dateStart itself, oldest first: three texts for a Wednesday, seven for a
  // Sunday.
  for (int back = weekday - 1; back >= 0; --back) dates.push_back(dateStart.AddDays(-back).ToString(param));
  return dates;
}

// Month is a number of months relative to Time, not a calendar month. For a date in March, 1 lists
// March, 2 lists March and April, -1 lists February, and 0 gives an empty list.
std::vector<DateTime> TimeUtil::AllDatesInAMonth(const DateTime& Time, int Month) {
  DateTime from(Time.Year(), Time.Month(), 1, 0, 0, 0, 0, Time.Kind());
  DateTime to = from.AddMonths(Month);
  // A negative offset puts to before from; swapping keeps the loop running forward, with the end
  // excluded.
  if (Month < 0) std::swap(from, to);
  std::vector<DateTime> dates;
  for (DateTime d = from; d < to; d = d.AddDays(1)) dates.push_back(d);
  return dates;
}
