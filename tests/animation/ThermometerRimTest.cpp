// The thermometer's rim: the eight scans against a python re-implementation on the same glass
// pictures (tools/anx/make_thermometer_rim.py), walks that stop at the picture's edge, the glass
// the neck leaves closed, and the cache that reads pixels only at the first paint after a move or
// resize.
#include "animation/Picture.h"
#include "animation/elements/instruments/ThermometerGraph.h"
#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velix::anx {
namespace {

constexpr TColor kLight = 12632256, kDark = 8421504;

class TCountingCanvas : public TRasterCanvas {
 public:
  using TRasterCanvas::TRasterCanvas;
  TColor GetPixel(int x, int y) override {
    ++Reads;
    const TColor c = TRasterCanvas::GetPixel(x, y);
    if (c == CLR_INVALID) ++Outside;
    return c;
  }
  int Reads = 0;
  int Outside = 0;  // reads beyond the picture
};

using TPixels = std::vector<std::pair<int, int>>;

TPixels ReadPixels(const std::string& line) {
  std::istringstream s(line);
  std::string word;
  s >> word;
  TPixels out;
  int x, y;
  char comma;
  while (s >> x >> comma >> y) out.push_back({x, y});
  return out;
}

TPixels Listed(const TIntegerList& xs, const TIntegerList& ys) {
  TPixels out;
  for (int k = 0; k < xs.Count(); ++k) out.push_back({xs.GetValue(k), ys.GetValue(k)});
  return out;
}

TEST(ThermometerRim, ScansEqualTheReferenceAndStopAtTheEdge) {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/thermometer_rim.txt");
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    if (line.rfind("case ", 0) != 0) continue;
    std::istringstream head(line.substr(5));
    std::string name;
    int w, h, cx, cy;
    head >> name >> w >> h >> cx >> cy;
    SCOPED_TRACE(name);
    TBitmap image(w, h, clWhite);
    for (int y = 0; y < h; ++y) {
      std::getline(in, line);
      for (int x = 0; x < w; ++x)
        if (line[x] == '#') image.SetPixel(x, y, clBlack);
    }
    std::string lightLine, darkLine;
    std::getline(in, lightLine);
    std::getline(in, darkLine);
    TCountingCanvas canvas(image);
    TRimLists rim;
    ScanRim(canvas, cx, cy, kLight, kDark, rim);
    const TPixels light = Listed(rim.LightX, rim.LightY), dark = Listed(rim.DarkX, rim.DarkY);
    EXPECT_EQ(light, ReadPixels(lightLine));
    EXPECT_EQ(dark, ReadPixels(darkLine));
    EXPECT_FALSE(light.empty());
    for (const auto& [x, y] : dark) EXPECT_EQ(image.Pixel(x, y), kDark);
    ++cases;
  }
  EXPECT_EQ(cases, 2);
}

TEST(ThermometerRim, PixelsAreReadOnlyAfterAMoveOrResize) {
  TPicture p;
  p.Values[55] = 200;  // client width and height
  p.Values[56] = 200;
  p.Values[1] = 50;
  TThMeterGraph th(p, p.Values);
  TBitmap image(200, 200, clWhite);
  TCountingCanvas canvas(image);
  th.Paint(canvas);
  const int first = canvas.Reads;
  EXPECT_GT(first, 100);
  const int lights = th.Rim.LightX.Count();
  EXPECT_GT(lights, 20);
  EXPECT_EQ(image.Pixel(th.Rim.LightX.GetValue(0), th.Rim.LightY.GetValue(0)), kLight);
  TBitmap again(200, 200, clWhite);
  TCountingCanvas replay(again);
  th.Paint(replay);
  EXPECT_EQ(replay.Reads, 0);  // replayed from the lists
  EXPECT_EQ(again, image);
  th.x = "41";
  th.Paint(replay);
  EXPECT_GT(replay.Reads, 100);  // found once more at the new place
  EXPECT_EQ(th.RimX, 41);
  // No rim: too narrow, no shadow, or partly outside the window.
  const struct {
    const char* x;
    const char* w;
    int32_t shadow;
  } none[] = {{"40", "5", 1}, {"40", "20", 0}, {"40", "20", 3}, {"190", "20", 1}, {"-1", "20", 2}};
  for (const auto& c : none) {
    TThMeterGraph other(p, p.Values);
    other.x = c.x;
    other.w = c.w;
    other.Shadow = c.shadow;
    TBitmap blank(200, 200, clWhite);
    TCountingCanvas fresh(blank);
    other.Paint(fresh);
    EXPECT_EQ(fresh.Reads, 0) << c.x << " " << c.w << " " << c.shadow;
    EXPECT_EQ(other.Rim.LightX.Count(), 0);
  }
}

// The neck opens the bulb into the tube but leaves the tube's outline standing on both sides,
// so every inner walk meets black within the glass and none runs on to the picture's edge.
TEST(ThermometerRim, TheNeckLeavesTheGlassClosed) {
  for (const char* w : {"20", "30", "40"}) {
    SCOPED_TRACE(w);
    TPicture p;
    p.Values[55] = 300;  // client width and height
    p.Values[56] = 300;
    TThMeterGraph th(p, p.Values);
    th.w = w;
    TBitmap image(300, 300, clWhite);
    TCountingCanvas canvas(image);
    th.Paint(canvas);
    EXPECT_GT(th.Rim.LightX.Count(), 0);
    EXPECT_EQ(canvas.Outside, 0);
  }
}

}  // namespace
}  // namespace velix::anx
