/*
 * Implements the bitmap button. Its grid rows and its saved-line fields point at the same members.
 * ReadLine restores those members and resets the state. Paint draws the current state's bitmap
 * through one shared slot. MouseDown advances State and writes the matching item of Values to the
 * output. The constructor writes state 1's value at once, so the output is defined before any
 * click.
 */
#include "animation/elements/operator/BitmapButtonGraph.h"

#include "animation/Picture.h"
#include "animation/elements/operator/ControlValues.h"
#include "animation/elements/operator/DynBitmapGraphs.h"
#include "animation/elements/operator/OperatorServices.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velix::anx {

namespace {
// Grid labels for the ten bitmap rows, in state order: entry i labels the bitmap of state i + 1.
const char* const kBmpLabels[TBMPButtonGraph::kMaxStates] = {
    "BMPFile[1] or Id", "BMPFile[2] or Id", "BMPFile[3] or Id", "BMPFile[4] or Id",
    "BMPFile[5] or Id", "BMPFile[6] or Id", "BMPFile[7] or Id", "BMPFile[8] or Id",
    "BMPFile[9] or Id", "BMPFile[10] or Id"};
}  // namespace

TBMPButtonGraph::TBMPButtonGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "BMPBUTTON") {
  BMP.fill("*.BMP");
  WriteOutput(0);
}

std::vector<TGridRow> TBMPButtonGraph::Rows() {
  using K = TFieldKind;
  // The grid has no Output row, while the saved line carries Output right after Values.
  std::vector<TGridRow> rows = {{"x", "40", {K::IntOrExpr, &X}},
                                {"y", "50", {K::IntOrExpr, &Y}},
                                {"w", "80", {K::IntOrExpr, &W}},
                                {"h", "25", {K::IntOrExpr, &H}},
                                {"Values", "0.0#5.0", {K::Text, &Values}},
                                {"BMPCount", "2", {K::Integer, &BMPCount}}};
  for (int i = 0; i < kMaxStates; ++i)
    rows.push_back({kBmpLabels[i], "*.BMP", {K::Text, &BMP[static_cast<std::size_t>(i)]}});
  rows.push_back({"Transparent (0/1)", "0", {K::Integer, &Transparent}});
  rows.push_back({"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}});
  return rows;
}

std::vector<TField> TBMPButtonGraph::LineFields() {
  using K = TFieldKind;
  // The order here is the saved line's column order. All ten bitmap names follow whatever BMPCount
  // is, so every line has the same number of columns.
  std::vector<TField> fields = {{K::IntOrExpr, &X},  {K::IntOrExpr, &Y}, {K::IntOrExpr, &W},
                                {K::IntOrExpr, &H},  {K::Text, &Values}, {K::IntOrExpr, &Output},
                                {K::Integer, &BMPCount}};
  for (std::string& b : BMP) fields.push_back({K::Text, &b});
  fields.push_back({K::Integer, &Transparent});
  fields.push_back({K::Integer, &SimEnabled});
  return fields;
}

void TBMPButtonGraph::ReadLine(std::string& line) {
  ReadOperatorLine(*this, line, LineFields());
  State = 1;  // a loaded button starts in its first state
}


void TBMPButtonGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    // Handles a count lowered through the grid after a click. For example, State 3 with BMPCount 2
    // falls back to state 1.
    if (State > BMPCount) State = 1;
    // A state outside 1..10 (a count beyond the ten bitmaps) has no bitmap of its own.
    const std::string bmp = State >= 1 && State <= kMaxStates
                                ? BMP[static_cast<std::size_t>(State - 1)]
                                : std::string();
    DrawCentredBitmap(*this, canvas, Rect(), Slot, bmp, Transparent != 0);
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

void TBMPButtonGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  // A button disabled for the run only beeps. It keeps both its state and its output.
  if (IsDisabledInRun(*this, SimEnabled)) {
    if (OperatorServices() != nullptr) OperatorServices()->Beep();
    return;
  }
  // Wraps after the last state: with BMPCount 2, clicks go 1, 2, 1. A BMPCount below 1 keeps State
  // at 1.
  if (++State > BMPCount) State = 1;
  WriteOutput(0);
}

void TBMPButtonGraph::WriteOutput(int32_t) {
  // Writes the zero-based item State - 1 of Values, so state 1 writes the first item.
  StoreOperatorOutput(*this, Output, ItemValue(Values, State - 1));
  if (Window->RepaintOnOutput) Window->Repaint();
}

bool TBMPButtonGraph::ClaimRunFiles() {
  // Clicks step through the states 1 .. BMPCount (the first one at least; states beyond the ten
  // bitmaps have none). A button the run disables keeps its state, yet notes them all alike.
  const int32_t states = std::clamp<int32_t>(BMPCount, 1, kMaxStates);
  return NoteOperatorRunFiles(*this, std::vector<std::string>(BMP.begin(), BMP.begin() + states));
}

std::string TBMPButtonGraph::DocText() {
  // Reports the current state rather than a saved value, since State is never saved.
  return Keyword + " (OUTPUT = " + Output + ", VALUE = " + std::to_string(State) + ")\n\r";
}

}  // namespace velix::anx
