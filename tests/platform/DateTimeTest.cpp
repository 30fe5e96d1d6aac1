// Day numbers and date/time texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/rtl/DateTime.h"

namespace velix::rtl {
namespace {

TEST(DateTime, DayNumbers) {
  struct Case {
    int y, m, d;
    double day;
  };
  // Day 0 is 30.12.1899, so 1900-01-01 is day 2; 2000 is a leap year, so 29 February exists there.
  const Case cases[] = {{1899, 12, 30, 0},      {1899, 12, 31, 1},    {1900, 1, 1, 2},
                        {1899, 12, 29, -1},     {1900, 3, 1, 61},     {2000, 2, 29, 36585},
                        {2024, 12, 31, 45657},  {1, 1, 1, -693593},   {9999, 12, 31, 2958465}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.day);
    int y = 0, m = 0, d = 0;
    // The fraction 0.75 is 18:00. Below day 0 it is subtracted, not added: day -1 plus 0.75 would
    // be -0.25, which lies on day 0, while -1.75 is 18:00 of 29.12.1899.
    DecodeDate(c.day < 0 ? c.day - 0.75 : c.day + 0.75, y, m, d);  // 18:00 of that day
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
  TDateTime t = 5;
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, t));  // 1900 is no leap year
  EXPECT_FALSE(TryEncodeDate(2023, 13, 1, t));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, t));
  // A refused date leaves the output untouched.
  EXPECT_EQ(t, 5);
  // The week runs from Sunday as 1 to Saturday as 7.
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 12)), 7);  // a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);  // a Sunday, before day 0
}

TEST(DateTime, TimesAndTheirRounding) {
  // A whole day is 1.0, so six hours are a quarter.
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  TDateTime t = 0;
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(1, 60, 0, 0, t));
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, ms);
  // The four fields packed into one number are compared at once; 250 ms checks the milliseconds
  // survive.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 13 * 10000000 + 45 * 100000 + 30250);
  // Before day 0 the fraction still counts forward from midnight.
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn", -1.25), "29.12.1899 06:00");
  // 23:59:59.9996 rounds to midnight of the next day.
  const TDateTime late = EncodeDate(2024, 2, 28) + (86400000.0 - 0.4) / 86400000.0;
  // Rounded to the millisecond the time is midnight of 29 February (2024 is a leap year), and a
  // value without a time part shows the date alone.
  EXPECT_EQ(DateTimeToStr(late), "29.02.2024");
  EXPECT_EQ(DateTimeToStr(1e300), "30.12.1899");  // no date: day 0, never undefined behaviour
  EXPECT_EQ(DateTimeToStr(std::nan("")), "30.12.1899");
}

TEST(DateTime, FormatCodes) {
  const TDateTime t = EncodeDate(2007, 3, 4) + EncodeTime(9, 5, 7, 8);
  struct Case {
    const char* fmt;
    const char* expected;
  };
  // The expected texts follow German settings: "." between date parts, ":" in times, German day
  // and month names; "t" is the time without seconds, "tt" and "c" carry them.
  const Case cases[] = {
      {"dd.mm.yy", "04.03.07"},
      {"ddmmyy", "040307"},
      {"yymmddhh", "07030409"},
      {"d.m.yyyy h:n:s", "4.3.2007 9:5:7"},
      {"hh:mm:ss", "09:05:07"},          // "mm" after an hour is minutes
      {"hh dd mm", "09 04 03"},          // but not after another code
      {"HH:MM", "09:05"},
      {"dd/mm/yyyy", "04.03.2007"},      // "/" is the date separator
      {"hh:nn:ss.zzz", "09:05:07.008"},
      {"'Tag' d 'um' t", "Tag 4 um 09:05"},
      {"\"dd\" dd", "dd 04"},
      {"dddd, d. mmmm yyyy", "Sonntag, 4. März 2007"},
      {"ddd mmm", "So Mär"},
      {"c", "04.03.2007 09:05:07"},
      {"tt", "09:05:07"},
      {"ddddd", "04.03.2007"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.fmt, t), c.expected) << c.fmt;
  EXPECT_EQ(DateToStr(t), "04.03.2007");
  EXPECT_EQ(TimeToStr(t), "09:05:07");
  EXPECT_EQ(DateTimeToStr(t), "04.03.2007 09:05:07");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2007, 3, 4)), "04.03.2007");
}

TEST(DateTime, ClockAndFileTimesAreLocal) {
  // TZ is saved so the machine's own zone comes back afterwards.
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // 2021-07-01 10:00:00 UTC is 12:00 summer time in Germany.
  const TDateTime summer = DateTimeFromTime(1625133600, 500000000);
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps parallel runs from sharing the file.
  const auto file = dir / ("velix_fileage_" + std::to_string(::getpid()));
  std::ofstream(file) << "x";
  TDateTime age = 0;
  const bool aged = FileAge(file, age);
  // Both readings are taken under the same zone, so they are comparable.
  const TDateTime before = Now();
  std::filesystem::remove(file);
  // TZ is restored before any ASSERT can leave the test early.
  if (oldTz) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();

  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", summer), "01.07.2021 12:00:00.500");
  ASSERT_TRUE(aged);
  // Five seconds expressed as a fraction of a day.
  EXPECT_LT(std::fabs(age - before), 5.0 / 86400) << "file written a moment ago";
  // The file was removed, so its age cannot be read.
  EXPECT_FALSE(FileAge(file, age));
  EXPECT_EQ(Date(), std::trunc(Date()));
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
}

}  // namespace
}  // namespace velix::rtl
