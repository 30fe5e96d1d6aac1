// The info-text element: its paint, the hint while the mouse is inside the drawn frame, clicks
// by output mode on a fake screen, the beep during a run, rows, line and format gate.
#include "animation/ElementFactory.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/elements/display/InfoTextGraph.h"
#include "animation/elements/display/InfoTextServices.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velix::anx {
namespace {

class TFakeScreen : public TInfoTextServices {
 public:
  std::vector<std::string> Calls;
  std::vector<std::string> MemoLines;
  // Records the hint with its screen position and text; the expected strings put the hint ten
  // pixels right of and twenty below the mouse point.
  void ShowHint(TPicture&, const TGraph&, int x, int y, const std::string& text) override {
    Calls.push_back("hint " + std::to_string(x) + "," + std::to_string(y) + " " + text);
  }
  void HideHint(TPicture&, const TGraph&) override { Calls.push_back("hide"); }
  void Beep() override { Calls.push_back("beep"); }
  void ShowMemo(TPicture&, const std::vector<std::string>& lines) override {
    Calls.push_back("memo");
    MemoLines = lines;
  }
  // Records the viewer call with the file name exactly as the element resolved it, so the tests
  // can compare full paths.
  void OpenWithViewer(TPicture&, const std::string& file) override { Calls.push_back("open " + file); }
  void ShowError(const std::string& text) override { Calls.push_back("error " + text); }
  // The folder ends in a slash, so the expected paths read "/opt/anx/" followed directly by the
  // file name.
  std::string PlugInFolder() const override { return "/opt/anx/"; }
};

// Installs the fake screen for one test and removes it again on destruction, so no later test
// reaches a fake that no longer exists.
struct TScreenScope {
  TFakeScreen Screen;
  TScreenScope() { SetInfoTextServices(&Screen); }
  ~TScreenScope() { SetInfoTextServices(nullptr); }
};

TEST(InfoText, PaintsAWhiteCaptionOnANavyBox) {
  TPicture p;
  auto e = CreateElement(p, "INFOTEXT");
  TRecordingCanvas canvas;
  e->Paint(canvas);
  // The frame is the caption box widened by four pixels on every side: (40,25)-(48,40) becomes
  // (36,21)-(52,44), with a white pen and a navy brush.
  EXPECT_EQ(canvas.Text(),
            "Rectangle(36,21,52,44) pen=#FFFFFF/1/solid/copy brush=#000080/solid\n"
            "TextOut(40,25,\"?\") font=Times New Roman/10/#FFFFFF/-/0 brush=#000080/clear "
            "align=left/top");
  EXPECT_EQ(e->GetBounds(), (TRect{40, 25, 48, 40}));  // the caption box, not grown
}

TEST(InfoText, HintOnlyInsideTheFrame) {
  TScreenScope scope;
  TPicture p;
  TInfoTextGraph g(p, p.Values);
  // The frame runs from (36, 21) to (52, 44).
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {35, 30}, {36, 30}, {50, 30}, {51, 43}, {52, 43}, {51, 44}, {40, 21}, {40, 20}})
    g.MouseMoveRun(x, y);
  EXPECT_EQ(scope.Screen.Calls,
            (std::vector<std::string>{"hint 46,50 Place your info here!", "hide",
                                      "hint 50,41 Place your info here!", "hide"}));
  scope.Screen.Calls.clear();
  g.MouseDown(40, 30, false, false);  // mode 0: a click does nothing
  p.DesignMode = true;
  g.MouseMoveRun(40, 30);  // and no hint in design mode
  // Neither the click in mode 0 nor the move in design mode reached the screen.
  EXPECT_TRUE(scope.Screen.Calls.empty());
}

TEST(InfoText, ClicksByOutputModeAndTheBeepDuringARun) {
  TScreenScope scope;
  auto& calls = scope.Screen.Calls;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("anx_info_" + std::to_string(::getpid()) + ".txt");
  {
    // Written in binary so the CRLF line ends reach the reader unchanged; the memo lines come back
    // without the CR.
    std::ofstream out(file, std::ios::binary);
    out << "Erste Zeile\r\nK\xFChlung\r\n";
  }
  TPicture p;
  TInfoTextGraph g(p, p.Values);
  g.TextFile = file.string();
  g.OutputMode = 1;
  g.MouseDown(40, 30, false, false);
  // While Text is not empty, the memo shows Text and not the file named in TextFile.
  EXPECT_EQ(scope.Screen.MemoLines, std::vector<std::string>{"Place your info here!"});
  g.Text = "";
  g.MouseDown(40, 30, false, false);
  // With Text empty, the memo shows the file's lines instead.
  EXPECT_EQ(scope.Screen.MemoLines, (std::vector<std::string>{"Erste Zeile", "Kühlung"}));
  g.MouseDown(100, 30, false, false);  // outside the frame
  EXPECT_EQ(calls, (std::vector<std::string>{"memo", "memo"}));

  calls.clear();
  g.SimEnabled = 0;
  p.Running = true;
  // With SimEnabled 0, a click during a run only beeps.
  g.MouseDown(40, 30, false, false);
  p.Running = false;
  g.OutputMode = 2;
  // Mode 2 hands the existing file to the viewer under its full path.
  g.MouseDown(40, 30, false, false);
  g.TextFile = "C:\\Hilfe\\*.pdf";  // a name with "*" is never found: the plug-in folder
  g.MouseDown(40, 30, false, false);
  g.OutputMode = 1;
  g.TextFile = "fehlt.txt";
  // A missing file in mode 1 is looked up in the plug-in folder, and the failure shows an error
  // instead of a memo.
  g.MouseDown(40, 30, false, false);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "beep", "open " + file.string(), "open /opt/anx/*.pdf",
                       "error Datei /opt/anx/fehlt.txt kann nicht geöffnet werden!"}));
  std::filesystem::remove(file);
}

TEST(InfoText, GridLineAndGate) {
  TPicture p;
  auto e = CreateElement(p, "INFOTEXT");
  TStringGrid elements, props;
  e->InitPropertyGrid(elements, props, 1, true);
  // Sixteen rows, with SimEnabled in the last row, 15.
  EXPECT_EQ(props.RowCount, 16);
  EXPECT_EQ(props.Cell(0, 15), "SimEnabled (0/1)");
  e->TakeProperties(elements, props, 1);
  std::string line;
  e->WriteLine(line);
  // The last four fields are TextFile "*.*", Text, OutputMode 0 and SimEnabled 1.
  EXPECT_EQ(line, "INFOTEXT\t0\t16777215\t1\t-1\t0\t0\t\t40\t40\t10\tARIAL\tInfo\t*.*\t"
                  "Place your info here!\t0\t1");
  // The format number is global, so it is saved here and restored at the end.
  const int saved = PictureFormatNumber();
  const std::string head = "0\t0\t1\t-1\t0\t0\t\t1\t2\t8\tF\tC\tdatei.txt\tÄ\t1";
  for (int format : {389, 390}) {
    PictureFormatNumber() = format;
    TInfoTextGraph g(p, p.Values);
    // The SimEnabled field is read only above format 389. At 389 the line ends after OutputMode
    // and SimEnabled keeps its default of 1.
    std::string fields = head + (format > 389 ? "\t0" : "");
    g.ReadLine(fields);
    EXPECT_EQ(g.SimEnabled, format > 389 ? 0 : 1);
    EXPECT_EQ(g.OutputMode, 1);
    std::string out;
    g.WriteLine(out);
    // WriteLine always writes SimEnabled: 1 at format 389 and 0 at format 390.
    EXPECT_EQ(out, "INFOTEXT\t" + head + (format > 389 ? "\t0" : "\t1"));
  }
  PictureFormatNumber() = saved;
}

}  // namespace
}  // namespace velix::anx
