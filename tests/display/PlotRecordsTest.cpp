// Records of the plot blocks: the own lines as other files hold them are read and written back
// byte for byte, and every shortened record is refused or read without harm.
#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/XYPlot.h"
#include "blocks/display/PlotPaint.h"
#include "foundation/Settings.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// The base record of a fresh block: the record up to its own lines.
std::string BaseOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.model::TBlock::WriteToFile(w);
  return w.Bytes();
}

struct TRecordCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  std::string Own;  // the lines after the base record
};

std::vector<TRecordCase> Cases() {
  return {
      {"RECORDER", [](TMainForm* f) { return new TRecorder(f); },
       " 2.00000000000000E+0000\r\n 5.00000000000000E-0001   -1.50000000000000E+0000\r\n"
       " 1.00000000000000E+0000    0.00000000000000E+0000\r\n 2.00000000000000E+0001    1.00000000000000E+0000\r\n"
       "2   1  0 50 180 580 300\r\n"},
      {"OSZILLOGRAPH", [](TMainForm* f) { return new TScope(f); },
       " 1.00000000000000E-0001\r\n 5.00000000000000E-0001    0.00000000000000E+0000\r\n"
       " 2.00000000000000E+0000   -5.00000000000000E-0001\r\n1   1   1   1 612 242 347 291\r\n"},
      {"BARGRAPH", [](TMainForm* f) { return new TBargraph(f); },
       " 0.00000000000000E+0000    1.00000000000000E+0001    1.00000000000000E+0003    5.00000000000000E+0000 "
       "   8.00000000000000E+0000\r\n1   1   1   0   1   1 400 200 kW\r\n"},
      {"TRAJANZEIGE", [](TMainForm* f) { return new TXYPlot(f); },
       "0\r\n-2.00000000000000E+0000    2.00000000000000E+0000\r\n-1.00000000000000E+0000    1.00000000000000E+0000\r\n"
       "1   0   1 150 100 350 280\r\n"},
      {"FFT", [](TMainForm* f) { return new TFFT(f); },
       " 1.00000000000000E+0001   1024\r\n1    1.00000000000000E+0003\r\n1   0   1 150 100 350 280\r\n"},
      {"MULTIPLOT", [](TMainForm* f) { return new TMultiPlot(f); },
       "0 440 287 448 359\r\n1 0 1 0 1\r\nZeit in s\r\nDruck in bar\r\n"},
      {"BODEPLOT", [](TMainForm* f) { return new TBodePlot(f); },
       "1 440 287 448 359\r\n0 1 0 0  169\r\n1 5\r\n"},
  };
}

TEST(PlotRecords, StoredLinesReadBackByteForByte) {
  for (const TRecordCase& c : Cases()) {
    TDisplayForm f;
    std::unique_ptr<model::TBlock> a(c.Make(&f.Form));
    std::unique_ptr<model::TBlock> b(c.Make(&f.Form));
    const std::string record = BaseOf(*a) + rtl::Utf8ToCp1252(c.Own);
    ReadRecord(*b, record);
    b->PlaceOnDiagram(false);
    b->AfterLoad();
    EXPECT_EQ(RecordOf(*b), record) << c.Name;
  }
}

TEST(PlotRecords, ShortenedRecordsAreRefusedOrReadSafely) {
  for (const TRecordCase& c : Cases()) {
    TDisplayForm f;
    std::unique_ptr<model::TBlock> a(c.Make(&f.Form));
    const std::string base = BaseOf(*a);
    const std::string own = rtl::Utf8ToCp1252(c.Own);
    int refused = 0;
    for (size_t cut = 0; cut < own.size(); ++cut) {
      std::unique_ptr<model::TBlock> b(c.Make(&f.Form));
      try {
        ReadRecord(*b, base + own.substr(0, cut));
      } catch (const std::exception&) {
        ++refused;
      }
    }
    // Only a cut inside the text items at the end may be read (as shorter or empty texts): the
    // unit of the bar graph, the multi-plot's two axis titles (and the line end before them).
    const size_t texts = c.Name == std::string("MULTIPLOT") ? std::string("\r\nZeit in s\r\nDruck in bar\r\n").size() : 14;
    EXPECT_GE(refused, static_cast<int>(own.size() - texts)) << c.Name;
  }
}

// The oscilloscope's documentation and clipboard scale texts and the x-y plot's documentation
// give their numbers in the general real text (up to 15 digits), whatever the number format.
TEST(PlotRecords, ScopeAndXYNumbersInTheGeneralRealText) {
  const uint8_t precision = GeneralSettings().DefaultFloatPrecision;
  GeneralSettings().DefaultFloatPrecision = 4;
  TDisplayForm f;
  f.Env.DocSinks = true;
  constexpr long double kValue = 0.1234567890123L;
  const std::string text = "0.1234567890123";
  TScope scope(&f.Form);
  scope.TimePerDiv = kValue, scope.AmplPerDiv[2] = kValue, scope.OffsetDiv[1] = kValue;
  TXYPlot xy(&f.Form);
  xy.ManualScale = 1, xy.XMin = kValue, xy.YMax = kValue;
  struct Case {
    model::TBlock* Block;
    std::vector<std::string> Parts;
  } cases[] = {
      {&scope,
       {"Zeitablenkung:\\~" + text + "\\~s/DIV", "  Empfindlichkeit:\\~" + text + "\\~/DIV",
        "  Offset:\\~" + text + "\\~DIV"}},
      {&xy, {"  xMin\\~=\\~" + text, "  yMax\\~=\\~" + text}},
  };
  for (const Case& c : cases) {
    rtl::TTextWriter w;
    c.Block->WriteParToDocFile(w);
    for (const std::string& part : c.Parts) EXPECT_NE(w.Bytes().find(part), std::string::npos) << part << "\n" << w.Bytes();
  }
  // Without a wired input the clipboard copy holds only the graticule: no scale rows, no "COMP!".
  scope.Compressed = 1;
  TRecordingCanvas unwired;
  DrawScope(scope, unwired, {0, 0, 400, 300}, true);
  EXPECT_EQ(unwired.Text().find("V/Div"), std::string::npos) << unwired.Text();
  EXPECT_EQ(unwired.Text().find("COMP!"), std::string::npos) << unwired.Text();
  auto* src = new TSignal(&f.Form, [](long double) { return 0.0L; });
  f.Form.BlockList.Add(src);
  scope.Inputs[1] = {src, 1};
  TRecordingCanvas canvas;
  DrawScope(scope, canvas, {0, 0, 400, 300}, true);
  const std::string drawn = canvas.Text();
  for (const std::string& row : {"2:  " + text + " V/Div", "t:  " + text + " s/Div"})
    EXPECT_NE(drawn.find(row), std::string::npos) << row;
  // The rows' font size is the client height div 28, in points.
  EXPECT_NE(drawn.find("font=Arial/10/"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("COMP!"), std::string::npos) << drawn;
  scope.Inputs[1] = {};
  GeneralSettings().DefaultFloatPrecision = precision;
}

TEST(PlotRecords, FactoryCreatesTheClasses) {
  TDisplayForm f;
  for (int id : {365, 366, 369, 370, 375, 411, 424}) {
    model::TBlock* b = f.Form.CreateBlock(id, false, false, false, -1, false);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_NE(dynamic_cast<TOutputBlock*>(b), nullptr) << id;
  }
}

}  // namespace
}  // namespace velix::display::test
