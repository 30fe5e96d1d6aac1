/*
 * An info-text element draws a framed caption at x, y and, outside design mode, answers the mouse
 * through a process-wide services pointer set by SetInfoTextServices. With output mode 0 it shows
 * its text as a hint while the mouse is over the frame. With mode 1 a click shows its own text, or
 * else the lines of its text file, in a memo; other modes open the file in a viewer. In a running
 * picture, SimEnabled 0 makes a click beep instead. The nine properties sit in property rows 7 to
 * 15, and the same values follow the base fields in the tab-separated line.
 */
#include "animation/elements/display/InfoTextGraph.h"

#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/PropertyChecks.h"
#include "animation/SearchPaths.h"
#include "animation/elements/display/InfoTextServices.h"
#include "animation/elements/display/ShapeSupport.h"
#include "blocks/coupling/userdll/PlugInFiles.h"
#include "platform/rtl/Cp1252.h"

#include <fstream>
#include <sstream>

namespace velix::anx {

namespace {
TInfoTextServices*& Services() {
  // Null until SetInfoTextServices is called; each caller checks it before use.
  static TInfoTextServices* services = nullptr;
  return services;
}

// Entry k belongs to property row 7 + k; the two arrays line up with ShowProperties and
// TakeProperties.
const char* const kLabels[9] = {"x",       "y",    "Size",       "Font",            "Caption",
                                "TextFile", "Text", "OutputMode", "SimEnabled (0/1)"};
const char* const kDefaults[9] = {"40",  "40", "10", "ARIAL", "Info", "*.*",
                                  "Place your info here!", "0", "1"};

// The file's lines (Windows-1252 text), or false when it cannot be read.
bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
  // Read in binary so each CR of a CRLF line ending reaches the loop, where it is stripped; each
  // line is then converted from Windows-1252 to UTF-8.
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(rtl::Cp1252ToUtf8(line));
  }
  return true;
}
}  // namespace

TInfoTextServices* InfoTextServices() { return Services(); }
void SetInfoTextServices(TInfoTextServices* services) { Services() = services; }

TInfoTextGraph::TInfoTextGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "INFOTEXT";
  RGBStroke = "16777215";
  RGBFill = "8388608";
}

void TInfoTextGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                      int elementRow, bool withDefaults) {
  TGraph::InitPropertyGrid(elements, properties, elementRow, withDefaults);
  properties.RowCount = 16;
  for (int k = 0; k < 9; ++k) {
    properties.SetCell(0, 7 + k, kLabels[k]);
    if (withDefaults) properties.SetCell(1, 7 + k, kDefaults[k]);
  }
}

void TInfoTextGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TGraph::ShowProperties(elements, properties, elementRow);
  const std::string values[9] = {X,        Y,    Size, Font, Caption, TextFile, Text,
                                 std::to_string(OutputMode), std::to_string(SimEnabled)};
  for (int k = 0; k < 9; ++k) properties.SetCell(1, 7 + k, values[k]);
}

void TInfoTextGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TGraph::TakeProperties(elements, properties, elementRow);
  // X, Y and Size must be integer texts; rows 7 to 9 are checked against the element row.
  CheckIntegerProperty(properties.Cell(1, 7), elements, properties, X, true, 7, elementRow);
  CheckIntegerProperty(properties.Cell(1, 8), elements, properties, Y, true, 8, elementRow);
  CheckIntegerProperty(properties.Cell(1, 9), elements, properties, Size, false, 9, elementRow);
  Font = properties.Cell(1, 10);
  Caption = properties.Cell(1, 11);
  TextFile = properties.Cell(1, 12);
  Text = properties.Cell(1, 13);
  // Output mode and sim flag come from rows 14 and 15.
  OutputMode = TakeIntegerRow(elements, properties, 14, elementRow);
  SimEnabled = TakeIntegerRow(elements, properties, 15, elementRow);
}

void TInfoTextGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  for (const std::string* t : {&X, &Y, &Size, &Font, &Caption, &TextFile, &Text})
    line += '\t' + *t;
  for (int32_t v : {OutputMode, SimEnabled}) line += '\t' + std::to_string(v);
}

void TInfoTextGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  for (std::string* t : {&X, &Y, &Size, &Font, &Caption, &TextFile, &Text})
    *t = NextTabField(line);
  OutputMode = ReadIntegerField(line);
  // Only picture format numbers above 389 carry the flag; for older ones SimEnabled keeps its
  // value.
  if (PictureFormatNumber() > 389) SimEnabled = ReadIntegerField(line);
}

void TInfoTextGraph::DrawSelection(TCanvas& canvas) {
  try {
    // A caption box that cannot be had draws no frame.
    SelRect = FramedTextBox(*this, canvas, Placement(), Caption);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TInfoTextGraph::GetBounds() {
  LastBounds = MeasuredBounds(*this, [this](TCanvas& measure) { return FramedTextBox(*this, measure, Placement(), Caption); });
  return LastBounds;
}

bool TInfoTextGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TInfoTextGraph::SetBounds(const TRect& r) {
  // X and Y move by the shift of the new bounds against the last ones.
  MoveByBounds(X, Y, LastBounds, r);
  Window->Repaint();
}

void TInfoTextGraph::Paint(TCanvas& canvas) {
  // The base paint runs before the input is checked, unlike the bitmap element.
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    CheckTextPlacement(*this, Placement());
    const TRect box = FramedTextBox(*this, canvas, Placement(), Caption);
    canvas.Pen.Width = 1;
    // The frame is 4 pixels wider than the text box on each side; InActiveArea grows the box the
    // same way, so the hover and click area matches the frame.
    const TRect frame = GrowRect(box, 4);
    canvas.Rectangle(frame.Left, frame.Top, frame.Right, frame.Bottom);
    // Set after the frame is filled, so the caption keeps the fill behind it.
    canvas.Brush.Style = bsClear;  // transparent text background
    canvas.TextOut(box.Left, box.Top, Caption);
  } catch (const std::exception&) {
  }
}

bool TInfoTextGraph::InActiveArea(int x, int y) const {
  try {
    const TRect a = GrowRect(FramedTextBox(*this, *TextMeasureCanvas(*this), Placement(), Caption), 4);
    // The right and bottom edges are outside.
    return x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom;
  } catch (const std::exception&) {
    return false;
  }
}

void TInfoTextGraph::MouseMoveRun(int x, int y) {
  TInfoTextServices* services = Services();
  // Hints work only with mode 0 and a services object, and never in design mode.
  if (Window->DesignMode || OutputMode != 0 || services == nullptr) return;
  const bool inside = InActiveArea(x, y);
  // HintShown limits the services to one show or hide call each time the mouse crosses the frame's
  // edge.
  if (inside && !HintShown) {
    services->ShowHint(*Window, *this, x + 10, y + 20, Text);
    HintShown = true;
  } else if (!inside && HintShown) {
    services->HideHint(*Window, *this);
    HintShown = false;
  }
}

std::string TInfoTextGraph::ResolvedFile() const {
  std::string name = TextFile, file;
  // The search paths come first; otherwise the bare name goes in the plug-in folder, or stands
  // alone without services.
  if (FindFileInSearchPaths(name, &file)) return file;
  const std::string folder = Services() != nullptr ? Services()->PlugInFolder() : std::string();
  return folder + BareFileName(TextFile);
}

void TInfoTextGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  TInfoTextServices* services = Services();
  if (Window->DesignMode || OutputMode == 0 || services == nullptr || !InActiveArea(x, y)) return;
  // A running picture with the element disabled beeps; a picture that is not running still answers
  // the click.
  if (Window->Running && SimEnabled == 0) {
    services->Beep();
    return;
  }
  const std::string file = ResolvedFile();
  // Every mode other than 0 and 1 opens the file in the viewer.
  if (OutputMode != 1) {
    services->OpenWithViewer(*Window, file);
    return;
  }
  std::vector<std::string> lines;
  // The element's own text wins, as a single memo line, and no file is read.
  if (!Text.empty()) {
    lines.push_back(Text);
  } else if (!ReadLines(file, lines)) {
    services->ShowError("Datei " + file + " kann nicht geöffnet werden!");
    return;
  }
  services->ShowMemo(*Window, lines);
}

bool TInfoTextGraph::ClaimRunFiles() {
  // A click in the run shows the file, in the memo (unless the element carries its own text) or
  // in the viewer; a hint or an element the run disables reads none.
  if (OutputMode == 0 || SimEnabled == 0 || (OutputMode == 1 && !Text.empty())) return true;
  return coupling::NotePlugInRunReader(Window->Files, ResolvedFile());
}

}  // namespace velix::anx
