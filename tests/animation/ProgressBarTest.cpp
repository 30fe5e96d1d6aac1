// The progress bar: the control's position from the input (halves to even, empty below Min,
// full above Max, Min without a signal), its place and visibility at every repaint, the hit
// area and its picture line.
#include "FakeChildHost.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/instruments/ProgressBarGraph.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace velix::anx {
namespace {

// computed is ProgressPosition's raw result, which may lie outside 0..100; shown is what the
// control holds after clamping. Halves go to even: 12.5 becomes 12 and 37.5 becomes 38. For I1*2
// with I1 = 1.5, v = 3 on -1..5 gives (3 + 1) / 6 * 100 = 66.7, which becomes 67.
TEST(ProgressBar, PositionFollowsTheInput) {
  const struct {
    const char* input;
    long double i1;
    const char* min;
    const char* max;
    int32_t computed;
    int shown;
  } cases[] = {
      {"1", 0.25L, "0", "1", 25, 25},     {"1", 0.125L, "0", "1", 12, 12},
      {"1", 0.375L, "0", "1", 38, 38},    {"1", 3, "0", "1", 300, 100},
      {"1", -2, "0", "1", -200, 0},       {"1000", 0.5L, "0", "1", 0, 0},  // no signal: Min
      {"1000", 0.5L, "2", "4", 0, 0},     {"I1*2", 1.5L, "-1", "5", 67, 67},
      {"1", 1e30L, "0", "1", 1000000000, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + std::to_string(static_cast<double>(c.i1)));
    TPicture p;
    p.Values[1] = c.i1;
    TProgressBarGraph bar(p, p.Values);
    bar.Input = c.input;
    bar.Min = c.min;
    bar.Max = c.max;
    // This is the fallback that paint applies: kNoSignal is replaced by Min, so input 1000 with
    // Min 2 and Max 4 gives a position of 0.
    long double v = bar.SignalOrExpressionValue(bar.Input);
    if (v == kNoSignal) v = bar.Value(bar.Min);
    EXPECT_EQ(ProgressPosition(v, bar.Value(bar.Min), bar.Value(bar.Max)), c.computed);
    TRecordingCanvas canvas;
    bar.Paint(canvas);
    EXPECT_EQ(bar.Bar->ContentAs<TProgressContent>().Position(), c.shown);
  }
}

TEST(ProgressBar, EqualLimitsEndThePaintWithAnError) {
  TPicture p;
  TProgressBarGraph bar(p, p.Values);
  bar.Max = "0";
  TRecordingCanvas canvas;
  EXPECT_THROW(bar.Paint(canvas), EElementError);
}

// The fake host records the control's view. CW evaluates here to Values[55] = 300, so x is 200; y
// is the bottom edge, so 80.5 rounds to 80 and the top is 80 - 16 = 64.
TEST(ProgressBar, PlaceAndVisibilityFollowEveryRepaint) {
  TPicture p;
  test::TFakeChildHost host;
  p.ChildControls.SetHost(&host);
  TProgressBarGraph bar(p, p.Values);
  bar.x = "CW-100";
  bar.y = "80.5";
  bar.CIn = "2";
  bar.CInMin = "0";
  bar.CInMax = "1";
  p.Values[55] = 300;
  p.Values[2] = 0.5;
  TRecordingCanvas canvas;
  bar.Paint(canvas);
  EXPECT_EQ(bar.Bar->Bounds(), (TRect{200, 64, 350, 80}));  // nint(80.5) - 16
  EXPECT_TRUE(bar.Bar->Visible());
  // Visibility is tested inclusively: CIn 1 equals CInMax and stays visible, while 2 hides the
  // bar.
  p.Values[2] = 2;  // outside CInMin..CInMax: hidden
  bar.Paint(canvas);
  EXPECT_FALSE(bar.Bar->Visible());
  p.Values[2] = 1;
  bar.Paint(canvas);
  EXPECT_TRUE(bar.Bar->Visible());
  EXPECT_EQ(canvas.Lines().size(), 0u);  // the control paints itself
  const auto* view = host.ViewOf(*bar.Bar);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Log.back(), "visible 1");
  // The hit area is the control's bounds widened by 5 on every side: 200 - 5 = 195 and 80 + 5 =
  // 85.
  EXPECT_EQ(bar.GetBounds(), (TRect{195, 59, 355, 85}));
  EXPECT_FALSE(bar.PositionIsConstant());
  bar.x = "50";
  bar.y = "80";
  bar.GetBounds();
  // x becomes Left + 5 = 60 and y becomes Top + 5 + 16 = 71, so only the new top-left corner moves
  // the bar.
  bar.SetBounds({55, 50, 215, 91});
  EXPECT_EQ(bar.x, "60");
  EXPECT_EQ(bar.y, "71");
}

TEST(ProgressBar, LineAndGrid) {
  TPicture p;
  PictureFormatNumber() = 219;  // every field is read whatever the format
  TProgressBarGraph bar(p, p.Values);
  // ReadLine receives the fields after the keyword, but WriteLine writes the keyword too, so the
  // written text must equal the whole line.
  const std::string line = "PROGRESSBAR\t255\t65280\t2\t-1\t0\t0\tFüllstand\t10\t20+CH\t100\t12\t-5\t5.5\tI1*2";
  std::string rest = line.substr(line.find('\t') + 1);
  bar.ReadLine(rest);
  EXPECT_EQ(bar.y, "20+CH");
  EXPECT_EQ(bar.Input, "I1*2");
  std::string written;
  bar.WriteLine(written);
  EXPECT_EQ(written, line);
  PictureFormatNumber() = 439;
  TStringGrid el, pr;
  el.RowCount = 2;
  bar.InitPropertyGrid(el, pr, 1, true);
  EXPECT_EQ(pr.RowCount, 13);
  EXPECT_EQ(pr.Cell(0, 3), "Input");
  EXPECT_EQ(pr.Cell(1, 11), "0.0");
  EXPECT_EQ(pr.Cell(0, 12), "Max");
  // Lower-case entries are stored in upper case, as i2 becomes I2 and c1*2 becomes C1*2.
  pr.SetCell(1, 3, "i2");
  pr.SetCell(1, 12, "c1*2");
  bar.TakeProperties(el, pr, 1);
  EXPECT_EQ(bar.Input, "I2");
  EXPECT_EQ(bar.Max, "C1*2");
  EXPECT_EQ(bar.LType, 2);  // not offered, kept
}

}  // namespace
}  // namespace velix::anx
