/*
 * Converts between day-number values and calendar dates, times and texts. A date is turned into a
 * day count since 1970-01-01 by the civil-calendar pair, then shifted by kUnixDay0 so that 30
 * December 1899 is day 0. Decoding first uses Split to divide a value into a whole day and rounded
 * milliseconds of the day; Join puts the two parts back together under the same sign rule. The
 * clock and file-time functions break POSIX seconds into local calendar fields and build a value
 * from those. FormatDateTime scans the format in runs of one letter and expands each run, calling
 * itself or DateToStr/DateTimeToStr for the compound codes.
 */
#include "platform/rtl/DateTime.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>

namespace velix::rtl {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Indexed by DayOfWeek - 1, so Sunday comes first.
constexpr const char* kShortDays[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
constexpr const char* kLongDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                     "Donnerstag", "Freitag", "Samstag"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                        "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
constexpr const char* kLongMonths[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                       "Juli", "August", "September", "Oktober", "November",
                                       "Dezember"};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12; TryEncodeDate checks the month before calling this.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting the year from March moves the leap day to the year's end, so January and February
  // belong to the previous year.
  y -= m <= 2;
  // Floor division by 400-year eras of 146097 days, which stays correct for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the year counted from 1 March. For 1 March (m = 3) this is (153 * 0 + 2) / 5 + 1 - 1 =
  // 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Year of the era from the day of the era, correcting for the leap days of the 4-, 100- and
  // 400-year cycles.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 1 and 2 belong to the next calendar year, which undoes the shift in DaysFromCivil.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 in days since 1970-01-01.
const int64_t kUnixDay0 = DaysFromCivil(1899, 12, 30);

// The value split into a day number and milliseconds of the day, rounded to milliseconds.
void Split(TDateTime t, int64_t& day, int64_t& ms) {
  // Outside the years 1..9999 there is no date; such values (and NaN) count as day 0.
  if (!(std::fabs(t) < 2958466.0)) t = 0;
  // day keeps the sign of t, and ms is the unsigned distance from that day's midnight. For -1.25
  // this gives day -1 and ms 21600000.
  day = static_cast<int64_t>(std::trunc(t));
  ms = std::llround(std::fabs(t - std::trunc(t)) * kMsPerDay);
  // Rounding can reach a whole day. For example, 0.9999999999 rounds to 86400000 ms, which becomes
  // day 1 with ms 0; for negative values the day moves one further back instead.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    day += t < 0 ? -1 : 1;
  }
}

TDateTime Join(int64_t day, int64_t ms) {
  const double frac = static_cast<double>(ms) / kMsPerDay;
  // Mirrors Split: for a negative day the fraction is subtracted, so Join(-1, 21600000) gives
  // -1.25.
  return day < 0 ? static_cast<double>(day) - frac : static_cast<double>(day) + frac;
}

// Zero-pads 0..9 to two digits.
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  // 1970-01-01 gives 0 - kUnixDay0 = 25569.
  result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                             static_cast<unsigned>(day)) - kUnixDay0);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r = 0;
  // An invalid date and 30 December 1899 both give 0; only TryEncodeDate tells them apart.
  return TryEncodeDate(year, month, day, r) ? r : 0;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      msec < 0 || msec > 999)
    return false;
  // 12:00 gives 43200000 / 86400000 = 0.5. The integer product stays below 86400000, so it fits in
  // an int.
  result = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime r = 0;
  return TryEncodeTime(hour, minute, second, msec, r) ? r : 0;
}

void DecodeDate(TDateTime t, int& year, int& month, int& day) {
  int64_t d = 0, ms = 0;
  Split(t, d, ms);
  // Only the whole day is used, but Split's rounding may already have moved it to the next day.
  CivilFromDays(d + kUnixDay0, year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec) {
  int64_t d = 0, ms = 0;
  Split(t, d, ms);
  msec = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  // hour stays below 24 because Split keeps ms below one day.
  hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime t) {
  int64_t d = 0, ms = 0;
  Split(t, d, ms);
  // Day 0 (30 December 1899) was a Saturday.
  return static_cast<int>(((d + 6) % 7 + 7) % 7) + 1;
}

TDateTime DateTimeFromTime(std::time_t seconds, long nanoseconds) {
  std::tm local{};
  // Breaks the time down in the local time zone, so the value carries that zone's wall-clock date
  // and time.
  localtime_r(&seconds, &local);
  const int64_t day = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                    static_cast<unsigned>(local.tm_mday)) - kUnixDay0;
  // A leap second (tm_sec 60) is held at 59 so the time never spills into the next day.
  // Nanoseconds are truncated to whole milliseconds.
  const int64_t ms =
      ((local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 1000LL +
      nanoseconds / 1000000;
  return Join(day, ms);
}

TDateTime Now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  return DateTimeFromTime(static_cast<std::time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000));
}

// trunc drops the time of day; the current time is a positive value, so this is today's midnight.
TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  const TDateTime now = Now();
  return now - std::trunc(now);
}

bool FileAge(const std::filesystem::path& path, TDateTime& result) {
  struct stat st {};
  // stat follows symbolic links, so a link gives its target's time.
  if (::stat(path.c_str(), &st) != 0) return false;
  result = DateTimeFromTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
  return true;
}

std::string FormatDateTime(std::string_view f, TDateTime t) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  DecodeDate(t, y, mo, d);
  DecodeTime(t, h, mi, s, ms);
  std::string out;
  char last = 0;  // the last format letter, upper case: "m" after "h" means minutes
  for (size_t i = 0; i < f.size();) {
    const char c = f[i];
    // u is the upper-case form that selects the code, while c keeps the original case for the run
    // test.
    const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    size_t n = 1;
    while (i + n < f.size() && (f[i + n] == c || f[i + n] == (c ^ 0x20)) && u >= 'A' && u <= 'Z') ++n;
    if (c == '\'' || c == '"') {
      // An unclosed quote copies the rest of the format.
      const size_t end = f.find(c, i + 1);
      out.append(f.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? f.size() : end + 1;
      continue;
    }
    char token = u;
    // Only the letter code just before matters. Signs such as ':' do not reset it, so in "hh:mm"
    // the mm gives minutes.
    if (token == 'M' && last == 'H') token = 'N';
    switch (token) {
      case 'D':
        // Five d give DateToStr; six or more give the long German date, which calls this function
        // again.
        if (n >= 5) out += n == 5 ? DateToStr(t) : FormatDateTime("dddd, d. mmmm yyyy", t);
        else if (n == 4) out += kLongDays[DayOfWeek(t) - 1];
        else if (n == 3) out += kShortDays[DayOfWeek(t) - 1];
        else out += n == 2 ? Two(d) : std::to_string(d);
        break;
      case 'M':
        if (n >= 4) out += kLongMonths[mo - 1];
        else if (n == 3) out += kShortMonths[mo - 1];
        else out += n == 2 ? Two(mo) : std::to_string(mo);
        break;
      case 'Y':
        // y and yy give two digits of y % 100, while three or more give the whole year, so "yyy"
        // with 2024 gives "2024".
        out += n <= 2 ? Two(y % 100) : std::to_string(y);
        break;
      case 'H':
        out += n >= 2 ? Two(h) : std::to_string(h);
        break;
      case 'N':
        out += n >= 2 ? Two(mi) : std::to_string(mi);
        break;
      case 'S':
        out += n >= 2 ? Two(s) : std::to_string(s);
        break;
      case 'Z':
        // Three or more z pad to three digits, while z and zz do not: 7 ms gives "007" or "7".
        out += n >= 3 ? std::string(ms < 10 ? "00" : ms < 100 ? "0" : "") + std::to_string(ms)
                      : std::to_string(ms);
        break;
      case 'T':
        out += FormatDateTime(n >= 2 ? "hh:nn:ss" : "hh:nn", t);
        break;
      case 'C':
        out += DateTimeToStr(t);
        break;
      case '/':
        // A '/' always forms a run of one, so it gives a single dot.
        out += std::string(n, '.');
        break;
      default:
        // Copies unknown letters and signs such as ':' unchanged.
        out.append(f.substr(i, n));
        break;
    }
    if (u >= 'A' && u <= 'Z') last = token;
    i += n;
  }
  return out;
}

std::string DateToStr(TDateTime t) { return FormatDateTime("dd/mm/yyyy", t); }

std::string TimeToStr(TDateTime t) { return FormatDateTime("hh:nn:ss", t); }

std::string DateTimeToStr(TDateTime t) {
  int h = 0, mi = 0, s = 0, ms = 0;
  DecodeTime(t, h, mi, s, ms);
  // The time is left out only when all four fields are zero, that is, at exact midnight after
  // millisecond rounding.
  return h == 0 && mi == 0 && s == 0 && ms == 0 ? DateToStr(t) : DateToStr(t) + " " + TimeToStr(t);
}

}  // namespace velix::rtl
