// The multi-plotter: a curve per run with its title, the colour cycle after a delete, the
// ranges, and batch-run titles.
#include "blocks/display/MultiPlot.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

TEST(MultiPlot, CurvePerRunTitlesAndColours) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 2 * t - 1; }));
  src->BlockName = "Rampe";
  auto* mp = Add(f.Form, new TMultiPlot(&f.Form));
  Wire(f.Form, src, 1, mp, 1);
  blocks::test::SetRun(f.Form, 0.1L, 20, 0);
  for (int run = 0; run < 3; ++run) ASSERT_TRUE(RunSystem(f.Form));
  ASSERT_EQ(mp->Curves.size(), 3u);
  EXPECT_EQ(mp->Curves[0].Title, "Rampe (1)");
  EXPECT_EQ(mp->Curves[2].Title, "Rampe (3)");
  EXPECT_EQ(mp->Curves[1].Times.size(), 21u);  // every step and time 0
  EXPECT_NEAR(mp->Curves[1].Values.back(), 3, 1e-5);
  EXPECT_EQ(mp->StatusText(), "3 Kurve(n)");
  EXPECT_NEAR(mp->RangeXMax, 2, 1e-5);
  EXPECT_NEAR(mp->RangeYMin, -1, 1e-5);
  EXPECT_FLOAT_EQ(mp->RangeXMin, 0);

  EXPECT_EQ(mp->CurveColor(2), RGB(0, 0, 0));  // colours off
  mp->ColorDown = 1;
  const TColor third = mp->CurveColor(3);
  EXPECT_EQ(mp->CurveColor(1), RGB(0, 0, 128));
  EXPECT_EQ(mp->CurveColor(12), RGB(255, 180, 0));
  EXPECT_EQ(third, RGB(0, 128, 0));
  // Deleting the second curve: the former third takes colour number 2 and keeps its title.
  mp->DeleteCurve(1);
  ASSERT_EQ(mp->Curves.size(), 2u);
  EXPECT_EQ(mp->Curves[1].Title, "Rampe (3)");
  EXPECT_EQ(mp->CurveColor(2), RGB(128, 0, 0));
  mp->ClearCurves();
  mp->ComputeRanges();
  EXPECT_EQ(mp->RangeXMax, 10);
  EXPECT_EQ(mp->RangeYMax, 1);

  // Unwired and batch-run titles.
  auto* lone = Add(f.Form, new TMultiPlot(&f.Form));
  // In a batch run the title is the run's parameter values alone, not the log line with the
  // run's number.
  f.Form.BatchRunActive = true;
  f.Form.BatchRunText = "Lauf    2/4:  K (PT1) =     2.0000   T (PT1) =     0.5000   ";
  f.Form.BatchValuesText = "K=2 T=0.5";
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(lone->Curves.back().Title, "K=2 T=0.5");
  f.Form.BatchRunActive = false;
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(lone->Curves.back().Title, "Kurve (2)");
}

// The axis titles are the record's last lines; at the end of the text they read empty.
TEST(MultiPlot, RecordEndingBeforeItsTitlesReadsThemEmpty) {
  TDisplayForm f;
  TMultiPlot written(&f.Form);
  written.XTitle = "Zeit", written.YTitle = "Weg";
  std::string record = blocks::test::RecordOf(written);
  const std::string titles = "Zeit\r\nWeg\r\n";
  ASSERT_EQ(record.substr(record.size() - titles.size()), titles);
  record.erase(record.size() - titles.size());
  TMultiPlot read(&f.Form);
  read.XTitle = "alt", read.YTitle = "alt";
  f.Form.FileVersion = 300;
  ASSERT_NO_THROW(blocks::test::ReadRecord(read, record));
  EXPECT_EQ(read.XTitle, "");
  EXPECT_EQ(read.YTitle, "");
}

}  // namespace
}  // namespace velix::display::test
