/*
 * Rectangle elements. X, Y, W and H place the left and bottom edge, the width and the height, and
 * FillPattern selects a hatch. These texts pass through the shared text-row helpers to and from
 * the property grid and the picture line, and they are evaluated again on every geometry call.
 * ShapeRect gives the outline that is drawn, and SelectionRect gives the selection frame and the
 * bounds. GetBounds stores LastBounds, which SetBounds needs to turn a dragged rectangle into
 * shifts of X and Y, so GetBounds must come first. Each Paint variant draws through PaintShape,
 * and a value that cannot be evaluated raises, which ends the drawing.
 */
#include "animation/elements/display/RectGraph.h"

#include "animation/Picture.h"

namespace velix::anx {

TRectGraph::TRectGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "RECT";
}

// Built afresh on each call with pointers into this element. The order sets both the grid rows 7
// to 11 and the order of the line fields. FillPattern is read from a line only when the format
// number is above 308; otherwise it keeps "0".
std::array<TTextRow, 5> TRectGraph::Rows() {
  return {{{"x", &X, "40"},
           {"y", &Y, "60"},
           {"w", &W, "50"},
           {"h", &H, "30"},
           {"FillPattern (0=none)", &FillPattern, "0", 308}}};
}

void TRectGraph::InitPropertyGrid(TStringGrid& elements, TStringGrid& properties,
                                  int elementRow, bool withDefaults) {
  // Twelve rows: the seven base rows and the five text rows 7 to 11.
  InitTextRows(*this, elements, properties, elementRow, withDefaults, 12, Rows());
}

void TRectGraph::ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  ShowTextRows(*this, elements, properties, elementRow, Rows());
}

void TRectGraph::TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) {
  TakeTextRows(*this, elements, properties, elementRow, Rows());
}

void TRectGraph::WriteLine(std::string& line) { WriteTextRows(*this, line, Rows()); }
void TRectGraph::ReadLine(std::string& line) { ReadTextRows(*this, line, Rows()); }

TRect TRectGraph::ShapeRect() const {
  // Each value is rounded on its own before the sums. With the defaults 40, 60, 50 and 30 the
  // result is {40, 30, 90, 60}: the top is y - h.
  const int x = Coordinate(CheckedValue(*this, X)), y = Coordinate(CheckedValue(*this, Y));
  const int w = Coordinate(CheckedValue(*this, W)), h = Coordinate(CheckedValue(*this, H));
  return {x, SubtractCoordinates(y, h), AddCoordinates(x, w), y};
}

TRect TRectGraph::SelectionRect() const {
  const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y);
  // Here the sums are formed in reals and rounded afterwards. So x = 10.4 and w = 10.4 give right
  // = nint(20.8) = 21, where ShapeRect gives 10 + 10 = 20.
  return {NInt(x), NInt(y - CheckedValue(*this, H)), NInt(x + CheckedValue(*this, W)), NInt(y)};
}

void TRectGraph::DrawSelection(TCanvas& canvas) {
  try {
    SelRect = SelectionRect();
  } catch (const std::exception&) {
    // A bad value draws no frame, and SelRect keeps its previous rectangle.
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TRectGraph::GetBounds() {
  try {
    LastBounds = SelectionRect();
  } catch (const std::exception&) {
    // {-1, -1, 0, 0} marks the bounds as empty.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

// Dragging is offered only when both X and Y are plain integers, because only those can be shifted
// as text.
bool TRectGraph::PositionIsConstant() { return IsPlainInteger(X) && IsPlainInteger(Y); }

void TRectGraph::SetBounds(const TRect& r) {
  // The differences are formed in 64 bits. If LastBounds.Left is 40 and r.Left is 55, X grows by
  // 15. Y, the bottom edge, moves by the change of the top, which is the same change since the
  // size stays.
  ShiftIntegerText(X, int64_t{r.Left} - LastBounds.Left);
  ShiftIntegerText(Y, int64_t{r.Top} - LastBounds.Top);
  Window->Repaint();
}

void TRectGraph::PaintShape(TCanvas& canvas, const std::function<void(const TRect&)>& draw) {
  const TRect r = ShapeRect();
  draw(r);
  // The same outline is drawn a second time with the hatch, whose tiles start at the bottom-left
  // corner.
  DrawHatchOverlay(canvas, NInt(CheckedValue(*this, FillPattern)), {r.Left, r.Bottom}, [&] { draw(r); });
}

namespace {
void DrawRectangle(TCanvas& c, const TRect& r) { c.Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
}  // namespace

void TRectGraph::Paint(TCanvas& canvas) {
  // The base paint runs before the visibility test here; the variants below test first.
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    PaintShape(canvas, [&](const TRect& r) { DrawRectangle(canvas, r); });
  } catch (const std::exception&) {
    // an expression that cannot be evaluated ends the drawing
  }
}

TRoundRectGraph::TRoundRectGraph(TPicture& window, TVariableValues& vars)
    : TRectGraph(window, vars) {
  Keyword = "RRECT";
}

void TRoundRectGraph::Paint(TCanvas& canvas) {
  try {
    if (!IsShownByInput()) return;
    TGraph::Paint(canvas);
    PaintShape(canvas, [&](const TRect& r) {
      // The last two arguments set the width and height of the corner ellipses.
      canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, 20, 20);
    });
  } catch (const std::exception&) {
  }
}

TEllipseGraph::TEllipseGraph(TPicture& window, TVariableValues& vars) : TRectGraph(window, vars) {
  Keyword = "ELLIPSE";
}

void TEllipseGraph::Paint(TCanvas& canvas) {
  try {
    if (!IsShownByInput()) return;
    TGraph::Paint(canvas);
    PaintShape(canvas,
               [&](const TRect& r) { canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom); });
  } catch (const std::exception&) {
  }
}

TShadowRectGraph::TShadowRectGraph(TPicture& window, TVariableValues& vars)
    : TRectGraph(window, vars) {
  Keyword = "SHADRECT";
}

void TShadowRectGraph::Paint(TCanvas& canvas) {
  try {
    // A hidden element returns before any drawing. TRectGraph::Paint tests visibility again.
    if (!IsShownByInput()) return;
  } catch (const std::exception&) {
    return;
  }
  TRectGraph::Paint(canvas);
  try {
    // A light bottom-right and a dark top-left inner edge make the face look sunken.
    ShapeRect();  // a shape that cannot be drawn gets no edge either
    const long double x = CheckedValue(*this, X), y = CheckedValue(*this, Y), w = CheckedValue(*this, W), h = CheckedValue(*this, H);
    const TCoordinate left = NInt(x), right = NInt(x + w);
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 2;
    // The light edge takes its colour from the element's RGBFill value compared with a fixed
    // number.
    canvas.Pen.Color = NInt(CheckedValue(*this, RGBFill)) == 12632256 ? clWhite : clSilver;
    // Light edge 2 pixels inside the bottom and right sides, then the dark edge inside the top and
    // left sides.
    canvas.MoveTo(left + 2, NInt(y - 2));
    canvas.LineTo(right - 2, NInt(y - 2));
    canvas.LineTo(right - 2, NInt(y - h + 2));
    canvas.Pen.Color = 8421504;
    canvas.MoveTo(right - 2, TCoordinate(NInt(y - h)) + 2);
    canvas.LineTo(left + 2, TCoordinate(NInt(y - h)) + 2);
    canvas.LineTo(left + 2, TCoordinate(NInt(y)) - 2);
  } catch (const std::exception&) {
  }
}

}  // namespace velix::anx
