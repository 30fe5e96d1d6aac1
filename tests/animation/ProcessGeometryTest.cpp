// The process elements against their drawing calls computed independently in python
// (tools/make_anx_geometry.py): each element line is read, written back byte for byte and painted
// on a recording canvas, which must show the same calls line for line.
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

struct TGeometryCase {
  std::string Line;
  std::vector<std::string> Calls;
};

std::vector<TGeometryCase> LoadCases() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/animation/process_geometry.txt");
  std::vector<TGeometryCase> cases;
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("CASE\t", 0) == 0) {
      cases.push_back({text.substr(5), {}});
    } else if (!text.empty() && text[0] != '#' && !cases.empty()) {
      cases.back().Calls.push_back(text);
    }
  }
  return cases;
}

std::unique_ptr<TGraph> ReadElement(TPicture& p, const std::string& full) {
  const std::size_t tab = full.find('\t');
  auto element = CreateElement(p, full.substr(0, tab));
  if (!element) return nullptr;
  std::string rest = full.substr(tab + 1);
  element->ReadLine(rest);
  return element;
}

TEST(ProcessGeometry, ElementsDrawTheComputedCallsAndKeepTheirLines) {
  const auto cases = LoadCases();
  ASSERT_GE(cases.size(), 30u);
  PictureFormatNumber() = 439;
  TPicture p;
  p.Values[1] = 5;
  p.Values[2] = -3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Line);
    auto element = ReadElement(p, c.Line);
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
