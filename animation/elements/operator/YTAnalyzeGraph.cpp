/*
 * Implements the y(t) analysis push button, which during a run opens the analysis dialog for the
 * nearest y(t) plot before it in the picture. Its settings pass through the property grid by
 * Rows() and through the saved line by LineFields(), and its place comes from the expression texts
 * X, Y, W and H by way of the shared operator helpers. A mouse press toggles Pressed and calls
 * WriteOutput. Outside design mode, WriteOutput clears Pressed and asks the operator services for
 * the dialog. A process-wide link pointer, null until SetAnalysisPlotLink sets it, swaps a found
 * plot for its group master.
 */
#include "animation/elements/operator/YTAnalyzeGraph.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/AnalysisPlotLink.h"
#include "animation/elements/operator/OperatorServices.h"

namespace velix::anx {

namespace {
// A function-local static holds one pointer for the whole process; while it is null, FindPlot
// returns the found plot itself.
TAnalysisPlotLink*& Link() {
  static TAnalysisPlotLink* link = nullptr;
  return link;
}
}  // namespace

TAnalysisPlotLink* AnalysisPlotLink() { return Link(); }
void SetAnalysisPlotLink(TAnalysisPlotLink* link) { Link() = link; }

TYTAnalyzeGraph::TYTAnalyzeGraph(TPicture& window, TVariableValues& vars)
    : TControlGraph(window, vars) {
  Keyword = "YTANALYZE";
  RGBFill = kButtonFaceText;
  // Pressed is still false here, so this call can at most repaint, and only when the window's
  // RepaintOnOutput is set.
  WriteOutput(0);
}

std::vector<TGridRow> TYTAnalyzeGraph::Rows() {
  using K = TFieldKind;
  // Each row gives the grid label, its default text and the field it edits. The grid order here
  // differs from the saved-line order in LineFields, which also carries Pressed, so changing one
  // order does not change the other.
  return {{"x", "40", {K::IntOrExpr, &X}},           {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "80", {K::IntOrExpr, &W}},           {"h", "25", {K::IntOrExpr, &H}},
          {"Caption", "Caption", {K::Text, &Caption}}, {"FontSize", "8", {K::Integer, &FontSize}},
          {"BMPFile or Id", "*.BMP", {K::Text, &BMP}},
          {"BMPPosition (0/1)", "0", {K::Integer, &BMPPosition}},
          {"SaveButton (0/1)", "1", {K::Integer, &SaveButton}},
          {"PrintButton (0/1)", "1", {K::Integer, &PrintButton}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TYTAnalyzeGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Caption},         {K::IntOrExpr, &X},       {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},          {K::IntOrExpr, &H},       {K::Flag, &Pressed},
          {K::Text, &BMP},             {K::Integer, &BMPPosition}, {K::Integer, &FontSize},
          {K::Integer, &SaveButton},   {K::Integer, &PrintButton}, {K::Integer, &SimEnabled, 389}};
}

void TYTAnalyzeGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow, bool withDefaults) {
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, Rows(), false);
  // The shared defaults are written first; the cell at column 1, row 2 is then overwritten with
  // this element's own default number.
  if (withDefaults) properties.SetCell(1, 2, "12632256");
}

void TYTAnalyzeGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), nullptr);
}

void TYTAnalyzeGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  TakeOperatorRows(*this, elements, properties, elementRow, Rows(), nullptr);
}

// Writing and reading use the same LineFields list, so both sides always agree on the field order
// of the saved line.
void TYTAnalyzeGraph::WriteLine(std::string& line) { WriteOperatorLine(*this, line, LineFields()); }
void TYTAnalyzeGraph::ReadLine(std::string& line) { ReadOperatorLine(*this, line, LineFields()); }

TRect TYTAnalyzeGraph::GetBounds() { return OperatorBounds(*this, X, Y, W, H); }
bool TYTAnalyzeGraph::PositionIsConstant() { return OperatorPositionIsConstant(X, Y); }

// MoveOperator rewrites X and Y from the rectangle; the face is painted rather than being a child
// control, so the window must repaint to show the new place.
void TYTAnalyzeGraph::SetBounds(const TRect& r) {
  MoveOperator(*this, X, Y, r);
  Window->Repaint();
}

void TYTAnalyzeGraph::DrawSelection(TCanvas& canvas) {
  // The selection frame is taken from the current evaluated bounds, so it follows expressions that
  // change during a run.
  SelRect = GetBounds();
  DrawSelectionFrame(canvas);
}

// Any value that fails to evaluate, whether the rectangle or a colour, throws; the catch below
// ends the face drawing at that point, after the base element has already painted.
void TYTAnalyzeGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    TButtonFace face;
    face.R = OperatorRect(*this, X, Y, W, H);
    face.Pressed = Pressed;
    face.ShiftContents = false;
    // A caption that contains '#' shows only the part SecondCaption picks, while WholeCaption
    // still passes the full text on to the face painter.
    face.Caption = Caption.find('#') == std::string::npos ? Caption : SecondCaption(Caption);
    face.WholeCaption = Caption;
    face.BMPPosition = BMPPosition;
    face.FontSize = FontSize;
    face.Fill = ElementColor(NInt(CheckedValue(*this, RGBFill)));
    face.Stroke = ElementColor(NInt(CheckedValue(*this, RGBStroke)));
    face.Disabled = IsDisabledInRun(*this, SimEnabled);
    PaintButtonFace(canvas, face, *this, Slot, BMP);
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

// Walks backwards from this element's index, so the first YTPLOT met is the nearest one before it.
// For example, with [plot A, plot B, this button] the result is B, or B's group master when the
// link gives one. It returns null when no YTPLOT comes earlier.
TGraph* TYTAnalyzeGraph::FindPlot() const {
  const int self = Window->IndexOf(*this);
  for (int k = self - 1; k >= 0; --k) {
    TGraph& e = *Window->Elements[static_cast<std::size_t>(k)];
    if (e.Keyword != "YTPLOT") continue;
    TGraph* master = Link() != nullptr ? Link()->GroupMaster(e) : nullptr;
    return master != nullptr ? master : &e;
  }
  return nullptr;
}

// The code argument is ignored. Pressed is cleared before the modal dialog runs, so a MouseUp
// arriving afterwards finds it false and does not call WriteOutput again.
void TYTAnalyzeGraph::WriteOutput(int32_t) {
  if (Pressed && !Window->DesignMode) {
    Window->Repaint();
    Pressed = false;
    TGraph* plot = FindPlot();
    if (plot != nullptr && OperatorServices() != nullptr)
      OperatorServices()->ShowAnalysis(*Window, *plot, PrintButton > 0, SaveButton > 0);
  }
  if (Window->RepaintOnOutput) Window->Repaint();
}

// A rectangle that cannot be evaluated, or a press outside it, is ignored after the base handler
// has run.
void TYTAnalyzeGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  TRect r{};
  try {
    r = OperatorRect(*this, X, Y, W, H);
  } catch (const std::exception&) {
    return;
  }
  if (!r.Contains(x, y)) return;
  if (!IsDisabledInRun(*this, SimEnabled)) {
    // In a run the toggle opens the dialog at once through WriteOutput. In design mode Pressed
    // stays set until MouseUp clears it.
    Pressed = !Pressed;
    WriteOutput(0);
  } else if (OperatorServices() != nullptr) {
    OperatorServices()->Beep();
  }
}

void TYTAnalyzeGraph::MouseUp() {
  TGraph::MouseUp();
  if (!Pressed) return;
  Pressed = false;
  WriteOutput(0);
}

// When the run disables the button, WriteOutput is called so the window may repaint the face in
// its disabled look; EndSimulation does the same at the run's end.
void TYTAnalyzeGraph::InitSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

void TYTAnalyzeGraph::EndSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

// A button the run disables is still drawn, its bitmap with it.
bool TYTAnalyzeGraph::ClaimRunFiles() { return NoteOperatorRunFiles(*this, {BMP}); }

}  // namespace velix::anx
