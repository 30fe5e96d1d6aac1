/*
 * Implements the parallelogram element. Its seven text fields are described once in Rows, a table
 * that the shared helpers use for the property grid, showing, taking, writing and reading. Corners
 * evaluates every field and builds the four corners by turning side W by Alpha and side H by Alpha
 * + Beta. Selection, bounds and painting all go through Corners. SetBounds moves X and Y by the
 * offset of the dragged rectangle from LastBounds.
 */
#include "animation/elements/display/ParallGraph.h"

#include "animation/Picture.h"

#include <cmath>

namespace velix::anx {

TParallGraph::TParallGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "PARALL";
}

std::array<TTextRow, 7> TParallGraph::Rows() {
  // The order of this table sets the order of the grid rows and of the saved fields.
  return {{{"x", &X, "40"},
           {"y", &Y, "60"},
           {"w", &W, "50"},
           {"h", &H, "30"},
           {"Alpha", &Alpha, "0"},
           {"Beta", &Beta, "Pi/2"},
           {"FillPattern (0=none)", &FillPattern, "0", 308}}};
}

void TParallGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                    int elementRow, bool withDefaults) {
  InitTextRows(*this, elements, properties, elementRow, withDefaults, 14, Rows());
}

void TParallGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  ShowTextRows(*this, elements, properties, elementRow, Rows());
}

void TParallGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow) {
  TakeTextRows(*this, elements, properties, elementRow, Rows());
}

void TParallGraph::WriteLine(std::string& line) { WriteTextRows(*this, line, Rows()); }
void TParallGraph::ReadLine(std::string& line) { ReadTextRows(*this, line, Rows()); }

std::array<TPoint, 4> TParallGraph::Corners() const {
  const int x = Coordinate(CheckedValue(*this, X)), y = Coordinate(CheckedValue(*this, Y));
  const long double w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  const long double a = CheckedValue(*this, Alpha), b = CheckedValue(*this, Beta);
  // Screen y grows downwards, so the counter-clockwise sense subtracts the sines.
  const TPoint p0{x, y};
  // For x 40, y 60, w 50, h 30, Alpha 0 and Beta Pi/2, p1 is (90,60); cos and sin of Pi/2 give dx
  // 0 and dy 30, so the other corners are (90,30) and (40,30), a box above the first side.
  const TCosSin ta = CosSin(a), tab = CosSin(a + b);
  const TPoint p1{AddCoordinates(p0.X, NInt(ta.Cos * w)), SubtractCoordinates(p0.Y, NInt(ta.Sin * w))};
  const int dx = NInt(tab.Cos * h), dy = NInt(tab.Sin * h);
  return {p0, p1, TPoint{AddCoordinates(p1.X, dx), SubtractCoordinates(p1.Y, dy)},
          TPoint{AddCoordinates(p0.X, dx), SubtractCoordinates(p0.Y, dy)}};
}

void TParallGraph::DrawSelection(TCanvas& canvas) {
  try {
    // If the corners cannot be computed, SelRect keeps its previous box and no frame is drawn.
    SelRect = PointBox(Corners(), 10000);
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TParallGraph::GetBounds() {
  try {
    LastBounds = PointBox(Corners(), 10000);
  } catch (const std::exception&) {
    // Fields that cannot be evaluated give the fixed box {-1,-1,0,0} instead of an exception.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TParallGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TParallGraph::SetBounds(const TRect& r) {
  // The difference is taken in 64 bits because two int edges can differ by more than an int holds;
  // only Left and Top are used, since a drag moves the shape without resizing it.
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TParallGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    const std::array<TPoint, 4> p = Corners();
    canvas.Polygon(p);
    // The pattern number is rounded from its expression; the callback lets the helper draw the
    // same polygon again.
    DrawHatchOverlay(canvas, NInt(CheckedValue(*this, FillPattern)), p[0], [&] { canvas.Polygon(p); });
  } catch (const std::exception&) {
    // an expression that cannot be evaluated ends the drawing
  }
}

}  // namespace velix::anx
