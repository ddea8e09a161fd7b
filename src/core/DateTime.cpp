/*
 * Keeps a date and time as a count of 100-nanosecond ticks since 1 January of year 1, plus a kind
 * that says whether it is UTC, local or unspecified. Calendar parts are worked out from the ticks
 * on demand by Civil, and DaysFromCivil goes the other way. UtcNow reads a replaceable clock
 * shared under a mutex, and Now derives from it. Conversions between UTC and local time ask the C
 * library for the offset at that moment. Text goes out through ToString and comes back through
 * Parse, which returns nothing on bad input where the constructors throw.
 */
#include "core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace {

// Entry m - 1 holds the days before month m, so two neighbours differ by a month's length. The
// thirteenth entry closes December.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The two top bits carry the kind, and the 62 bits below them hold the ticks.
constexpr uint64_t kKindUtcBit = 0x4000000000000000ULL;
constexpr uint64_t kKindLocalBit = 0x8000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Guards g_clock, which may be replaced while another thread asks for the time.
std::mutex g_clockMutex;
std::function<int64_t()> g_clock;

int64_t SystemUtcTicks() {
  using namespace std::chrono;
  auto since = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
  return DateTime::UnixEpochTicks + since.count();
}

int64_t DaysFromCivil(int year, int month, int day) {
  const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int64_t y = year - 1;
  // Counts days from 1 January of year 1, which is day 0. For 1 March 2024, the 2023 full years
  // give 738395 + 505 - 20 + 5 = 738885, and the 60 days before March make 738945.
  return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // C++ division cuts towards zero; this steps down instead, so -5 by 10 gives -1. Instants before
  // 1970 need it to fall in the right second.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Offset of local time from UTC, in seconds, at the given UTC instant.
long OffsetAtUtc(int64_t utcTicks) {
  std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond));
  std::tm tm{};
  // An offset that cannot be found counts as zero, so local time then equals UTC.
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

// Offset of local time from UTC, in seconds, for a wall-clock local time.
long OffsetAtLocal(const DateTime& local) {
  std::tm tm{};
  tm.tm_year = local.Year() - 1900;
  tm.tm_mon = local.Month() - 1;
  tm.tm_mday = local.Day();
  tm.tm_hour = local.Hour();
  tm.tm_min = local.Minute();
  tm.tm_sec = local.Second();
  // A negative value lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  // Copied first, because mktime may rewrite the fields it is given.
  std::tm copy = tm;
  std::time_t asLocal = std::mktime(&tm);
  std::time_t asUtc = timegm(&copy);
  if (asLocal == static_cast<std::time_t>(-1)) return 0;
  // The same clock reading is taken once as local and once as UTC. Noon at two hours ahead is
  // 10:00 UTC against 12:00, which gives 7200.
  return static_cast<long>(asUtc - asLocal);
}

int64_t RoundedTicks(double value, int64_t ticksPerUnit) {
  // Same rounding as the platform: to the nearest millisecond, halves away from zero.
  const double millisPerUnit = static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond;
  // The cast below cuts towards zero, so adding half first rounds: -2.5 milliseconds become -3.0
  // and stay -3, while 0.4 becomes 0.9 and then 0.
  double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Written as a negated test so that NaN is refused too. The bound also keeps the cast and the
  // multiplication within 64 bits.
  if (!(std::fabs(millis) < 3.2e14)) throw std::out_of_range("value");
  return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}

void AppendNumber(std::string& out, long long value, int minDigits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", minDigits, value);
  out += buf;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("ticks");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_kind(kind) {
  // The order matters: the month is tested before DaysInMonth, which throws its own error for a
  // month outside 1 to 12.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw std::out_of_range("date or time part");
  m_ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
            minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
            millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() {
  // The clock is copied under the lock but called outside it, so a clock function that itself
  // calls SetClock does not deadlock.
  std::function<int64_t()> clock;
  {
    std::lock_guard lock(g_clockMutex);
    clock = g_clock;
  }
  return DateTime(clock ? clock() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetClock(std::function<int64_t()> utcTicks) {
  std::lock_guard lock(g_clockMutex);
  // An empty function brings back the system clock.
  g_clock = std::move(utcTicks);
}

int64_t DateTime::ToBinary() const {
  switch (m_kind) {
    case DateTimeKind::Utc:
      return static_cast<int64_t>(static_cast<uint64_t>(m_ticks) | kKindUtcBit);
    case DateTimeKind::Local: {
      // Local values are stored as UTC ticks, so the number names the same instant when read in
      // another time zone.
      int64_t utc = m_ticks - static_cast<int64_t>(OffsetAtLocal(*this)) * TimeSpan::TicksPerSecond;
      if (utc < 0) utc += MaxTicks + 1;  // wraps like the platform's own form
      if (utc > MaxTicks) utc -= MaxTicks + 1;
      return static_cast<int64_t>(static_cast<uint64_t>(utc) | kKindLocalBit);
    }
    case DateTimeKind::Unspecified:
      break;
  }
  return m_ticks;
}

DateTime DateTime::FromBinary(int64_t data) {
  const auto bits = static_cast<uint64_t>(data);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // Tested first, so a number with both kind bits set is read as local. For the other kinds the
  // constructor refuses ticks beyond the range.
  if (bits & kKindLocalBit) {
    if (ticks > MaxTicks) throw std::out_of_range("data");
    return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
  }
  return DateTime(ticks, (bits & kKindUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

void DateTime::Civil(int* year, int* month, int* day) const {
  int64_t n = m_ticks / TimeSpan::TicksPerDay;
  // Peels off cycles of 400, 100, 4 and 1 years, which hold 146097, 36524, 1461 and 365 days.
  int64_t y400 = n / 146097;
  n -= y400 * 146097;
  int64_t y100 = n / 36524;
  // The last day of a 400-year cycle, such as 31 December 2000, divides to 4 because of the extra
  // leap day; it belongs to the fourth century, index 3.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int64_t y4 = n / 1461;
  n -= y4 * 1461;
  int64_t y1 = n / 365;
  // The same holds for the last day of a leap year, where 1460 / 365 gives 4.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  int y = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int* table = IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365;
  // From here n is the zero-based day of the year. In a leap year n = 59 stops at month 2, since
  // 59 < 60, and gives day 59 - 31 + 1 = 29.
  int m = 1;
  while (n >= table[m]) ++m;
  // Callers pass null for the parts they do not want.
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = static_cast<int>(n - table[m - 1] + 1);
}

int DateTime::Year() const {
  int y;
  Civil(&y, nullptr, nullptr);
  return y;
}

int DateTime::Month() const {
  int m;
  Civil(nullptr, &m, nullptr);
  return m;
}

int DateTime::Day() const {
  int d;
  Civil(nullptr, nullptr, &d);
  return d;
}

int DateTime::DayOfYear() const {
  // Counts from 1, so 1 January gives 1.
  return static_cast<int>(m_ticks / TimeSpan::TicksPerDay - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // Checked before adding, as a signed overflow in the sum would be undefined.
  if ((ticks > 0 && m_ticks > MaxTicks - ticks) || (ticks < 0 && m_ticks < -ticks))
    throw std::out_of_range("value");
  return DateTime(m_ticks + ticks, m_kind);
}

DateTime DateTime::AddDays(double days) const { return AddTicks(RoundedTicks(days, TimeSpan::TicksPerDay)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(RoundedTicks(hours, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddMinutes(double minutes) const {
  return AddTicks(RoundedTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double seconds) const {
  return AddTicks(RoundedTicks(seconds, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double ms) const {
  return AddTicks(RoundedTicks(ms, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddMonths(int months) const {
  if (months < -120000 || months > 120000) throw std::out_of_range("months");
  int y, m, d;
  Civil(&y, &m, &d);
  int index = m - 1 + months;
  // Months are counted in one line from year 0. 31 January 2024 plus one month is 24289, which
  // splits into year 2024 and month 2.
  int64_t total = static_cast<int64_t>(y) * 12 + index;
  int ny = static_cast<int>(FloorDiv(total, 12));
  int nm = static_cast<int>(total - static_cast<int64_t>(ny) * 12) + 1;
  if (ny < 1 || ny > 9999) throw std::out_of_range("months");
  // A day the target month lacks becomes its last day, so that 31 January ends up on 29 February.
  int nd = std::min(d, DaysInMonth(ny, nm));
  // The remainder carries the time of day over unchanged.
  return DateTime(DaysFromCivil(ny, nm, nd) * TimeSpan::TicksPerDay + m_ticks % TimeSpan::TicksPerDay, m_kind);
}

DateTime DateTime::ToLocalTime() const {
  if (m_kind == DateTimeKind::Local) return *this;
  // An unspecified time is taken as UTC here, whereas ToUniversalTime takes it as local. Results
  // past either end of the range are clamped, not thrown.
  int64_t local = m_ticks + static_cast<int64_t>(OffsetAtUtc(m_ticks)) * TimeSpan::TicksPerSecond;
  if (local < 0) local = 0;
  if (local > MaxTicks) local = MaxTicks;
  return DateTime(local, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
  if (m_kind == DateTimeKind::Utc) return *this;
  // Uses the offset valid at that local time, which can differ from today's because of daylight
  // saving.
  int64_t utc = m_ticks - static_cast<int64_t>(OffsetAtLocal(*this)) * TimeSpan::TicksPerSecond;
  if (utc < 0) utc = 0;
  if (utc > MaxTicks) utc = MaxTicks;
  return DateTime(utc, DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view format) const {
  int y, mo, d;
  Civil(&y, &mo, &d);
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // A run of equal letters forms one field, and its length picks the form: "M" gives 3, "MM" 03,
    // "MMM" Mar and "MMMM" March.
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'y':
        // One or two letters print only the last two digits of the year; longer runs print it
        // whole, padded with zeros.
        if (run <= 2) AppendNumber(out, y % 100, static_cast<int>(run));
        else AppendNumber(out, y, static_cast<int>(run));
        break;
      case 'M':
        if (run <= 2) AppendNumber(out, mo, static_cast<int>(run));
        else out += run == 3 ? std::string(kMonthNames[mo - 1], 3) : kMonthNames[mo - 1];
        break;
      case 'd':
        if (run <= 2) AppendNumber(out, d, static_cast<int>(run));
        else out += run == 3 ? std::string(kDayNames[DayOfWeek()], 3) : kDayNames[DayOfWeek()];
        break;
      case 'H':
        AppendNumber(out, Hour(), static_cast<int>(std::min<size_t>(run, 2)));
        break;
      case 'h': {
        int h12 = Hour() % 12;
        // Hours 0 and 12 both print as 12.
        AppendNumber(out, h12 == 0 ? 12 : h12, static_cast<int>(std::min<size_t>(run, 2)));
        break;
      }
      case 'm':
        AppendNumber(out, Minute(), static_cast<int>(std::min<size_t>(run, 2)));
        break;
      case 's':
        AppendNumber(out, Second(), static_cast<int>(std::min<size_t>(run, 2)));
        break;
      case 'f':
      case 'F': {
        size_t digits = std::min<size_t>(run, 7);
        long long fraction = m_ticks % TimeSpan::TicksPerSecond;
        // Cuts digits off without rounding: a fraction of 1234567 ticks prints as 123 for "fff".
        for (size_t k = digits; k < 7; ++k) fraction /= 10;
        std::string text;
        AppendNumber(text, fraction, static_cast<int>(digits));
        if (c == 'F') {
          while (!text.empty() && text.back() == '0') text.pop_back();
          // When nothing is left of the fraction, the dot before it goes as well, so "ss.FFF" on a
          // whole second prints only the seconds.
          if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += text;
        break;
      }
      case 't':
        out += Hour() < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM");
        break;
      case 'K':
      case 'z': {
        // "K" prints Z for UTC, the offset for local time and nothing for an unspecified one; "z"
        // prints an offset for each kind.
        if (c == 'K' && m_kind == DateTimeKind::Utc) {
          out += 'Z';
        } else if (c == 'z' || m_kind == DateTimeKind::Local) {
          long off = m_kind == DateTimeKind::Utc ? 0 : OffsetAtLocal(*this);
          out += off < 0 ? '-' : '+';
          off = off < 0 ? -off : off;
          // For two hours ahead "z" gives +2, "zz" +02 and "zzz" +02:00.
          AppendNumber(out, off / 3600, (c == 'z' && run == 1) ? 1 : 2);
          if (c == 'K' || run >= 3) {
            out += ':';
            AppendNumber(out, (off / 60) % 60, 2);
          }
        }
        break;
      }
      case '\'':
      case '"': {
        size_t end = format.find(c, i + 1);
        // Quoted text is copied as it stands; without a closing quote it runs to the end of the
        // format.
        if (end == std::string_view::npos) end = format.size();
        out.append(format.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 < format.size()) out += format[i + 1];
        i += 2;
        continue;
      case '%':
        i += 1;
        continue;
      default:
        // Separators and letters without a meaning are copied through.
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

std::string DateTime::ToRoundTripString() const {
  std::string text = ToString("yyyy-MM-dd HH:mm:ss.fffffff");
  // Parse reads this text back to the same ticks. A local time gets no mark, so it returns as
  // unspecified.
  if (m_kind == DateTimeKind::Utc) text += 'Z';
  return text;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads 1..maxDigits decimal digits.
bool ReadNumber(std::string_view s, size_t& pos, int maxDigits, int& value, int* digitsRead = nullptr) {
  int n = 0;
  value = 0;
  while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++n;
  }
  if (digitsRead) *digitsRead = n;
  // A digit left over after maxDigits makes the read fail, so "123" is no month. The position has
  // moved even then, which is harmless as Parse gives up at once.
  return n > 0 && !(pos < s.size() && s[pos] >= '0' && s[pos] <= '9');
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  size_t pos = 0;
  int year, month, day, hour = 0, minute = 0, second = 0, fraction = 0, fractionDigits = 0;
  if (!ReadNumber(text, pos, 4, year)) return std::nullopt;
  if (pos >= text.size()) return std::nullopt;
  // The first separator found must also stand between month and day, so "2024-03/01" is refused.
  const char sep = text[pos];
  if (sep != '-' && sep != '/' && sep != '.') return std::nullopt;
  ++pos;
  if (!ReadNumber(text, pos, 2, month) || pos >= text.size() || text[pos] != sep) return std::nullopt;
  ++pos;
  if (!ReadNumber(text, pos, 2, day)) return std::nullopt;
  DateTimeKind kind = DateTimeKind::Unspecified;
  // The time is optional, but once a T or a space follows the date, hour and minute must come;
  // seconds and fraction may be left out.
  if (pos < text.size() && text[pos] != 'Z') {
    if (text[pos] == 'T') {
      ++pos;
    } else if (IsSpace(text[pos])) {
      while (pos < text.size() && IsSpace(text[pos])) ++pos;
    } else {
      return std::nullopt;
    }
    if (!ReadNumber(text, pos, 2, hour) || pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;
    if (!ReadNumber(text, pos, 2, minute)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadNumber(text, pos, 2, second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!ReadNumber(text, pos, 7, fraction, &fractionDigits)) return std::nullopt;
      }
    }
  }
  if (pos < text.size() && text[pos] == 'Z') {
    kind = DateTimeKind::Utc;
    ++pos;
  }
  // Anything left over is refused, including an offset such as +02:00.
  if (pos != text.size()) return std::nullopt;
  // These tests come before the constructor, which would throw. The year needs no upper test, as
  // ReadNumber takes four digits at most.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59)
    return std::nullopt;
  int64_t fractionTicks = fraction;
  // Scales the digits to seven places: ".5" is read as 5 with one digit and becomes 5000000 ticks,
  // while ".05" becomes 500000.
  for (int k = fractionDigits; k < 7; ++k) fractionTicks *= 10;
  DateTime whole(year, month, day, hour, minute, second, 0, kind);
  // The fraction is added as ticks because the constructor above takes nothing finer than
  // milliseconds.
  return DateTime(whole.Ticks() + fractionTicks, kind);
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month");
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}
