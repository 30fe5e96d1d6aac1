/*
 * Draws and edits HPIPE and VPIPE, whose content is either a plain colour that switches for
 * non-positive values or a pattern brush moving along the pipe. PipeLayout turns the rounded box
 * and the two end codes into the content rectangle, two walls and optional end lines.
 * PipeFlowValue applies Input's special codes before Paint uses the value's sign to step Phase,
 * which offsets the pattern's brush origin along the pipe. Fields, the property rows 7 to 17 and
 * ReadLine share one field order. GetBounds must run before SetBounds, which shifts x and y from
 * LastBounds.
 */
#include "animation/elements/process/Pipes.h"

#include "animation/ElementFactory.h"
#include "animation/Expressions.h"
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"

#include <cstdlib>

namespace velix::anx {

namespace {
// End codes 2, 4 and 5 shorten the first side's wall, and 3, 4 and 5 shorten the second side's
// wall. Codes 1 to 4 draw an end line. Code 5 cuts both walls and leaves the end open, while 0 or
// any other code keeps both walls full and open.
bool CutsFirst(int32_t code) { return code == 2 || code == 4 || code == 5; }
bool CutsSecond(int32_t code) { return code == 3 || code == 4 || code == 5; }
bool HasEndLine(int32_t code) { return code >= 1 && code <= 4; }
// FillPattern 0 to 4 selects a moving pattern; any other value selects a plain colour.
bool IsPattern(int32_t p) { return p >= 0 && p <= 4; }
}  // namespace

TPipeLayout PipeLayout(bool vertical, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, int32_t firstEnd,
                       int32_t secondEnd) {
  TPipeLayout l;
  if (!vertical) {
    // first end = left, second end = right; first side = bottom wall, second side = top wall
    l.Content = {X, Y + 1, X + W + 1, Y - H};
    // Example with X 40, W 100, H 7 and left end code 2: the bottom wall starts at 48 and the top
    // wall at 40.
    const TCoordinate xa = X + (CutsFirst(firstEnd) ? H + 1 : TCoordinate{}), xc = X + (CutsSecond(firstEnd) ? H + 1 : TCoordinate{});
    const TCoordinate xb = X + W - (CutsFirst(secondEnd) ? H : TCoordinate{}), xd = X + W - (CutsSecond(secondEnd) ? H : TCoordinate{});
    // The bottom wall lies at Y, and the top wall lies one pixel above the content at Y - H - 1.
    l.Lines = {{TPoint{xa, Y}, TPoint{xb, Y}}, {TPoint{xc, Y - H - 1}, TPoint{xd, Y - H - 1}}};
    if (HasEndLine(firstEnd)) l.Lines.push_back({TPoint{X, Y}, TPoint{X, Y - H - 2}});
    if (HasEndLine(secondEnd)) l.Lines.push_back({TPoint{X + W, Y}, TPoint{X + W, Y - H - 2}});
    return l;
  }
  // first end = top, second end = bottom; first side = left wall, second side = right wall
  l.Content = {X + 1, Y + 1, X + W + 2, Y - H + 1};
  // Example with Y 150, W 7 and bottom end code 4: both walls end at 142 instead of 149.
  const TCoordinate ya = Y - 1 - (CutsFirst(secondEnd) ? W : TCoordinate{}), yc = Y - 1 - (CutsSecond(secondEnd) ? W : TCoordinate{});
  const TCoordinate yb = Y - H + (CutsFirst(firstEnd) ? W : TCoordinate{}), yd = Y - H + (CutsSecond(firstEnd) ? W : TCoordinate{});
  l.Lines = {{TPoint{X, ya}, TPoint{X, yb}}, {TPoint{X + W + 1, yc}, TPoint{X + W + 1, yd}}};
  if (HasEndLine(secondEnd)) l.Lines.push_back({TPoint{X, Y}, TPoint{X + W + 2, Y}});
  if (HasEndLine(firstEnd)) l.Lines.push_back({TPoint{X, Y - H}, TPoint{X + W + 2, Y - H}});
  return l;
}

// Codes -2 and -4 draw a random value from the generator minus 0.5. Codes -3 and 0 stop the flow,
// code -1 flows forward at 1, and any other code keeps v. A non-zero direction then negates the
// result; for example, code -1 with direction 1 gives -1.
long double PipeFlowValue(long double v, int32_t code, int32_t direction) {
  switch (code) {
    case -4:
    case -2: v = AnxRandom().NextUniform() - 0.5L; break;
    case -3:
    case 0: v = 0; break;
    case -1: v = 1; break;
    default: break;
  }
  return direction != 0 ? -v : v;
}

// Horizontal and vertical defaults swap w and h. The step timer starts when the element is
// created.
TPipeGraph::TPipeGraph(TPicture& window, TVariableValues& vars, bool vertical)
    : TGraph(window, vars),
      Vertical(vertical),
      x("40"),
      y(vertical ? "150" : "60"),
      w(vertical ? "7" : "100"),
      h(vertical ? "100" : "7"),
      LastStepTime(AnimationTickCount()),
      Patterns(vertical) {
  Keyword = vertical ? "VPIPE" : "HPIPE";
  RGBFill = "16760445";
}

// The order must match ReadLine and the property rows 7 to 17.
std::vector<std::string> TPipeGraph::Fields() {
  return {x, y, w, h, Input, std::to_string(Direction), std::to_string(FillPattern),
          std::to_string(FirstEnd), std::to_string(SecondEnd), Delay, RGBFillMinus};
}

void TPipeGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // Kept as pictures know them: the designer proposes Delay 30 and a white "RGBFill-" while a
  // new element holds 50 and the light blue of its fill.
  InitExtraRows(pr,
                {{"x", "40"}, {"y", Vertical ? "150" : "60"}, {"w", Vertical ? "7" : "100"},
                 {"h", Vertical ? "100" : "7"}, {"Input", "1"}, {"Direction (0/1)", "0"},
                 {"FillPattern", "0"}, {Vertical ? "TopEnd" : "LeftEnd", "0"},
                 {Vertical ? "BottomEnd" : "RightEnd", "0"}, {"Delay", "30"},
                 {"RGBFill-", "16777215"}},
                withDefaults);
}

void TPipeGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

// Rows follow the order of Fields. RGBFill- is taken without a check.
void TPipeGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, Input);
  Direction = TakeIntegerRow(el, pr, 12, row);
  FillPattern = TakeIntegerRow(el, pr, 13, row);
  FirstEnd = TakeIntegerRow(el, pr, 14, row);
  SecondEnd = TakeIntegerRow(el, pr, 15, row);
  TakeExpressionRow(*this, el, pr, 16, row, Delay);
  RGBFillMinus = pr.Cell(1, 17);
}

void TPipeGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void TPipeGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  Input = NextTabField(line);
  Direction = ReadIntField(line);
  FillPattern = ReadIntField(line);
  FirstEnd = ReadIntField(line);
  SecondEnd = ReadIntField(line);
  Delay = NextTabField(line);
  // Pictures of format 349 or older have no RGBFill- field. Copying RGBFill keeps their plain
  // pipes in one colour for any value.
  RGBFillMinus = PictureFormatNumber() > 349 ? NextTabField(line) : RGBFill;
}

void TPipeGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  long double v = SignalOrExpressionValue(Input);
  int32_t code = 0;
  // Input that is not a plain integer gets code 99999, which PipeFlowValue leaves untouched. Input
  // "-1" gives code -1.
  if (!TryParseInt32(Input, code)) code = 99999;
  const bool pattern = IsPattern(FillPattern);
  if (pattern) v = PipeFlowValue(v, code, Direction);
  try {
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w)), H = Coordinate(Value(h));
    const TColor stroke = static_cast<TColor>(NInt(Value(RGBStroke)));
    TColor fill = static_cast<TColor>(NInt(Value(RGBFill)));
    canvas.Brush.Style = bsSolid;
    if (pattern) {
      canvas.Brush.Color = fill;
      canvas.Brush.Bitmap = Patterns.Brush(FillPattern, stroke, fill);
      // Codes -3 and -4 jitter the pattern across the pipe at every paint.
      const bool jitter = code == -3 || code == -4;
      // Without jitter, the offset across the pipe is derived from the pipe's position, taken
      // modulo 8.
      const int across = jitter ? AnxRandom().Next(8) : Vertical ? X % 8 : Y % 8;
      // Phase shifts the pattern along the pipe's axis: x for a horizontal pipe, y for a vertical
      // one.
      canvas.BrushOrigin = Vertical ? TPoint{across, Phase} : TPoint{Phase, across};
    } else {
      // Zero counts as negative here, so a value of 0 already shows RGBFill-.
      if (v <= 0) fill = static_cast<TColor>(NInt(Value(RGBFillMinus)));
      canvas.Brush.Color = fill;
    }
    const TPipeLayout l = PipeLayout(Vertical, X, Y, W, H, FirstEnd, SecondEnd);
    canvas.Pen.Style = psClear;
    canvas.Rectangle(l.Content);
    // The brush keeps no pattern after the content is drawn, so the walls and later drawing on the
    // shared canvas are not patterned.
    canvas.Brush.Bitmap.reset();
    // LType 0 draws no walls or end lines.
    if (LType != 0) {
      canvas.Pen.Style = psSolid;
      canvas.Pen.Color = stroke;
      canvas.Pen.Width = std::abs(static_cast<int>(LType));
      for (const auto& line : l.Lines) {
        canvas.MoveTo(line[0].X, line[0].Y);
        canvas.LineTo(line[1].X, line[1].Y);
      }
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
  // Stepping sits outside the drawing's try block, so a pipe whose geometry fails still advances.
  // A positive value moves the pattern forward, a negative one back, and zero holds it.
  try {
    if (AnimationStepDue(*Window, RoundedDelay(Value(Delay)), LastStepTime)) {
      if (v < 0) --Phase;
      else if (v > 0) ++Phase;
    }
  } catch (const std::exception&) {
    // a Delay that is not a number never steps
  }
  // Phase wraps within 0 to 7, the same range as the offset across the pipe.
  if (Phase > 7) Phase = 0;
  if (Phase < 0) Phase = 7;
}

void TPipeGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y);
    // The corners stay unordered (Top is y, Bottom is y - h). An expression that fails to evaluate
    // skips the frame.
    SelRect = {NInt(X), NInt(Y), NInt(X + Value(w)), NInt(Y - Value(h))};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TPipeGraph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y);
    LastBounds = {NInt(X), NInt(Y - Value(h)), NInt(X + Value(w)), NInt(Y)};
  } catch (const std::exception&) {
    // A failed evaluation leaves a 1-pixel box at (-1, -1) that SetBounds then measures from.
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TPipeGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TPipeGraph::SetBounds(const TRect& b) {
  // Moves x and y by how far the top-left corner moved from LastBounds. The 64-bit difference
  // cannot overflow.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterPipeElements() {
  RegisterElementClass("HPIPE", &MakeElement<THPipeGraph>);
  RegisterElementClass("VPIPE", &MakeElement<TVPipeGraph>);
}

}  // namespace velix::anx
