// The legends the plot pictures write after their axes (spectrum, trajectory, multi-plot titles on
// paper, recorder) all take the same one of the three font sizes the plot area derives: the
// title size. In a small window all three sizes sit at the minimum, so the pictures are drawn
// large, where the three differ.
#include <functional>
#include <regex>

#include "blocks/display/PlotPaint.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr TRect kLarge{0, 0, 1000, 700};

// The font size of the first drawing line that writes text, or -1.
int FontSizeOfText(const std::string& drawn, const std::string& text) {
  std::istringstream lines(drawn);
  static const std::regex font("font=[^/]*/([0-9]+)/");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.find("\"" + text + "\"") != std::string::npos && std::regex_search(line, m, font))
      return std::stoi(m[1]);
  }
  return -1;
}

struct TSizes {
  int Small, Title;
};

// The sizes a plot area of the given logical width derives on kLarge.
TSizes Derived(float width, int minimum) {
  TRecordingCanvas canvas(nullptr, kLarge);
  TKXGraphic g(canvas, kLarge);
  g.SetDevice(canvas, kLarge, 1, 1);
  g.SetMinFontSize(minimum);
  g.SetPlotArea(true, 0.1f, 0.1f, width, 0.6f);
  return {g.SmallFontSize, g.TitleFontSize};
}

TEST(LegendFont, EveryLegendAfterTheAxesIsWrittenInTheTitleSize) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return std::sin(5 * t); }));
  src->BlockName = "Quelle";
  auto* fft = Add(f.Form, new TFFT(&f.Form));
  auto* xy = Add(f.Form, new TXYPlot(&f.Form));
  auto* multi = Add(f.Form, new TMultiPlot(&f.Form));
  auto* recorder = Add(f.Form, new TRecorder(&f.Form));
  Wire(f.Form, src, 1, fft, 1);
  Wire(f.Form, src, 1, xy, 1);
  Wire(f.Form, src, 1, xy, 2);
  Wire(f.Form, src, 1, multi, 1);
  Wire(f.Form, src, 1, recorder, 1);
  fft->Period = 1;
  xy->ManualScale = 0;
  blocks::test::SetRun(f.Form, 0.01L, 200, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  ASSERT_FALSE(multi->Curves.empty());

  struct TCase {
    const char* Picture;
    std::function<void(TCanvas&)> Draw;
    std::string Legend;
    float PlotWidth;
    int MinFontSize, Less;  // the recorder writes one point below the size
  };
  const TCase cases[] = {
      {"spectrum", [&](TCanvas& c) { DrawSpectrum(*fft, c, kLarge); }, "Quelle", 0.8f, 7, 0},
      {"trajectory", [&](TCanvas& c) { DrawTrajectory(*xy, c, kLarge, TPlotTarget::Screen, true); }, "x: Quelle",
       0.8f, 7, 0},
      {"multi-plot on paper", [&](TCanvas& c) { DrawMultiPlot(*multi, c, kLarge, TPlotTarget::Printer, -1); },
       multi->Curves[0].Title, 0.65f, 8, 0},
      {"recorder", [&](TCanvas& c) { TRecorderPainter().Draw(*recorder, c, kLarge, false); }, "Channel 1", 0.9f, 8, 1},
  };
  for (const TCase& c : cases) {
    TRecordingCanvas canvas(nullptr, kLarge);
    c.Draw(canvas);
    const TSizes g = Derived(c.PlotWidth, c.MinFontSize);
    ASSERT_NE(g.Title, g.Small) << c.Picture;  // the window is large enough to tell them apart
    EXPECT_EQ(FontSizeOfText(canvas.Text(), c.Legend), g.Title - c.Less) << c.Picture << "\n" << canvas.Text();
  }
}

}  // namespace
}  // namespace velix::display::test
