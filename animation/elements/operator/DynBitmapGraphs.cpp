/*
 * Implements two operator elements drawn from bitmaps. The dynamic bitmap toggles On with each
 * click, or only while held in Mode 1. It draws its on or off bitmap centred in the rectangle and
 * writes OnValue or 0. The rotary knob draws a generated knob picture with a pointer at Angle and
 * five scale labels. Dragging inside the knob sets Angle from the mouse, clamped to -45..225
 * degrees, and WriteOutput maps that range linearly from MaxValue down to MinValue. A missing or
 * unusable bitmap is drawn as a cross-hatched box.
 */
#include "animation/elements/operator/DynBitmapGraphs.h"

#include "animation/Picture.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/OperatorServices.h"
#include "foundation/FloatText.h"
#include "platform/rtl/Format.h"

#include <cmath>
#include <numbers>

namespace velix::anx {

namespace {

// Used for centring: a difference of 9 gives 4, and -9 gives -4, so a bitmap larger than its
// rectangle overhangs both sides about evenly.
TCoordinate Div(TCoordinate a, TCoordinate b) { return a / b; }  // truncates toward zero

void Beep() {
  if (OperatorServices() != nullptr) OperatorServices()->Beep();
}

// Strips leading and trailing blanks, and an all-blank text gives empty. It removes the padding of
// "%4.2g", so " 0.5" becomes "0.5".
std::string Trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

#include "animation/elements/operator/KnobFace.inc"

// The knob picture of the artwork generator; fuchsia, its lower-left pixel, is transparent.
TBitmap MakeKnob() {
  // Each character of a kKnobRows row, counted from 'a', indexes kKnobColours for one pixel.
  TBitmap b(100, 80, clFuchsia);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) b.SetPixel(x, y, kKnobColours[kKnobRows[y][x] - 'a']);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- dynamic bitmap

TDynBMPGraph::TDynBMPGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "DYNBMP") {
  WriteOutput(0);
}

std::vector<TGridRow> TDynBMPGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "80", {K::IntOrExpr, &W}},
          {"h", "25", {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}},
          {"OnBMPFile or Id", "*.BMP", {K::Text, &OnBMP}},
          {"OffBMPFile or Id", "*.BMP", {K::Text, &OffBMP}},
          {"Transparent (0/1)", "0", {K::Integer, &Transparent}},
          {"Mode (0/1)", "0", {K::Integer, &Mode}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TDynBMPGraph::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},         {K::IntOrExpr, &Y},      {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},         {K::RealOrExpr, &OnValue}, {K::IntOrExpr, &Output},
          {K::Flag, &On},             {K::Text, &OnBMP},       {K::Text, &OffBMP},
          {K::Integer, &Transparent, 295}, {K::Integer, &Mode, 317},
          {K::Integer, &SimEnabled, 389}};
}


// The brush is set back to solid afterwards, so later fills by the caller are not hatched.
void DrawMissingBitmap(TCanvas& canvas, const TRect& r) {
  canvas.Pen.Color = clBlack;
  canvas.Brush.Color = clBlack;
  canvas.Brush.Style = bsDiagCross;
  canvas.Rectangle(r);
  canvas.Brush.Style = bsSolid;
}

// Draws a cross-hatched box instead of the bitmap when the lookup fails or anything inside throws.
// The transparent colour is the bitmap's bottom-left pixel. Example: an 80x25 rectangle with a
// 40x15 bitmap draws it at Left+20, Top+5.
void DrawCentredBitmap(TGraph& g, TCanvas& canvas, const TRect& r, TBitmapSlot& slot,
                       const std::string& bmp, bool transparent, bool fill) {
  canvas.Pen.Style = psSolid;
  canvas.Pen.Width = 1;
  canvas.Brush.Style = bsSolid;
  if (fill) {
    const int32_t colour = NInt(CheckedValue(g, g.RGBFill));
    canvas.Brush.Color = ElementColor(colour);
    // A fill colour of -1 leaves the background unfilled, though the brush colour is still set.
    if (colour != -1) canvas.FillRect(r);
  }
  std::string name;
  try {
    if (!slot.Lookup(g, bmp, name)) {
      DrawMissingBitmap(canvas, r);
      return;
    }
    TBitmap& b = slot.Bitmap;
    b.Transparent = transparent;
    b.TransparentColor = b.Pixel(0, b.Height() - 1);
    canvas.Draw(r.Left + Div(TCoordinate(r.Right) - r.Left - b.Width(), 2),
                r.Top + Div(TCoordinate(r.Bottom) - r.Top - b.Height(), 2), b);
    slot.Drawn(name);
  } catch (const std::exception&) {
    DrawMissingBitmap(canvas, r);
  }
}

void TDynBMPGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    // Each state keeps its own slot, so switching states does not reload the other bitmap.
    DrawCentredBitmap(*this, canvas, Rect(), On ? OnSlot : OffSlot,
                      On ? OnBMP : OffBMP, Transparent != 0);
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

// A disabled element only beeps, and only when operator services are installed. Otherwise each
// click toggles On.
void TDynBMPGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  if (IsDisabledInRun(*this, SimEnabled)) {
    Beep();
    return;
  }
  On = !On;
  WriteOutput(0);
}

void TDynBMPGraph::MouseUp() {
  TGraph::MouseUp();
  // In Mode 1 the bitmap is momentary, so releasing the mouse switches it off. Any other mode
  // latches until the next click.
  if (Mode != 1 || !On) return;
  On = false;
  WriteOutput(0);
}

void TDynBMPGraph::WriteOutput(int32_t) {
  try {
    StoreOperatorOutput(*this, Output, On ? CheckedValue(*this, OnValue) : 0.0L);
  } catch (const std::exception&) {
    // an OnValue that cannot be evaluated writes nothing
  }
  if (Window->RepaintOnOutput) Window->Repaint();
}

std::string TDynBMPGraph::DocText() {
  // Example: "DYNBMP (OUTPUT = 3, VALUE = 1)" followed by "\n\r".
  return Keyword + " (OUTPUT = " + Output + ", VALUE = " + (On ? "1" : "0") + ")\n\r";
}

// Either state may be drawn in the run, a click turns it; a button the run disables is noted
// alike.
bool TDynBMPGraph::ClaimRunFiles() { return NoteOperatorRunFiles(*this, {OnBMP, OffBMP}); }

// ---------------------------------------------------------------- rotary knob

const TBitmap& KnobBitmap() {
  // Built once on the first call. Later calls share this one picture.
  static const TBitmap knob = MakeKnob();
  return knob;
}

// The angle is in degrees, counterclockwise from the right. The pointer length is 0.175 of the
// height from the centre, and the sine is subtracted because screen y grows downward. Example:
// rectangle 0,0,100,80 at 90 degrees gives (50, 26).
TPoint KnobPointerEnd(const TRect& r, long double angle) {
  const long double a = angle * std::numbers::pi_v<long double> / 180;
  const long double h = static_cast<long double>(r.Bottom) - r.Top, w = static_cast<long double>(r.Right) - r.Left;
  const TCosSin t = CosSin(a);
  return {r.Left + TCoordinate(NInt(t.Cos * 0.175L * h + 0.5L * w)),
          r.Top + TCoordinate(NInt(0.5L * h - t.Sin * 0.175L * h))};
}

// Measures from the rectangle's centre with dy pointing up. Left of the centre, 180 is added to
// the arctangent. Straight above gives 90 and straight below gives -90. Example with centre
// (50,40): the mouse at (40,40) gives 180. A point below and to the left, dx -10 and dy -20, gives
// about 243, which is clamped to 225.
long double KnobAngle(const TRect& r, int mx, int my) {
  const TCoordinate w = TCoordinate(r.Right) - r.Left, h = TCoordinate(r.Bottom) - r.Top;
  const TCoordinate dx = mx - TCoordinate(r.Left) - w / 2;
  const TCoordinate dy = r.Top + h / 2 - my;
  long double angle = 0;
  if (dx == 0)
    angle = static_cast<long double>(my) - r.Top < static_cast<long double>(h.Wide()) * 0.5L ? 90.0L : -90.0L;
  else
    angle = std::atan(static_cast<long double>(dy.Wide()) / static_cast<long double>(dx.Wide())) * 180 /
                std::numbers::pi_v<long double> +
            (dx < 0 ? 180 : 0);
  if (angle > 225) angle = 225;
  if (angle < -45) angle = -45;
  return angle;
}

TRotKnobGraph::TRotKnobGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "ROTKNOB", "100", "80") {
  RGBStroke = "16711680";
  // Starts at the range's midpoint. WriteOutput then recomputes Value from Angle.
  Value = (MinValue + MaxValue) * 0.5L;
  WriteOutput(0);
}

std::vector<TGridRow> TRotKnobGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"MinValue", "-1.0", {K::Real, &MinValue}},
          {"MaxValue", "1.0", {K::Real, &MaxValue}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

std::vector<TField> TRotKnobGraph::LineFields() {
  using K = TFieldKind;
  return {{K::IntOrExpr, &X},     {K::IntOrExpr, &Y},     {K::IntOrExpr, &W},
          {K::IntOrExpr, &H},     {K::IntOrExpr, &Output}, {K::Real, &MinValue},
          {K::Real, &MaxValue},   {K::Real, &Angle},      {K::Integer, &SimEnabled}};
}


void TRotKnobGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  try {
    if (!IsShownByInput()) return;
    const TRect r = Rect();
    const TCoordinate w = TCoordinate(r.Right) - r.Left, h = TCoordinate(r.Bottom) - r.Top;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = ElementColor(NInt(CheckedValue(*this, RGBFill)));
    // The knob is copied, so setting transparency does not touch the shared static picture.
    TBitmap knob = KnobBitmap();
    knob.Transparent = true;
    knob.TransparentColor = knob.Pixel(0, knob.Height() - 1);
    canvas.Draw(r.Left + Div(w - knob.Width(), 2), r.Top + Div(h - knob.Height(), 2), knob);
    canvas.Pen.Color = ElementColor(NInt(CheckedValue(*this, RGBStroke)));
    canvas.Pen.Width = 2;
    canvas.MoveTo(r.Left + w / 2, r.Top + h / 2);
    const TPoint end = KnobPointerEnd(r, Angle);
    canvas.LineTo(end.X, end.Y);
    canvas.Pen.Width = 1;
    canvas.Brush.Style = bsClear;
    canvas.Font.Name = "ARIAL";
    canvas.Font.Size = 8;
    canvas.Font.Color = clBlack;
    canvas.Font.Style = 0;
    canvas.Font.Orientation = 0;
    // The label rectangles are offsets from the rectangle's left edge and from a quarter of its
    // height above its top.
    const TCoordinate ox = r.Left, oy = NInt(r.Top - static_cast<long double>(h.Wide()) * 0.25L);
    const long double span = MaxValue - MinValue;
    const struct {
      TRect R;
      long double V;
      unsigned Align;
    } labels[] = {{{31, 22, 72, 33}, MinValue + span * 0.5L, DT_CENTER},
                  {{0, 39, 30, 50}, MinValue + span * 0.25L, DT_RIGHT},
                  {{14, 82, 49, 97}, MinValue, DT_CENTER},
                  {{78, 39, 108, 50}, MinValue + span * 0.75L, DT_LEFT},
                  {{59, 82, 94, 97}, MaxValue, DT_CENTER}};
    for (const auto& l : labels) {
      TRect t{ox + l.R.Left, oy + l.R.Top, ox + l.R.Right, oy + l.R.Bottom};
      // The labels show the minimum, 25 %, 50 %, 75 % and the maximum of the range with two
      // significant digits.
      canvas.DrawText(Trimmed(rtl::Format("%4.2g", {l.V})), t,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | l.Align);
    }
    canvas.Brush.Style = bsSolid;
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

// Starting a drag writes the current value without moving the pointer.
void TRotKnobGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  if (IsDisabledInRun(*this, SimEnabled)) {
    Beep();
    return;
  }
  Dragging = true;
  WriteOutput(0);
}

void TRotKnobGraph::MouseMoveRun(int x, int y) {
  // Moves outside the rectangle are ignored, so the pointer stays where it last was inside.
  if (!Dragging || !Hits(x, y)) return;
  Angle = KnobAngle(Rect(), x, y);
  WriteOutput(0);
}

void TRotKnobGraph::MouseUp() {
  TGraph::MouseUp();
  // Any mouse-up ends the drag and writes again, whether or not the drag started on this knob.
  Dragging = false;
  WriteOutput(0);
}

void TRotKnobGraph::WriteOutput(int32_t) {
  // Angle 225 gives MinValue, -45 gives MaxValue. Example with -1..1 and 90 degrees: (90-225) *
  // (-1/270) = 0.5, times 2 is 1, plus -1 is 0.
  Value = (Angle - 225) * (-1.0L / 270) * (MaxValue - MinValue) + MinValue;
  StoreOperatorOutput(*this, Output, Value);
  if (Window->RepaintOnOutput) Window->Repaint();
}

std::string TRotKnobGraph::DocText() {
  // Example: "ROTKNOB (OUTPUT = 4, VALUE = 0.5)", with the value formatted by FloatToStrCfg.
  return Keyword + " (OUTPUT = " + Output + ", VALUE = " + FloatToStrCfg(Value) + ")\n\r";
}

}  // namespace velix::anx
