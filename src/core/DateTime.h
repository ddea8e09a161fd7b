#pragma once
// A calendar date and time of day: 100-ns ticks since 0001-01-01T00:00:00 (years 1 to 9999),
// with a marker telling whether it is UTC, local time or unspecified. Comparison and arithmetic
// look at the ticks only, never at the marker.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/TimeSpan.h"

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;  // the minimum date
  // Throw std::out_of_range for ticks or calendar parts outside the supported range.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UtcNow();
  static DateTime Now();  // local time, through the C library's time zone
  static DateTime Today() { return Now().Date(); }
  // Replaces the clock behind UtcNow (UTC ticks); an empty function restores the system clock.
  static void SetClock(std::function<int64_t()> utcTicks);

  int64_t Ticks() const { return m_ticks; }
  DateTimeKind Kind() const { return m_kind; }
  DateTime WithKind(DateTimeKind kind) const { return DateTime(m_ticks, kind); }

  // The 64-bit binary form: ticks with bit 62 set for UTC; local times are stored as their UTC
  // ticks with bit 63 set.
  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t data);

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  int DayOfWeek() const { return static_cast<int>((m_ticks / TimeSpan::TicksPerDay + 1) % 7); }  // 0 = Sunday
  int DayOfYear() const;
  DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }
  TimeSpan TimeOfDay() const { return {m_ticks % TimeSpan::TicksPerDay}; }

  // Fractional amounts are rounded to the nearest millisecond. Results outside the supported
  // range throw std::out_of_range.
  DateTime AddTicks(int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks); }
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double ms) const;
  // Keeps the time of day; the day is clipped to the length of the target month.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const { return AddMonths(years * 12); }

  DateTime ToLocalTime() const;      // UTC and unspecified values are taken as UTC
  DateTime ToUniversalTime() const;  // local and unspecified values are taken as local

  // Custom format letters: yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f..fffffff
  // F..FFFFFFF tt t K zzz; text in quotes and characters after a backslash are copied as is.
  std::string ToString(std::string_view format) const;
  // The stored text form: "yyyy-MM-dd HH:mm:ss.fffffff", with a trailing "Z" for UTC values.
  std::string ToRoundTripString() const;

  // Accepts y-M-d (also with "/" or "."), optionally followed by a space or "T" and H:m,
  // H:m:s or H:m:s.fraction (1-7 digits), optionally ending in "Z" (UTC). Surrounding white
  // space is ignored. Anything else, or an impossible date, gives nullopt.
  static std::optional<DateTime> Parse(std::string_view text);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // throws std::out_of_range for a bad month

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.m_ticks == b.m_ticks; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.m_ticks <=> b.m_ticks; }
  friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.m_ticks - b.m_ticks}; }
  friend DateTime operator+(const DateTime& a, TimeSpan b) { return a.Add(b); }
  friend DateTime operator-(const DateTime& a, TimeSpan b) { return a.Add(-b); }

 private:
  void Civil(int* year, int* month, int* day) const;

  int64_t m_ticks = 0;
  DateTimeKind m_kind = DateTimeKind::Unspecified;
};
