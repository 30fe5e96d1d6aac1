/*
 * Geometry and painting of the two round drives, PUMP and MOTOR, which share TDriveGraph's square
 * of side w whose lower-left corner is (x, y). PumpTriangle and RotorDiameter compute pixel
 * points, so Paint only evaluates expressions, picks a colour and draws. The pump's colour
 * compares its value with OnValue; the motor's depends on whether its value is non-zero, and with
 * Animated 1 each Paint may advance Phase after drawing, so the rotor turns as the picture
 * repaints, at most once per Delay. GetBounds stores the LastBounds from which SetBounds moves x
 * and y.
 */
#include "animation/elements/process/Drives.h"

#include "animation/ElementFactory.h"
#include "animation/ModuleStart.h"
#include "animation/Picture.h"
#include "animation/PropertyChecks.h"
#include "foundation/FloatText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {
constexpr long double kPi = std::numbers::pi_v<long double>;
}  // namespace

bool PumpTriangle(TCoordinate X, TCoordinate Y, TCoordinate W, int32_t orientation, std::array<TPoint, 3>& p) {
  // k is half the side of the equilateral triangle inscribed in the circle, r * sqrt(3) / 2 with r
  // = W / 2, and its chord lies a quarter of W from the edge opposite the tip; for W = 50, k =
  // NInt(21.65) = 22 and the chord is at X + 12.
  const TCoordinate cx = X + W / 2, cy = Y - W / 2;
  const TCoordinate k = NInt(std::sqrt(3.0L) * 0.25L * W);
  // The tip points right for 0, down for 1 (Y is the lower edge), left for 2 and up for 3.
  switch (orientation) {
    case 0: p = {TPoint{X + W / 4, cy + k - 1}, {X + W - 1, cy}, {X + W / 4, cy - k - 1}}; break;
    case 1: p = {TPoint{cx - k, Y - (3 * W) / 4}, {cx, Y - 1}, {cx + k, Y - (3 * W) / 4}}; break;
    case 2:
      p = {TPoint{X + (3 * W) / 4, cy + k - 1}, {X, cy}, {X + (3 * W) / 4, cy - k - 1}};
      break;
    case 3: p = {TPoint{cx - k, Y - W / 4 - 1}, {cx, Y - W + 1}, {cx + k, Y - W / 4 - 1}}; break;
    default: return false;
  }
  return true;
}

std::array<TPoint, 2> RotorDiameter(TCoordinate X, TCoordinate Y, TCoordinate W, long double a) {
  const TCoordinate cx = X + W / 2, cy = Y - W / 2, r = W / 2;
  const TCosSin t = CosSin(a);
  // The ends are the centre plus and minus (r sin a, -r cos a): a = 0 gives a vertical line from
  // the top to the bottom of the circle, and a = pi / 2 a horizontal one.
  const TCoordinate sx = NInt(r * t.Sin), cy2 = NInt(r * t.Cos);
  return {TPoint{cx + sx, cy - cy2}, TPoint{cx - sx, cy + cy2}};
}

// ---- both drives ------------------------------------------------------------------------

void TDriveGraph::DrawSelection(TCanvas& canvas) {
  try {
    const long double X = Value(x), Y = Value(y), W = Value(w);
    SelRect = {NInt(X), NInt(Y), NInt(X + W), NInt(Y - W)};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect TDriveGraph::GetBounds() {
  try {
    const long double X = Value(x), Y = Value(y), W = Value(w);
    LastBounds = {NInt(X), NInt(Y - W), NInt(X + W), NInt(Y)};
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool TDriveGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void TDriveGraph::SetBounds(const TRect& b) {
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

// ---- PUMP --------------------------------------------------------------------------------

TPumpGraph::TPumpGraph(TPicture& window, TVariableValues& vars) : TDriveGraph(window, vars) {
  Keyword = "PUMP";
  RGBFill = "12632256";
}

std::vector<std::string> TPumpGraph::Fields(bool pictureLine) {
  return {x, y, w, Input, pictureLine ? FloatToStrCfgExact(OnValue) : FloatToStrCfg(OnValue), RGBRunning, RGBStopped,
          std::to_string(Orientation)};
}

void TPumpGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"w", "50"}, {"Input", "-1"}, {"OnValue", "5"},
                 {"RGBRunning", "12632256"}, {"RGBStopped", "12632256"}, {"Orientation", "0"}},
                withDefaults);
}

void TPumpGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields(false));
}

void TPumpGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeRealRow(*this, el, pr, 10, row, Input);
  OnValue = TakePlainRealRow(el, pr, 11, row, OnValue);
  RGBRunning = pr.Cell(1, 12);
  RGBStopped = pr.Cell(1, 13);
  Orientation = TakeIntegerRow(el, pr, 14, row);
}

void TPumpGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields(true));
}

void TPumpGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  Input = NextTabField(line);
  OnValue = ParseFloat(NextTabField(line));
  RGBRunning = NextTabField(line);
  RGBStopped = NextTabField(line);
  Orientation = ReadIntField(line);
}

void TPumpGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  // An orientation outside 0..3 draws nothing, not even the circle, which is why PumpTriangle's
  // result goes unchecked below.
  if (!IsShownByInput() || Orientation < 0 || Orientation > 3) return;
  try {
    // Without an input (-1) the pump uses RGBFill; otherwise it runs from OnValue upwards, e.g.
    // with OnValue 5 a value of 5 shows RGBRunning and 4.9 shows RGBStopped.
    const std::string& colour = Input == "-1" ? RGBFill
                                : SignalOrExpressionValue(Input) >= OnValue ? RGBRunning
                                                                            : RGBStopped;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = static_cast<TColor>(NInt(Value(colour)));
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w));
    canvas.Ellipse(X, Y - W, X + W, Y);
    std::array<TPoint, 3> p;
    PumpTriangle(X, Y, W, Orientation, p);
    // The triangle is an open path, chord end, tip, chord end, so no base line is drawn.
    canvas.MoveTo(p[0].X, p[0].Y);
    canvas.LineTo(p[1].X, p[1].Y);
    canvas.LineTo(p[2].X, p[2].Y);
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

// ---- MOTOR -------------------------------------------------------------------------------

TMotorGraph::TMotorGraph(TPicture& window, TVariableValues& vars)
    : TDriveGraph(window, vars), LastStepTime(AnimationTickCount()) {
  // LastStepTime starts at the tick of construction rather than zero, and StepRotor's first step
  // is measured from it.
  Keyword = "MOTOR";
  RGBFill = "12632256";
  LType = 2;
}

std::vector<std::string> TMotorGraph::Fields() {
  return {x, y, w, Input, RGBRunning, RGBStopped, std::to_string(Animated), Delay};
}

void TMotorGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // The designer proposes a shorter Delay (30) than a new element holds (50).
  InitExtraRows(pr,
                {{"x", "40"}, {"y", "60"}, {"w", "50"}, {"Input", "-1"},
                 {"RGBRunning", "12632256"}, {"RGBStopped", "12632256"},
                 {"Animated (0/1)", "0"}, {"Delay", "30"}},
                withDefaults);
}

void TMotorGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

void TMotorGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeRealRow(*this, el, pr, 10, row, Input);
  RGBRunning = pr.Cell(1, 11);
  RGBStopped = pr.Cell(1, 12);
  Animated = TakeIntegerRow(el, pr, 13, row);
  TakeExpressionRow(*this, el, pr, 14, row, Delay);
}

void TMotorGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void TMotorGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  Input = NextTabField(line);
  RGBRunning = NextTabField(line);
  RGBStopped = NextTabField(line);
  Animated = ReadIntField(line);
  Delay = NextTabField(line);
}

void TMotorGraph::StepRotor(long double v, bool running) {
  // A step needs Animated 1 and AnimationStepDue on the evaluated Delay and LastStepTime; each
  // step turns by 0.1 radian, always forward without an input, otherwise with the value's sign,
  // and a value of 0 holds the rotor.
  if (Animated != 1 || !AnimationStepDue(*Window, Value(Delay), LastStepTime)) return;
  if (Input == "-1") Phase += 0.1L;
  else if (running && v > 0) Phase += 0.1L;
  else if (running && v < 0) Phase -= 0.1L;
}

void TMotorGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    // Without an input the value is the no-signal value, so such a motor counts as running.
    const long double v = SignalOrExpressionValue(Input);
    // running is only v != 0, so a negative value also counts as running and colours the motor
    // RGBRunning.
    const bool running = v != 0;
    const std::string& colour = Input == "-1" ? RGBFill : running ? RGBRunning : RGBStopped;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = static_cast<TColor>(NInt(Value(colour)));
    const TCoordinate X = Coordinate(Value(x)), Y = Coordinate(Value(y)), W = Coordinate(Value(w));
    canvas.Ellipse(X, Y - W, X + W, Y);
    if (Animated != 1) {
      // The font is a third of the diameter but at least 7, e.g. 16 for W = 50, and the clear
      // brush keeps the letter's background from covering the fill.
      canvas.Font.Size = ElementFontSize(std::max<TCoordinate>(7, W / 3));
      canvas.Font.Name = "ARIAL";
      canvas.Brush.Style = bsClear;
      // Subtracting half the text height from the circle's vertical centre, Y - W / 2, gives the
      // top at which the M sits centred.
      canvas.TextOut(X + (W - canvas.TextWidth("M")) / 2, Y - (canvas.TextHeight("M") + W) / 2,
                     "M");
    } else {
      canvas.Pen.Width = 1;
      // Three diameters 60 degrees apart give six spokes.
      for (long double a : {Phase, Phase + kPi / 3, Phase + 2 * kPi / 3}) {
        const auto d = RotorDiameter(X, Y, W, a);
        canvas.MoveTo(d[0].X, d[0].Y);
        canvas.LineTo(d[1].X, d[1].Y);
      }
    }
    // The step comes after drawing, so a change of Phase shows on the next Paint; an exception
    // while drawing skips the step.
    StepRotor(v, running);
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

void RegisterDriveElements() {
  RegisterElementClass("PUMP", &MakeElement<TPumpGraph>);
  RegisterElementClass("MOTOR", &MakeElement<TMotorGraph>);
}

}  // namespace velix::anx
