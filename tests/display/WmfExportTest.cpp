// The metafile export of a time plot, read by an independent converter (wmf2svg of libwmf):
// the file converts without complaint and the SVG holds the curve as one polyline whose points
// follow the closed-form response.
#include <cmath>
#include <cstdlib>
#include <regex>

#include "blocks/display/PlotPaint.h"
#include "blocks/display/TimePlotPaint.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Lag.h"
#include "platform/WmfWriter.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

bool HaveWmf2Svg() { return std::system("command -v wmf2svg > /dev/null 2>&1") == 0; }

// The points of every polyline in the SVG.
std::vector<std::vector<std::pair<double, double>>> Polylines(const std::string& svg) {
  std::vector<std::vector<std::pair<double, double>>> result;
  const std::regex poly(R"(<polyline[^>]*points\s*=\s*"([^"]*)\")");
  const std::regex pt(R"((-?[0-9.]+)\s*,\s*(-?[0-9.]+))");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), poly); it != std::sregex_iterator(); ++it) {
    const std::string pts = (*it)[1];
    std::vector<std::pair<double, double>> line;
    for (auto p = std::sregex_iterator(pts.begin(), pts.end(), pt); p != std::sregex_iterator(); ++p)
      line.emplace_back(std::stod((*p)[1]), std::stod((*p)[2]));
    result.push_back(std::move(line));
  }
  return result;
}

TEST(WmfExport, TimePlotConvertsAndHoldsTheCurve) {
  if (!HaveWmf2Svg()) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
  TDisplayForm f;
  auto* c = Add(f.Form, new blocks::TConst(&f.Form, 0, 0, false, -1));
  c->C = 1;
  auto* lag = Add(f.Form, new blocks::TPT1(&f.Form));
  auto* plot = Add(f.Form, new TZeitverlauf(&f.Form));
  lag->T = 1;
  Wire(f.Form, c, 1, lag, 1);
  Wire(f.Form, lag, 1, plot, 1);
  c->BlockName = "Sollwert", lag->BlockName = "Strecke";
  plot->Plot.YMin[1] = 0, plot->Plot.YMax[1] = 1;
  blocks::test::SetRun(f.Form, 0.05L, 100, 2);
  ASSERT_TRUE(RunSystem(f.Form));

  const std::string wmf = f.File("plot.wmf"), svg = f.File("plot.svg");
  ASSERT_TRUE(ExportTimePlotMetafile(*plot, wmf));
  const std::string cmd = "wmf2svg -o '" + svg + "' '" + wmf + "' 2> '" + f.File("err.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadBytes(f.File("err.txt"));
  EXPECT_EQ(ReadBytes(f.File("err.txt")), "");
  const std::string text = ReadBytes(svg);
  ASSERT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("Strecke"), std::string::npos);  // the legend text

  // The curve: the polyline with the most points (axes and ticks are short).
  const auto lines = Polylines(text);
  ASSERT_FALSE(lines.empty());
  const auto& curve = *std::max_element(lines.begin(), lines.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
  ASSERT_GE(curve.size(), 50u);
  // Its first point lies at the plot's lower left (t 0, y 0), its last near y = 1 - e^-5;
  // in between it rises monotonically (SVG y downwards).
  double xmin = curve.front().first, xmax = curve.back().first;
  double ybottom = curve.front().second, ylast = curve.back().second;
  EXPECT_LT(xmin, xmax);
  for (size_t k = 1; k < curve.size(); ++k) EXPECT_LE(curve[k].second, curve[k - 1].second + 1e-9);
  // The y scale from the curve's own ends: value 0 at ybottom; the midpoint at t = 2.5.
  const double yTop = ybottom - (ybottom - ylast) / (1 - std::exp(-5.0));
  const auto& mid = curve[curve.size() / 2];
  const double t = 5.0 * (mid.first - xmin) / (xmax - xmin);
  const double value = (ybottom - mid.second) / (ybottom - yTop);
  EXPECT_NEAR(value, 1 - std::exp(-t), 0.02);
}

TEST(WmfExport, MultiPlotHoldsOnePolylinePerCurveAndTheTitles) {
  if (!HaveWmf2Svg()) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
  TDisplayForm f;
  TMultiPlot mp(&f.Form);
  mp.ColorDown = 1;
  for (int run = 1; run <= 3; ++run) {
    TMultiPlotCurve c;
    c.Title = "Lauf " + std::to_string(run);
    for (int i = 0; i <= 200; ++i) {
      c.Times.push_back(i * 0.05f);
      c.Values.push_back(static_cast<float>(run * (1 - std::exp(-i * 0.05 / run))));
    }
    mp.Curves.push_back(std::move(c));
  }
  mp.ComputeRanges();
  const std::string wmf = f.File("multi.wmf"), svg = f.File("multi.svg");
  ASSERT_TRUE(ExportMultiPlotMetafile(mp, wmf));
  const std::string cmd = "wmf2svg -o '" + svg + "' '" + wmf + "' 2> '" + f.File("err.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadBytes(f.File("err.txt"));
  const std::string text = ReadBytes(svg);
  for (int run = 1; run <= 3; ++run) EXPECT_NE(text.find("Lauf " + std::to_string(run)), std::string::npos) << run;
  // The curves: the long polylines (axes, ticks and frame are short), each ending higher than
  // the one before (final values 1, 2, 3 less their unsettled part; SVG y downwards).
  std::vector<std::vector<std::pair<double, double>>> curves;
  for (auto& line : Polylines(text))
    if (line.size() >= 50) curves.push_back(std::move(line));
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_GT(curves[0].back().second, curves[1].back().second);
  EXPECT_GT(curves[1].back().second, curves[2].back().second);
  // In the colours of curves 1 to 3.
  for (const char* colour : {"stroke:navy", "stroke:maroon", "stroke:green"}) EXPECT_NE(text.find(colour), std::string::npos) << colour;
}

TEST(WmfExport, RecordsAreWellFormed) {
  TWmfCanvas c(100, 80);
  c.MoveTo(1, 1);
  c.LineTo(10, 1);
  c.LineTo(10, 10);  // joined with the segment before into one polyline
  c.Pen.Color = clRed;
  c.LineTo(20, 20);  // a new pen: a new polyline
  c.TextOut(5, 5, "Zeit");
  const std::string b = c.Bytes();
  ASSERT_GE(b.size(), 22u + 18u);
  auto word = [&b](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8)); };
  EXPECT_EQ(word(0), 0xCDD7u);
  EXPECT_EQ(word(2), 0x9AC6u);
  // Walk the records: their sizes add up to the file, the last is the end record.
  const unsigned totalWords = word(22 + 6) | (word(22 + 8) << 16);
  EXPECT_EQ(totalWords * 2 + 22, b.size());
  size_t at = 22 + 18;
  int polylines = 0;
  unsigned last = 0;
  while (at < b.size()) {
    const unsigned size = word(at) | (word(at + 2) << 16);
    ASSERT_GE(size, 3u);
    last = word(at + 4);
    if (last == 0x0325) {
      ++polylines;
      EXPECT_EQ(word(at + 6), polylines == 1 ? 3u : 2u);
    }
    at += size * 2;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_EQ(last, 0u);
  EXPECT_EQ(polylines, 2);
}

}  // namespace
}  // namespace velix::display::test
