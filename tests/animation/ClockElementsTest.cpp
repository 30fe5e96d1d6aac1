// The time and date elements against C strftime on fixed wall-clock times (the clock is
// injected), their paint, bounds, rows and line.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/elements/display/ClockGraph.h"
#include "animation/elements/display/WallClock.h"
#include "foundation/RunTimeErrors.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace velix::anx {
namespace {

// Pins the wall clock to one moment while the scope lives. On exit an empty function is passed to
// SetWallClock.
struct TClockScope {
  explicit TClockScope(rtl::TDateTime t) {
    SetWallClock([t] { return t; });
  }
  ~TClockScope() { SetWallClock({}); }
};

// Only the date and time fields are filled, the rest stay zero, which the formats used here never
// read. 64 bytes hold every result these tests produce.
std::string Strftime(const char* format, int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  char buf[64];
  std::strftime(buf, sizeof buf, format, &tm);
  return buf;
}

TEST(ClockElements, TextsEqualStrftime) {
  TPicture p;
  TTimeGraph time(p, p.Values);
  TDateGraph date(p, p.Values);
  const int moments[][6] = {{2004, 3, 3, 14, 5, 9},   {1999, 12, 31, 23, 59, 59},
                            {2026, 1, 1, 0, 0, 0},    {1850, 7, 14, 6, 30, 1},
                            {2100, 2, 28, 12, 0, 30}};
  for (const auto& m : moments) {
    // Before 30 December 1899 the day counts backwards while the time still counts forwards.
    const rtl::TDateTime day = rtl::EncodeDate(m[0], m[1], m[2]);
    const rtl::TDateTime time_of_day = rtl::EncodeTime(m[3], m[4], m[5], 0);
    // For the 1850 moment the day number is negative, so 06:30:01 (about 0.2708 of a day) is
    // subtracted instead of added.
    const TClockScope clock(day >= 0 ? day + time_of_day : day - time_of_day);
    const std::string at = Strftime("%Y-%m-%d %H:%M:%S", m[0], m[1], m[2], m[3], m[4], m[5]);
    time.Format = "hh:mm:ss";
    EXPECT_EQ(time.ClockText(), Strftime("%H:%M:%S", m[0], m[1], m[2], m[3], m[4], m[5])) << at;
    time.Format = "hh:mm";  // mm after an hour code: minutes
    EXPECT_EQ(time.ClockText(), Strftime("%H:%M", m[0], m[1], m[2], m[3], m[4], m[5])) << at;
    date.Format = "dd.mm.yyyy";
    EXPECT_EQ(date.ClockText(), Strftime("%d.%m.%Y", m[0], m[1], m[2], m[3], m[4], m[5])) << at;
    date.Format = "yyyy/mm/dd";  // the date separator is the point
    EXPECT_EQ(date.ClockText(), Strftime("%Y.%m.%d", m[0], m[1], m[2], m[3], m[4], m[5])) << at;
  }
}

// Both elements are created with factory defaults, so both paint their text at (40,25) in ARIAL
// 10, black on a clear brush.
TEST(ClockElements, PaintBoundsGridAndLine) {
  const TClockScope clock(rtl::EncodeDate(2004, 3, 3) + rtl::EncodeTime(14, 5, 9, 0));
  TPicture p;
  auto t = CreateElement(p, "TIME");
  auto d = CreateElement(p, "DATE");
  TRecordingCanvas canvas;
  t->Paint(canvas);
  d->Paint(canvas);
  EXPECT_EQ(canvas.Text(),
            "TextOut(40,25,\"14:05:09\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear "
            "align=left/top\n"
            "TextOut(40,25,\"03.03.2004\") font=ARIAL/10/#000000/-/0 brush=#FFFFFF/clear "
            "align=left/top");
  EXPECT_EQ(t->GetBounds(), (TRect{40, 25, 104, 40}));
  EXPECT_EQ(d->GetBounds(), (TRect{40, 25, 120, 40}));

  TStringGrid elements, props;
  d->InitPropertyGrid(elements, props, 1, true);
  EXPECT_EQ(props.RowCount, 12);
  EXPECT_EQ(props.Cell(0, 11), "DateFormat");
  EXPECT_EQ(props.Cell(1, 11), "dd.mm.yyyy");
  // Row 7 takes an expression for the position, and row 11 takes the date format.
  props.SetCell(1, 7, "cw-50");
  props.SetCell(1, 11, "dd/mm");
  d->TakeProperties(elements, props, 1);
  std::string line;
  d->WriteLine(line);
  // The expression comes back upper-cased as "CW-50", and the new format is written last.
  EXPECT_EQ(line, "DATE\t0\t16777215\t1\t-1\t0\t0\t\tCW-50\t40\t10\tARIAL\tdd/mm");
  TDateGraph copy(p, p.Values);
  // Skips "DATE" and its tab, since ReadLine takes only the fields after the keyword.
  std::string fields = line.substr(5);
  copy.ReadLine(fields);
  std::string again;
  copy.WriteLine(again);
  EXPECT_EQ(again, line);
  // The position is now an expression, so it no longer counts as constant.
  EXPECT_FALSE(copy.PositionIsConstant());
  props.SetCell(1, 9, "C1");  // Size takes no expression
  EXPECT_THROW(d->TakeProperties(elements, props, 1), EConvertError);
}

}  // namespace
}  // namespace velix::anx
