/*
 * Places a triangle by three coordinate texts, each evaluated and rounded in Points, which
 * drawing, the selection frame and the bounds all share. GetBounds stores LastBounds, and
 * SetBounds moves all three points by their distance from those stored bounds, so it relies on an
 * earlier GetBounds. The polyline element reuses the same fields, rows and bounds and only paints
 * differently.
 */
#include "animation/elements/display/TriangleGraph.h"

#include "animation/Picture.h"

namespace velix::anx {

TTriangleGraph::TTriangleGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "TRIANG";
}

std::array<TTextRow, 7> TTriangleGraph::Rows() {
  return {{{"x1", &X1, "30"},
           {"y1", &Y1, "30"},
           {"x2", &X2, "40"},
           {"y2", &Y2, "30"},
           {"x3", &X3, "35"},
           {"y3", &Y3, "40"},
           {"FillPattern (0=none)", &FillPattern, "0", 308}}};
}

void TTriangleGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                      int elementRow, bool withDefaults) {
  InitTextRows(*this, elements, properties, elementRow, withDefaults, 14, Rows());
}

void TTriangleGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  ShowTextRows(*this, elements, properties, elementRow, Rows());
}

void TTriangleGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow) {
  TakeTextRows(*this, elements, properties, elementRow, Rows());
}

void TTriangleGraph::WriteLine(std::string& line) { WriteTextRows(*this, line, Rows()); }
void TTriangleGraph::ReadLine(std::string& line) { ReadTextRows(*this, line, Rows()); }

std::array<TPoint, 3> TTriangleGraph::Points() const {
  return {TPoint{NInt(CheckedValue(*this, X1)), NInt(CheckedValue(*this, Y1))},
          TPoint{NInt(CheckedValue(*this, X2)), NInt(CheckedValue(*this, Y2))},
          TPoint{NInt(CheckedValue(*this, X3)), NInt(CheckedValue(*this, Y3))}};
}

void TTriangleGraph::DrawSelection(TCanvas& canvas) {
  try {
    // If any point cannot be evaluated, SelRect keeps its old value and no frame is drawn.
    SelRect = PointBox(Points(), 100000);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TTriangleGraph::GetBounds() {
  try {
    LastBounds = PointBox(Points(), 100000);
  } catch (const std::exception&) {
    // (-1, -1, 0, 0) marks bounds that cannot be computed.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TTriangleGraph::PositionIsConstant() {
  // One expression among the six texts makes the position non-constant.
  for (const std::string* t : {&X1, &Y1, &X2, &Y2, &X3, &Y3})
    if (!IsPlainInteger(*t)) return false;
  return true;
}

void TTriangleGraph::SetBounds(const TRect& r) {
  // The shift is taken in 64 bits so the difference of two 32-bit edges cannot overflow; e.g.
  // LastBounds.Left 30 and r.Left 45 add 15 to each x text.
  for (std::string* t : {&X1, &X2, &X3}) ShiftIntegerText(*t, int64_t{r.Left} - LastBounds.Left);
  for (std::string* t : {&Y1, &Y2, &Y3}) ShiftIntegerText(*t, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TTriangleGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // Any evaluation failure leaves the triangle undrawn instead of ending the paint.
  try {
    if (!IsShownByInput()) return;
    const std::array<TPoint, 3> p = Points();
    canvas.Polygon(p);
    // The pattern text is evaluated here too, and the lambda hands the same three points again for
    // the overlay.
    DrawHatchOverlay(canvas, NInt(CheckedValue(*this, FillPattern)), p[0], [&] { canvas.Polygon(p); });
  } catch (const std::exception&) {
  }
}

TPolyLineGraph::TPolyLineGraph(TPicture& window, TVariableValues& vars)
    : TTriangleGraph(window, vars) {
  Keyword = "POLYLINE";
}

void TPolyLineGraph::Paint(TCanvas& canvas) {
  try {
    // Unlike the triangle, the base painting runs only when the element is shown; the path through
    // the three points stays open and has no hatch.
    if (!IsShownByInput()) return;
    TGraph::Paint(canvas);
    const std::array<TPoint, 3> p = Points();
    canvas.Polyline(p);
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
