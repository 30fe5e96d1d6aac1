#pragma once
// A plot engine on an 800 x 600 recording canvas with the fixed text metrics of the headless
// canvases, the plot area of the multi-plot window and fonts whose sizes make the arithmetic
// easy to follow: label font 10 (8 x 15 pixels a character), small font 8 (6 x 12), title
// font 12 (9 x 18). One logical unit is 800 pixels across and 600 up.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/KXGraphic.h"
#include "platform/RecordingCanvas.h"

namespace velix::plottest {

struct TextCall {
  int X = 0, Y = 0;
  std::string Text;
  int Size = 0;
  int Orientation = 0;
};

// The TextOut calls of a recording, in order.
inline std::vector<TextCall> TextCalls(const TRecordingCanvas& canvas) {
  static const std::regex re(R"re(^TextOut\((-?\d+),(-?\d+),"(.*)"\) font=[^/]*/(\d+)/#[0-9A-F]{6}/[^/]*/(-?\d+))re");
  std::vector<TextCall> out;
  for (const std::string& line : canvas.Lines()) {
    std::smatch m;
    if (std::regex_search(line, m, re))
      out.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], std::stoi(m[4]), std::stoi(m[5])});
  }
  return out;
}

inline int CountPrefix(const TRecordingCanvas& canvas, const std::string& prefix) {
  int n = 0;
  for (const std::string& line : canvas.Lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

class PlotTest : public ::testing::Test {
 protected:
  PlotTest() {
    MinFontSizeShared = 0;
    g.SetPlotArea(false, 0.15f, 0.15f, 0.7f, 0.7f);
    g.LabelFontSize = 10;
    g.SmallFontSize = 8;
    g.TitleFontSize = 12;
  }
  ~PlotTest() override { MinFontSizeShared = 0; }

  TRecordingCanvas canvas;
  TKXGraphic g{canvas, TRect{0, 0, 800, 600}};
};

}  // namespace velix::plottest
