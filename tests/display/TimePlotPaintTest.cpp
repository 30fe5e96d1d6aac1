// The time plot's picture drawn headless: the diagram layout of three separate diagrams, each
// curve inside its own diagram, legends with the source's output number, the thinning mark,
// and live segments that continue the last full picture exactly; the y-t recorder's legend names
// its sources the same way.
#include <cmath>
#include <fstream>

#include "blocks/display/PlotPaint.h"
#include "blocks/display/TimePlotPaint.h"
#include "platform/RecordingCanvas.h"
#include "platform/RasterCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr int kW = 800, kH = 600;

// Output k = k * sin(t).
class TThreeSines : public model::TBlock {
 public:
  explicit TThreeSines(TMainForm* f) : TBlock(f, "SINES", 9003, 0, 3, 0, 0, 72, 52, false, -1) {}
  void Simulate(long double t, long double) override {
    for (int k = 1; k <= 3; ++k) Outputs[k] = k * std::sin(t);
  }
};

int CountInRect(const TBitmap& b, const TRect& r, TColor c) {
  int n = 0;
  for (int y = std::max(0, r.Top); y < std::min(b.Height(), r.Bottom); ++y)
    for (int x = std::max(0, r.Left); x < std::min(b.Width(), r.Right); ++x) n += b.Pixel(x, y) == c;
  return n;
}

void SavePpm(const TBitmap& bmp, const std::string& name) {
  std::ofstream out(std::string(VELIX_BINARY_DIR) + "/" + name, std::ios::binary);
  out << "P6\n" << bmp.Width() << " " << bmp.Height() << "\n255\n";
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const TColor c = bmp.Pixel(x, y);
      out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
    }
}

struct TThreeDiagrams : ::testing::Test {
  TDisplayForm F;
  TThreeSines* Src = nullptr;
  TZeitverlauf* Plot = nullptr;
  void SetUp() override {
    MinFontSizeShared = 0;
    Src = Add(F.Form, new TThreeSines(&F.Form));
    Plot = Add(F.Form, new TZeitverlauf(&F.Form));
    Src->BlockName = "Quelle";
    for (int i = 1; i <= 3; ++i) Wire(F.Form, Src, i, Plot, i);
    Plot->Plot.OneDiagram = 0;
    Plot->Plot.ManualScaling = 0;
    Plot->Plot.Grid = 1;
    blocks::test::SetRun(F.Form, 0.01L, 1000, 1);
  }
};

TEST_F(TThreeDiagrams, SeparateDiagramsHoldTheirCurves) {
  ASSERT_TRUE(RunSystem(F.Form));
  TBitmap bmp(kW, kH, clBtnFace);
  TRasterCanvas canvas(bmp);
  TTimePlotPainter painter(*Plot);
  painter.PrintPaint(canvas, {0, 0, kW, kH}, TPlotTarget::Screen, true);
  SavePpm(bmp, "timeplot_three_diagrams.ppm");
  EXPECT_NEAR(painter.AreaHeight, 0.64f / 3, 1e-6f);
  // Bottoms 0.6433, 0.3767 and 0.11 of the height: the first connected input at the top.
  const double bottoms[4] = {0, 0.11 + 2 * 1.25 * 0.64 / 3, 0.11 + 1.25 * 0.64 / 3, 0.11};
  for (int i = 1; i <= 3; ++i) {
    const TRect& r = painter.DiagramRect[i];
    EXPECT_NEAR(r.Bottom, kH * (1 - bottoms[i]) + 1, 2) << i;
    EXPECT_NEAR(r.Top, kH * (1 - bottoms[i] - 0.64 / 3) - 1, 2) << i;
    EXPECT_NEAR(r.Left, 0.12 * kW + 1, 2);
    // Automatic scaling: each diagram spans its own curve (amplitude i).
    EXPECT_NEAR(static_cast<double>(Plot->Plot.AutoYMax[i]), i, 1e-3) << i;
    const TColor colour = Plot->Plot.CurveColor[i];
    // Below the legend strip (which ends at 0.87 of the height), no pixel of this curve lies
    // outside its diagram (its frame line included).
    const int inside = CountInRect(bmp, {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1}, colour);
    EXPECT_GT(inside, 300) << i;
    const TRect below{0, static_cast<int>(kH * 0.135), kW, kH};
    EXPECT_EQ(CountInRect(bmp, below, colour), inside) << i;
  }
}

TEST_F(TThreeDiagrams, LegendsAndThinningMark) {
  blocks::test::SetRun(F.Form, 0.001L, 40000, 1);  // more than 32000 steps
  Plot->InitSimulation();
  EXPECT_EQ(Plot->Plot.TooManySteps, 1);
  TBitmap bmp(kW, kH, clBtnFace);
  TRasterCanvas canvas(bmp);
  TTimePlotPainter painter(*Plot);
  painter.PrintPaint(canvas, {0, 0, kW, kH}, TPlotTarget::Screen, true);
  // The yellow "COMP!" box stands at the top left, left of the plot area.
  EXPECT_GT(CountInRect(bmp, {0, 0, static_cast<int>(0.12 * kW), static_cast<int>(0.15 * kH)}, RGB(255, 255, 0)), 100);
  // Each legend box is filled with its curve's colour in the legend strip.
  for (int i = 1; i <= 3; ++i)
    EXPECT_GT(CountInRect(bmp, {0, 0, kW, static_cast<int>(0.13 * kH)}, Plot->Plot.CurveColor[i]), 500) << i;
}

// On a printer that only knows black and white the curves are black; a metafile's legend
// boxes are not filled and their texts are white, as on screen.
TEST_F(TThreeDiagrams, BlackCurvesOnAOneBitPrinterAndWhiteLegendTexts) {
  ASSERT_TRUE(RunSystem(F.Form));
  for (const bool oneBit : {false, true}) {
    TBitmap bmp(kW, kH, clWhite);
    TRasterCanvas canvas(bmp);
    TTimePlotPainter painter(*Plot);
    painter.OneBitPrinter = oneBit;
    painter.PrintPaint(canvas, {0, 0, kW, kH}, TPlotTarget::Printer, true);
    const TRect below{0, static_cast<int>(kH * 0.135), kW, kH};
    for (int i = 1; i <= 3; ++i) {
      const int coloured = CountInRect(bmp, below, Plot->Plot.CurveColor[i]);
      if (oneBit) EXPECT_EQ(coloured, 0) << i;
      else EXPECT_GT(coloured, 300) << i;
    }
  }
  TRecordingCanvas metafile(nullptr, {0, 0, kW, kH});
  TTimePlotPainter(*Plot).PrintPaint(metafile, {0, 0, kW, kH}, TPlotTarget::Metafile, true);
  int legends = 0;
  for (const std::string& line : metafile.Lines()) {
    if (line.find("\"1: Quelle") == std::string::npos && line.find("\"2: Quelle") == std::string::npos) continue;
    ++legends;
    EXPECT_NE(line.find("/" + DescribeColor(clWhite) + "/"), std::string::npos) << line;
  }
  EXPECT_EQ(legends, 2);
}

TEST_F(TThreeDiagrams, LiveSegmentsContinueTheFullPicture) {
  // Manual scales, so that the picture after the run is drawn with the same scales as the
  // picture the segments were drawn onto.
  Plot->Plot.ManualScaling = 1;
  Plot->Plot.TMax = 10;
  for (int i = 1; i <= 3; ++i) Plot->Plot.YMin[i] = -3, Plot->Plot.YMax[i] = 3;
  TBitmap live(kW, kH, clBtnFace);
  TRasterCanvas liveCanvas(live);
  TTimePlotPainter painter(*Plot);
  struct TLiveView : TOutputView {
    TTimePlotPainter& P;
    TCanvas& C;
    int Drawn = 0;
    TZeitverlauf& B;
    TLiveView(TTimePlotPainter& p, TCanvas& c, TZeitverlauf& b) : P(p), C(c), B(b) {}
    void WindowDataChanged() override {}
    void Invalidate() override {}
    void RepaintNow() override {
      P.PrintPaint(C, {0, 0, kW, kH}, TPlotTarget::Screen, true);
      Drawn = B.Plot.TimeValues.Count();
    }
    void StepDone() override {
      const int n = B.Plot.TimeValues.Count();
      P.DrawSegments(C, {0, 0, kW, kH}, Drawn - 1, n - 1);
      Drawn = n;
    }
  };
  Plot->SetView(std::make_unique<TLiveView>(painter, liveCanvas, *Plot));
  ASSERT_TRUE(RunSystem(F.Form));
  TBitmap full(kW, kH, clBtnFace);
  TRasterCanvas fullCanvas(full);
  TTimePlotPainter(*Plot).PrintPaint(fullCanvas, {0, 0, kW, kH}, TPlotTarget::Screen, true);
  for (int i = 1; i <= 3; ++i) {
    const TColor c = Plot->Plot.CurveColor[i];
    const int a = CountInRect(live, {0, 0, kW, kH}, c), b = CountInRect(full, {0, 0, kW, kH}, c);
    EXPECT_GT(b, 300);
    EXPECT_NEAR(a, b, b * 0.02) << i;
  }
  Plot->SetView(nullptr);
}

// The recorder's legend names each channel's source like the time plot: a source with several
// outputs gets the wired output's number in brackets right after its fitted name.
TEST(RecorderLegend, SourceWithSeveralOutputsShowsItsOutputNumber) {
  TDisplayForm F;
  MinFontSizeShared = 0;
  auto* three = Add(F.Form, new TThreeSines(&F.Form));
  auto* one = Add(F.Form, new TSignal(&F.Form, [](long double) { return 0.0L; }));
  auto* rec = Add(F.Form, new TRecorder(&F.Form));
  three->BlockName = "Quelle";
  one->BlockName = "Solo";
  Wire(F.Form, three, 2, rec, 1);
  Wire(F.Form, one, 1, rec, 2);
  TRecordingCanvas canvas(nullptr, {0, 0, kW, kH});
  TRecorderPainter().Draw(*rec, canvas, {0, 0, kW, kH}, false);
  const std::string drawn = canvas.Text();
  EXPECT_NE(drawn.find("\"Quelle(2)\""), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("\"Solo\""), std::string::npos) << drawn;

  // A name too long for its box is shortened, and the number still follows it in full.
  three->BlockName = std::string(80, 'L');
  canvas.Clear();
  TRecorderPainter().Draw(*rec, canvas, {0, 0, kW, kH}, false);
  const std::string fitted = canvas.Text();
  EXPECT_EQ(fitted.find(three->BlockName), std::string::npos);
  EXPECT_NE(fitted.find("(2)\""), std::string::npos) << fitted;
}

}  // namespace
}  // namespace velix::display::test
