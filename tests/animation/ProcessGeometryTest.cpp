// The process elements against their drawing calls computed independently in python
// (tools/make_anx_geometry.py): each element line is read, written back byte for byte and painted
// on a recording canvas, which must show the same calls line for line.
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

TEST(ProcessGeometry, ElementsDrawTheComputedCallsAndKeepTheirLines) {
  const auto cases = LoadGeometryCases("process_geometry.txt");
  ASSERT_GE(cases.size(), 30u);
  PictureFormatNumber() = 439;
  TPicture p;
  p.Values[1] = 5;
  p.Values[2] = -3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    auto element = ReadElementLine(p, c.Line);
    ASSERT_NE(element, nullptr);
    std::string written;
    element->WriteLine(written);
    EXPECT_EQ(written, c.Line);
    TRecordingCanvas canvas;
    element->Paint(canvas);
    EXPECT_EQ(canvas.Lines(), c.Calls);
  }
}

// A spring draws all its sections, thousands of them too: n sections are n + 5 points. Only a
// count past the parts limit, where its point list would grow past 128 MB, is not drawn.
TEST(ProcessGeometry, SpringsDrawEverySection) {
  PictureFormatNumber() = 439;
  TPicture p;
  const struct {
    const char* Sections;
    std::size_t Points;  // 0: nothing drawn
  } cases[] = {{"7", 12}, {"10001", 10006}, {"50000", 50005}, {"16777217", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sections);
    auto spring = ReadElementLine(p, std::string("SPRING\t0\t16777215\t1\t-1\t0\t0\t\t50\t100\t20\t50\t0\t") +
                                         c.Sections + "\t0");
    ASSERT_NE(spring, nullptr);
    TRecordingCanvas canvas;
    spring->Paint(canvas);
    std::size_t points = 0;
    for (const std::string& line : canvas.Lines())
      if (line.rfind("Polyline(", 0) == 0) points = static_cast<std::size_t>(std::count(line.begin(), line.end(), '('));
    EXPECT_EQ(points, c.Points == 0 ? 0 : c.Points + 1);  // "Polyline(" and one "(" a point
  }
}

}  // namespace
}  // namespace velix::anx

namespace velix::anx {
namespace {

// A design-mode drag across the whole int range: the bounds' distance is formed in 64 bits, so
// the position texts move by it exactly (the moved element then lies beyond 32 bits and is not
// drawn) instead of by a wrapped int.
TEST(ProcessGeometry, DragsAcrossTheIntRangeMoveThePositionTextsExactly) {
  PictureFormatNumber() = 439;
  TPicture p;
  const struct {
    const char* Line;
    std::size_t XField;  // tab-separated field of the moved x text
  } cases[] = {
      {"ARC\t0\t65280\t1\t-1\t0\t0\t\t-2147483000\t100\t8\t18\t0\t1.5\t2", 8},
      {"LINE2\t0\t0\t1\t-1\t0\t0\t\t-2147483000\t100\t-2147482900\t120\t1\t1", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    auto element = ReadElementLine(p, c.Line);
    ASSERT_NE(element, nullptr);
    const TRect from = element->GetBounds();
    ASSERT_LT(from.Left, -2147482000);
    const TRect to{2147483000, from.Top, 2147483000 + (from.Right - from.Left), from.Bottom};
    element->SetBounds(to);
    std::string written;
    element->WriteLine(written);
    std::vector<std::string> fields;
    for (std::size_t at = 0, tab; at <= written.size(); at = tab + 1) {
      tab = std::min(written.find('\t', at), written.size());
      fields.push_back(written.substr(at, tab - at));
    }
    ASSERT_GT(fields.size(), c.XField);
    EXPECT_EQ(fields[c.XField], std::to_string(-2147483000LL + (int64_t{to.Left} - from.Left)));
  }
}

}  // namespace
}  // namespace velix::anx
