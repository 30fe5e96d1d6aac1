// The process elements against their drawing calls computed independently in python
// (tools/make_anx_geometry.py): each element line is read, written back byte for byte and painted
// on a recording canvas, which must show the same calls line for line.
#include "GeometryCases.h"
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velix::anx
