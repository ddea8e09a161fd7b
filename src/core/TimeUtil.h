#pragma once
// Date and time helpers. "Now" is the current UTC date and time (DateTime::UtcNow). Parsing
// helpers fall back to their documented replacement instead of failing, except the text form of
// DateDiff.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"

class TimeUtil {
 public:
  // Whole seconds from 1970-01-01T00:00:00 to now / to `Time` (its zone marker ignored).
  static int64_t GetCurrTime();
  static int64_t GetCurrTime(const DateTime& Time);

  static std::string GetDate();                            // now as "yyyy-MM-dd"
  static std::string GetTime(const std::string& param);    // now in the format `param`
  static std::string GetDateTimeOfDay(int relativeday);    // now + days, "yyyy-MM-dd HH:mm:ss"
  static std::string GetDateTimeOfMinutes(int relativeday);  // now + minutes, same format
  // Local time of a Unix time stamp: the epoch in the device's zone plus the seconds.
  static DateTime GetDateTime(int64_t timestampSec);
  // `replacestr` for empty or unparsable text; otherwise "yyyy-MM-dd" with "1900-01-01"
  // replaced by `replacestr`.
  static std::string GetDate(const std::string& datetimestr, const std::string& replacestr);
  static std::string FormatDate(int date);
  // An 8-digit yyyyMMdd number split as 2021-03-09, or 2021年03月09日 when chnType is set.
  static std::string FormatDate(int date, bool chnType);
  static std::string GetStandardDateTime(const std::string& fDateTime, const std::string& formatStr);
  static bool IsTime(const std::string& timeval);

  static bool YearIsLeap(int year);
  static int YearOfTotalDay(int year);
  static DateTime YearOfFirstDay(int year);
  static DateTime YearOfLastDay(int year);
  static int MonthOfTotalDay();
  static int MonthOfTotalDay(int year, int month);
  static DateTime MonthOfFirstDay();
  static DateTime MonthOfFirstDay(int year, int month);
  static DateTime MonthOfLastDay();
  static DateTime MonthOfLastDay(int year, int month);
  // Number of `weekNumber` weekdays (0 = Sunday) in the span, counted as whole weeks plus the
  // days of the remainder.
  static int WeekOfTotalWeeks(const DateTime& beginDate, const DateTime& endDate, int weekNumber);
  static int QuarterOfCurrent();
  static int QuarterOfCurrent(int month);
  static void QuarterOfDate(DateTime& quarterBeginDate, DateTime& quarterEndDate);
  static void QuarterOfDate(int year, int quarter, DateTime& quarterBeginDate, DateTime& quarterEndDate);
  static void QuarterOfDate(const DateTime& fromDate, DateTime& quarterBeginDate, DateTime& quarterEndDate);

  // 3723 -> "01:02:03", 61 -> "01:01", 5 -> "00:05", 0 or less -> "00:00".
  static std::string SecondsToString(int Seconds);
  // Despite the name: whether both second counts fall on the same day at UTC+8.
  static bool IsMoreThanOneDay(int32_t time_seconds1, int32_t time_seconds2);
  static bool UtcSameDay(int64_t time);
  static int DateDiff(const DateTime& dateStart, const DateTime& dateEnd);
  // Throws std::invalid_argument when either text does not parse.
  static int DateDiff(const std::string& dateStart, const std::string& dateEnd);
  // Friday, Saturday and Sunday of the Monday-to-Sunday week of `dateStart`.
  static std::vector<std::string> GetTournamentDate(const DateTime& dateStart, const std::string& param);
  // Monday of the week of `dateStart` up to and including `dateStart`.
  static std::vector<std::string> GetWeekDate(const DateTime& dateStart, const std::string& param);
  // One date per day from the first of Time's month for `Month` months (backwards when negative).
  static std::vector<DateTime> AllDatesInAMonth(const DateTime& Time, int Month);
};
