// The bar graph: pixel rows of the scale, the coloured parts of the bar, the markers, the
// texts, the dialog's checks and a scale factor of 0.
#include <cmath>

#include "blocks/display/Bargraph.h"
#include "platform/rtl/Rounding.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(Bargraph, RowsOfTheScale) {
  TDisplayForm f;
  TBargraph b(&f.Form);
  struct Case {
    long double YMin, YMax, V;
    int Row;
  } cases[] = {{0, 10, 0, 156}, {0, 10, 10, 16}, {0, 10, 5, 86}, {-1, 1, 0.3L, 65}, {0, 10, 1e30L, INT_MAX},
               {3, 3, 3, INT_MAX}, {0, 10, -1, 170},
               // Exact halves go to the even row: 152.5 and 138.5.
               {0, 10, 0.25L, 152}, {0, 10, 1.25L, 138}};
  for (const Case& c : cases) {
    b.YMin = c.YMin, b.YMax = c.YMax;
    const long double expected = static_cast<long double>(rtl::Round(156 - (c.V - c.YMin) * 140 / (c.YMax - c.YMin)));
    EXPECT_EQ(b.ValueToPixel(c.V), c.Row) << c.V;
    if (c.Row != INT_MAX) {
      EXPECT_EQ(c.Row, static_cast<int>(expected));
    }
  }
}

TEST(Bargraph, ColouredPartsOfTheBar) {
  TDisplayForm f;
  TBargraph b(&f.Form);
  b.YMin = 0, b.YMax = 10;
  struct Case {
    uint8_t M1On, M2On;
    long double Input;
    TBarPart Green, Blue, Red;
    TColor ReadOut;
  } cases[] = {
      // Both limits on, value 9: green to 5, blue to 8, red to 9.
      {1, 1, 9, {true, 86, 156}, {true, 44, 86}, {true, 30, 44}, RGB(255, 0, 0)},
      // Only limit 2 at 8: green up to 8, red from 8 to 9.
      {0, 1, 9, {true, 44, 156}, {}, {true, 30, 44}, RGB(255, 0, 0)},
      {1, 1, 3, {true, 114, 156}, {}, {}, RGB(0, 128, 0)},
      {1, 1, 6, {true, 86, 156}, {true, 72, 86}, {}, RGB(0, 0, 255)},
      // Above the scale the column is full; below it nothing shows.
      {0, 0, 50, {true, 16, 156}, {}, {}, RGB(0, 128, 0)},
      {0, 0, -5, {false, 157, 156}, {}, {}, RGB(0, 128, 0)},
  };
  b.Mark1 = 5, b.Mark2 = 8;
  for (const Case& c : cases) {
    b.Mark1On = c.M1On, b.Mark2On = c.M2On, b.InputValue = c.Input;
    const TBarLayout l = b.BarLayout();
    auto same = [](const TBarPart& a, const TBarPart& e) { return a.Shown == e.Shown && (!e.Shown || (a.Top == e.Top && a.Bottom == e.Bottom)); };
    EXPECT_TRUE(same(l.Green, c.Green)) << c.Input << " green " << l.Green.Top << ".." << l.Green.Bottom;
    EXPECT_TRUE(same(l.Blue, c.Blue)) << c.Input << " blue " << l.Blue.Top << ".." << l.Blue.Bottom;
    EXPECT_TRUE(same(l.Red, c.Red)) << c.Input << " red " << l.Red.Top << ".." << l.Red.Bottom;
    EXPECT_EQ(l.ReadOutColour, c.ReadOut) << c.Input;
  }
  // An empty scale from a file draws no bar; the read-out still shows the value.
  b.YMin = b.YMax = 2, b.InputValue = 1.5L;
  const TBarLayout l = b.BarLayout();
  EXPECT_FALSE(l.Green.Shown || l.Blue.Shown || l.Red.Shown);
  EXPECT_EQ(b.ReadOutText(), "1.5000");
  int row;
  EXPECT_FALSE(b.LimitRow(1, row));
}

TEST(Bargraph, MarkersFollowTheRunsExtremes) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(t) * 20; }));
  auto* b = Add(f.Form, new TBargraph(&f.Form));
  Wire(f.Form, src, 1, b, 1);
  b->YMin = -10, b->YMax = 10, b->MinMarkerOn = 1, b->MaxMarkerOn = 1;
  blocks::test::SetRun(f.Form, 0.01L, 200, 0);  // up to t = 2: max 20, min 0
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_NEAR(b->MaxValueSeen, 20, 1e-3);
  EXPECT_EQ(b->MinValueSeen, 0);
  int row;
  ASSERT_TRUE(b->MarkerRow(true, row));
  EXPECT_EQ(row, 16);  // beyond the scale: at its top
  ASSERT_TRUE(b->MarkerRow(false, row));
  EXPECT_EQ(row, 86);
}

TEST(Bargraph, TextsAndChecks) {
  TDisplayForm f;
  TBargraph b(&f.Form);
  b.ScaleFactor = 1000, b.UnitText = "kW";
  EXPECT_EQ(b.UnitBoxText(), "x 1000  kW");
  b.ScaleFactor = 1;
  EXPECT_EQ(b.UnitBoxText(), "kW");
  b.YMin = 0, b.YMax = 10;
  EXPECT_EQ(b.ScaleLabel(1), "10");
  EXPECT_EQ(b.ScaleLabel(6), "0");
  b.InputValue = 9.87654L;
  EXPECT_EQ(b.ReadOutText(), "9.8765");
  EXPECT_EQ(BargraphDialogCheck(1, 1, false, 0, false, 0), 1121);
  EXPECT_EQ(BargraphDialogCheck(0, 1, true, 0.8L, true, 0.5L), 1122);
  EXPECT_EQ(BargraphDialogCheck(0, 1, true, 0.8L, false, 0.5L), 0);
}

// A factor of 0 leaves the shown value undefined: the run goes on, the column stays empty, the
// read-out shows no number and no extreme marker is placed; the unit box names the factor.
TEST(Bargraph, ZeroFactorRunsWithoutAShownValue) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 4 - 10 * t; }));
  auto* bar = Add(f.Form, new TBargraph(&f.Form));
  Wire(f.Form, src, 1, bar, 1);
  bar->YMin = -10, bar->YMax = 10, bar->Mark1 = -5, bar->Mark1On = 1;
  bar->MinMarkerOn = 1, bar->MaxMarkerOn = 1;
  bar->ScaleFactor = 0;
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(f.Form.StepCount, 10);
  EXPECT_NEAR(static_cast<double>(bar->InputValue), -6, 1e-9);
  const TBarLayout l = bar->BarLayout();
  EXPECT_FALSE(l.Green.Shown || l.Blue.Shown || l.Red.Shown);
  EXPECT_EQ(bar->ReadOutText(), "");
  int row;
  EXPECT_FALSE(bar->MarkerRow(true, row));
  EXPECT_FALSE(bar->MarkerRow(false, row));
  EXPECT_TRUE(bar->LimitRow(1, row));  // the limits do not depend on the factor
  EXPECT_EQ(bar->UnitBoxText(), "x 0");
}

}  // namespace
}  // namespace velix::display::test
