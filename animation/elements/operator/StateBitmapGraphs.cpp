/*
 * Implements elements that show one of two pictures depending on whether an input reaches a
 * threshold. TThresholdGraph holds the input and the threshold, the rows and line fields the
 * subclasses build on, and drawing a bitmap fitted to a rectangle. The subclasses append their own
 * entries to CommonRows and CommonFields. The state bitmap picks one of two user bitmaps, each
 * through its own slot. The valves compute a library symbol number from FirstSymbol, Mode and the
 * state. Both Paint methods work in two stages: a failure while evaluating visibility, rectangle
 * or state draws nothing at all, while any later failure draws the missing-bitmap placeholder
 * instead.
 */
#include "animation/elements/operator/StateBitmapGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/PropertyChecks.h"
#include "animation/elements/operator/DynBitmapGraphs.h"

#include <cstdint>

namespace velix::anx {

TThresholdGraph::TThresholdGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                                 const char* w, const char* h)
    : TRectElement(window, vars, keyword, w, h), DefaultW(w), DefaultH(h) {}

std::vector<TGridRow> TThresholdGraph::CommonRows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", DefaultW, {K::IntOrExpr, &W}},
          {"h", DefaultH, {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}}};
}

std::vector<TField> TThresholdGraph::CommonFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X}, {K::IntOrExpr, &Y},        {K::IntOrExpr, &W},
          {K::IntOrExpr, &H}, {K::RealOrExpr, &OnValue}, {K::RealOrExpr, &Input}};
}

void TThresholdGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                       int elementRow, bool withDefaults) {
  std::vector<TGridRow> rows = Rows();
  // False leaves row 3 out of the output-number handling, so the next line can relabel it as the
  // input.
  InitOperatorRows(*this, elements, properties, elementRow, withDefaults, rows, false);
  properties.SetCell(0, 3, "Input");
  if (!withDefaults) return;
  properties.SetCell(1, 2, "12632256");
  // The default input text "1" matches the default of Input.
  properties.SetCell(1, 3, "1");
}

void TThresholdGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  ShowOperatorRows(*this, elements, properties, elementRow, Rows(), &Input);
}

void TThresholdGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                     int elementRow) {
  // The base rows with row 3 as the input; the line type keeps its value.
  Comment = elements.Cell(1, elementRow);
  // Each check stores into its member only on success: rows 1 and 2 go to the two colours, row 3
  // to Input, and rows 4 to 6 to CIn, CInMin and CInMax. The element's own rows follow afterwards.
  CheckIntegerProperty(properties.Cell(1, 1), elements, properties, RGBStroke, true, 1, elementRow);
  CheckIntegerProperty(properties.Cell(1, 2), elements, properties, RGBFill, true, 2, elementRow);
  CheckFloatProperty(properties.Cell(1, 3), elements, properties, Input, 3, elementRow);
  CheckFloatProperty(properties.Cell(1, 4), elements, properties, CIn, 4, elementRow);
  CheckFloatProperty(properties.Cell(1, 5), elements, properties, CInMin, 5, elementRow);
  CheckFloatProperty(properties.Cell(1, 6), elements, properties, CInMax, 6, elementRow);
  TakeFieldRows(elements, properties, elementRow, Rows());
}

bool TThresholdGraph::IsOn() const {
  // The input is evaluated first, so an input that cannot be evaluated raises before OnValue is
  // touched. The comparison is inclusive: an input of 5.0 against an OnValue of 5.0 is on.
  const long double v = CheckedSignalValue(*this, Input);
  return v != kNoSignal && v >= CheckedValue(*this, OnValue);
}

void TThresholdGraph::DrawFitted(TCanvas& canvas, const TRect& r, TBitmap& b, bool centred) {
  // The size test uses W and H rounded, not r's size, so a bitmap of exactly that size is never
  // scaled.
  const int w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  if (b.Width() == w && b.Height() == h) {
    // When centred, the spare room is split evenly. For example, r from 0 to 84 with w 80 gives dx
    // 2. The differences are formed in TCoordinate rather than int.
    const TCoordinate dx = centred ? (TCoordinate(r.Right) - r.Left - w) / 2 : TCoordinate{};
    const TCoordinate dy = centred ? (TCoordinate(r.Bottom) - r.Top - h) / 2 : TCoordinate{};
    canvas.Draw(r.Left + dx, r.Top + dy, b);
  } else {
    canvas.StretchDraw(r, b);
  }
}

// ---------------------------------------------------------------- state bitmap

TStateBMPGraph::TStateBMPGraph(TPicture& window, TVariableValues& vars)
    : TThresholdGraph(window, vars, "STATEBMP", "80", "25") {}

std::vector<TGridRow> TStateBMPGraph::Rows() {
  using K = TFieldKind;
  std::vector<TGridRow> rows = CommonRows();
  rows.push_back({"OnBMPFile or ID", "*.BMP", {K::Text, &OnBMP}});
  rows.push_back({"OffBMPFile or ID", "*.BMP", {K::Text, &OffBMP}});
  rows.push_back({"Transparent (0/1)", "0", {K::Integer, &Transparent}});
  return rows;
}

std::vector<TField> TStateBMPGraph::LineFields() {
  using K = TFieldKind;
  std::vector<TField> fields = CommonFields();
  fields.push_back({K::Text, &OnBMP});
  fields.push_back({K::Text, &OffBMP});
  fields.push_back({K::Integer, &Transparent});
  return fields;
}

void TStateBMPGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  TRect r{};
  bool on = false;
  try {
    // A hidden element returns here, after the base paint and before any bitmap work.
    if (!IsShownByInput()) return;
    r = Rect();
    on = IsOn();
  } catch (const std::exception&) {
    return;  // a value that cannot be evaluated ends the drawing
  }
  try {
    // Each state has its own slot. Lookup resolves the state's file-or-ID text and fills name. If
    // it fails, the placeholder is drawn, and on success the slot's Bitmap is drawn.
    TBitmapSlot& slot = on ? OnSlot : OffSlot;
    std::string name;
    if (!slot.Lookup(*this, on ? OnBMP : OffBMP, name)) {
      DrawMissingBitmap(canvas, r);
      return;
    }
    slot.Bitmap.Transparent = Transparent != 0;
    // The transparent colour is the pixel in column 0 of the bitmap's last row.
    slot.Bitmap.TransparentColor = slot.Bitmap.Pixel(0, slot.Bitmap.Height() - 1);
    DrawFitted(canvas, r, slot.Bitmap, true);
    // Drawn is told the name only after the bitmap has actually been drawn.
    slot.Drawn(name);
  } catch (const std::exception&) {
    DrawMissingBitmap(canvas, r);
  }
}

// The input chooses the state while the run goes: either bitmap may be drawn.
bool TStateBMPGraph::ClaimRunFiles() { return NoteOperatorRunFiles(*this, {OnBMP, OffBMP}); }

// ---------------------------------------------------------------- valves

TValveBMPGraph::TValveBMPGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                               int firstSymbol)
    : TThresholdGraph(window, vars, keyword, "120", "27"), FirstSymbol(firstSymbol) {}

std::vector<TGridRow> TValveBMPGraph::Rows() {
  std::vector<TGridRow> rows = CommonRows();
  rows.push_back({"Mode (0/1)", "0", {TFieldKind::Integer, &Mode}});
  return rows;
}

std::vector<TField> TValveBMPGraph::LineFields() {
  std::vector<TField> fields = CommonFields();
  fields.push_back({TFieldKind::Integer, &Mode});
  return fields;
}

TRect TValveBMPGraph::SymbolRect() const {
  // For example, X 10, Y 50, W 120 and H 27 give (10, 23, 130, 50), so Y is the bottom edge.
  const TCoordinate x = Coordinate(CheckedValue(*this, X)), y = Coordinate(CheckedValue(*this, Y));
  const TCoordinate w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  return PixelRect(x, y - h, x + w, y);
}

void TValveBMPGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  TRect r{};
  bool on = false;
  try {
    if (!IsShownByInput()) return;
    // The valves use SymbolRect instead of Rect(), so their rectangle rises above Y.
    r = SymbolRect();
    on = IsOn();
  } catch (const std::exception&) {
    return;  // a value that cannot be evaluated ends the drawing
  }
  try {
    // Formed in 64 bits: a Mode near the 32-bit limits names no library number at all, which
    // is a missing symbol, never a wrapped-around one.
    const int64_t id = int64_t{FirstSymbol} + 2 * int64_t{Mode} + (on ? 1 : 0);
    // For example, the 3/2 valve with Mode 1 in the on state gives 657 + 2 + 1 = 660.
    const bool numbered = id >= INT32_MIN && id <= INT32_MAX;
    TBitmap symbol;
    // A symbol missing from the library shows the placeholder of the other bitmap elements.
    if (!numbered || Window->Libraries == nullptr ||
        !Window->Libraries->LoadBitmap(0, static_cast<int>(id), symbol) ||
        symbol.Width() <= 0 || symbol.Height() <= 0) {
      DrawMissingBitmap(canvas, r);
      return;
    }
    // Valve symbols are always transparent, whereas the state bitmap follows its Transparent
    // property.
    symbol.Transparent = true;
    symbol.TransparentColor = symbol.Pixel(0, symbol.Height() - 1);
    // The symbol is not centred: at matching size it sits at r's top-left corner.
    DrawFitted(canvas, r, symbol, false);
  } catch (const std::exception&) {
    DrawMissingBitmap(canvas, r);
  }
}

T32ValveGraph::T32ValveGraph(TPicture& window, TVariableValues& vars)
    : TValveBMPGraph(window, vars, "3/2-VALVE", 657) {}

// With modes 0 and 1, the 3/2 valve's ids run from 657 to 660, and this valve's start at 661.
T52ValveGraph::T52ValveGraph(TPicture& window, TVariableValues& vars)
    : TValveBMPGraph(window, vars, "5/2-VALVE", 661) {}

}  // namespace velix::anx
