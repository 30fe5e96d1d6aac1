#pragma once
// Date and time values as the run-time library keeps them: a real number of days since
// 30 December 1899 (day 0), the fraction being the time of day. Before day 0 the whole part
// counts days backwards while the fraction still counts forwards from midnight
// (-1.25 is 29 December 1899, 06:00). Texts use the German forms "dd.mm.yyyy" and "hh:nn:ss".
// Values beyond 31 December 9999 (in either direction) and NaN decode as day 0.
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace velix::rtl {

using TDateTime = double;

// Day number of a date of the proleptic Gregorian calendar (year 1..9999); false for an
// invalid date.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// As TryEncodeDate; an invalid date gives 0.
TDateTime EncodeDate(int year, int month, int day);
// Fraction of a day for hour 0..23, minute and second 0..59, millisecond 0..999; false
// otherwise.
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec);

// Calendar date of the value's day (the time is rounded to whole milliseconds first, so
// 23:59:59.9996 belongs to the next day).
void DecodeDate(TDateTime t, int& year, int& month, int& day);
// Time of day of the value, to the nearest millisecond.
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& msec);
// Day of the week, 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime t);

// The local wall-clock time now, today's date (no fraction), the time of day (no whole part).
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Local time of a POSIX time (seconds since 1970 UTC) as a date value.
TDateTime DateTimeFromTime(std::time_t seconds, long nanoseconds = 0);
// Last-modification time of a file in local time; false when the file cannot be examined.
bool FileAge(const std::filesystem::path& path, TDateTime& result);

// Text of t by the format codes of the run-time library: d dd (day), ddd dddd (German day
// names), m mm (month, or minutes right after an hour code), mmm mmmm (German month names),
// yy yyyy, h hh, n nn (minutes), s ss, z zzz (milliseconds), "/" date separator ".",
// ":" time separator ":", c (short date and long time; the time left out at midnight),
// ddddd (short date), t (short time "hh:nn"), tt (long time); text in '...' or "..." is copied
// without the quotes; any other character is copied. Letters may be in either case.
std::string FormatDateTime(std::string_view format, TDateTime t);

// "dd.mm.yyyy"
std::string DateToStr(TDateTime t);
// "hh:nn:ss"
std::string TimeToStr(TDateTime t);
// DateToStr, then " " and TimeToStr unless the time is exactly midnight.
std::string DateTimeToStr(TDateTime t);

}  // namespace velix::rtl
