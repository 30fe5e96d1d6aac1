/*
 * Lays out and paints a cylinder whose fluid area and piston move with SliderPos, a percentage of
 * the cylinder's length, in one of four directions. CylinderLayout turns the evaluated coordinates
 * into rectangles, an outline and three piston segments, so Paint only draws what it returns, and
 * geometry changes belong in the layout. Box serves both DrawSelection and GetBounds and swaps w
 * and h for the lying orientations the same way the layout does. GetBounds must run before
 * SetBounds, which moves x and y by the difference from the LastBounds it stored.
 */
#include "animation/elements/process/Cylinder.h"

#include "animation/ElementFactory.h"
#include "animation/Picture.h"

#include <algorithm>

namespace velix::anx {

TCylinderLayout CylinderLayout(TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, long double sliderPos,
                               int32_t o, TCoordinate lw, int32_t S) {
  TCylinderLayout l;
  // Orientations 0 and 2 stand upright and 1 and 3 lie down; for the lying ones the drawn width
  // and height swap, so travel is always the h value, the cylinder's length.
  const bool upright = o == 0 || o == 2;
  const TCoordinate Wd = upright ? W : H, Hd = upright ? H : W, travel = upright ? Hd : Wd;
  l.Wd = Wd, l.Hd = Hd;
  l.Body = {X + 1, Y + 1, X + Wd + 2, Y - Hd};
  // p is the piston's distance from the closed end: SliderPos percent of the travel, e.g. 50 % of
  // a travel of 80 gives 50 * 80 * 0.01 = 40 before RoundedShare fits it to the travel.
  TCoordinate p = RoundedShare(sliderPos * static_cast<long double>(travel.Wide()) * 0.01L, travel);
  // The fluid grows from the closed end to the piston: up from the bottom for 0, right from the
  // left for 1, down from the top for 2 and left from the right for 3; any other orientation
  // leaves Fluid empty.
  switch (o) {
    case 0: l.Fluid = {X + 1, Y + 1, X + Wd + 1, Y - p}; break;
    case 1: l.Fluid = {X + 1, Y + 1, X + p + 1, Y - Hd}; break;
    case 2: l.Fluid = {X + 1, Y - Hd, X + Wd + 1, Y - Hd + p + 1}; break;
    case 3: l.Fluid = {X + Wd - p, Y + 1, X + Wd + 2, Y - Hd}; break;
    default: break;
  }
  // With a one-pixel pen the closing edge moves out by one pixel, e.g. upright with lw 1 the top
  // edge runs at Y - Hd - 1 from X + Wd to X - 1.
  const TCoordinate e = lw == 1 ? 1 : 0;
  if (upright)
    l.Outline = {{X, Y - Hd}, {X, Y}, {X + Wd, Y}, {X + Wd, Y - Hd - e}, {X - e, Y - Hd - e}};
  else
    l.Outline = {{X, Y - Hd}, {X, Y}, {X + Wd + e, Y}, {X + Wd + e, Y - Hd}, {X - e, Y - Hd}};
  // Only the piston is clamped, after the fluid is placed: with a travel of 80, 0 % gives an empty
  // fluid but a plate at 2, and 100 % a plate at 79.
  p = std::max<TCoordinate>(2, std::min<TCoordinate>(p, travel - 1));
  l.HasPiston = o >= 0 && o <= 3;
  l.HasHead = l.HasPiston && S > 4;
  // A head needs SliderSize above 4; for orientation 0, S = 11 gives half = 5 and a head from the
  // rod's x - 5 to x + 6.
  const TCoordinate half = S / 2;
  switch (o) {
    case 0: {
      // The rod runs outwards from the plate over Hd - lw - 2 pixels, so it reaches past the open
      // end as the piston advances; e0 is its far end, where the head sits.
      const TCoordinate e0 = Y - p - Hd + lw + 2;
      l.Plate = {TPoint{X + 2 + (lw - 1) / 2, Y - p}, {X + Wd - 2 - lw / 2, Y - p}};
      l.Rod = {TPoint{X + Wd / 2, Y - p}, {X + Wd / 2, e0}};
      l.Head = {TPoint{X + Wd / 2 - half, e0}, {X + Wd / 2 + half + 1, e0}};
      break;
    }
    case 1: {
      const TCoordinate m = Y - Hd / 2 - lw / 2, e1 = X + p + Wd - 1 - lw;
      l.Plate = {TPoint{X + p, Y - 2 - lw / 2}, {X + p, Y - Hd + 2 + (lw - 1) / 2}};
      l.Rod = {TPoint{X + p, m}, {X + p + Wd - 3 - lw, m}};
      l.Head = {TPoint{e1, Y - Hd / 2 + half}, {e1, Y - Hd / 2 - half + 1}};
      break;
    }
    case 2: {
      const TCoordinate e2 = Y + p - lw - 2;
      l.Plate = {TPoint{X + 2 + (lw - 1) / 2, Y - Hd + p - 1}, {X + Wd - 2 - lw / 2, Y - Hd + p - 1}};
      l.Rod = {TPoint{X + Wd / 2, Y - Hd + p}, {X + Wd / 2, Y + p - lw - 3}};
      l.Head = {TPoint{X + Wd / 2 - half, e2}, {X + Wd / 2 + half + 1, e2}};
      break;
    }
    case 3: {
      const TCoordinate k = X + Wd - p + 1 - lw / 2, m = Y - Hd / 2 - lw / 2, e3 = X - p + lw + 3;
      l.Plate = {TPoint{k, Y - 2 - lw / 2}, {k, Y - Hd + 2 + (lw - 1) / 2}};
      l.Rod = {TPoint{X + Wd - p, m}, {X - p + lw + 3, m}};
      l.Head = {TPoint{e3, Y - Hd / 2 + half}, {e3, Y - Hd / 2 - half + 1}};
      break;
    }
    default: break;
  }
  return l;
}

THydCylGraph::THydCylGraph(TPicture& window, TVariableValues& vars) : TGraph(window, vars) {
  Keyword = "HYDCYL";
  RGBFill = "8421376";
}

std::vector<std::string> THydCylGraph::Fields() {
  // This order is shared: ReadLine reads the same nine fields back and TakeProperties takes them
  // from rows 7 to 15.
  return {x, y, w, h, SliderPos, RGBBack, std::to_string(Orientation), RGBSlider,
          std::to_string(SliderSize)};
}

void THydCylGraph::InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) {
  TGraph::InitPropertyGrid(el, pr, row, withDefaults);
  // Orientation and SliderSize are offered at their current values; the strings outlive the
  // InitExtraRows call, so their c_str pointers hold for it.
  const std::string o = std::to_string(Orientation), s = std::to_string(SliderSize);
  InitExtraRows(pr,
                {{"x", "100"}, {"y", "150"}, {"w", "30"}, {"h", "80"}, {"SliderPos [%]", "50"},
                 {"RGBBack", "8421504"}, {"Orientation (0-3)", o.c_str()}, {"RGBSlider", "0"},
                 {"SliderSize", s.c_str()}},
                withDefaults);
}

void THydCylGraph::ShowProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::ShowProperties(el, pr, row);
  ShowExtraRows(pr, Fields());
}

void THydCylGraph::TakeProperties(TStringGrid& el, TStringGrid& pr, int row) {
  TGraph::TakeProperties(el, pr, row);
  TakeExpressionRow(*this, el, pr, 7, row, x);
  TakeExpressionRow(*this, el, pr, 8, row, y);
  TakeExpressionRow(*this, el, pr, 9, row, w);
  TakeExpressionRow(*this, el, pr, 10, row, h);
  TakeRealRow(*this, el, pr, 11, row, SliderPos);
  RGBBack = pr.Cell(1, 12);
  Orientation = TakeIntegerRow(el, pr, 13, row);
  RGBSlider = pr.Cell(1, 14);
  SliderSize = TakeIntegerRow(el, pr, 15, row);
}

void THydCylGraph::WriteLine(std::string& line) {
  TGraph::WriteLine(line);
  AppendFields(line, Fields());
}

void THydCylGraph::ReadLine(std::string& line) {
  TGraph::ReadLine(line);
  x = NextTabField(line);
  y = NextTabField(line);
  w = NextTabField(line);
  h = NextTabField(line);
  SliderPos = NextTabField(line);
  RGBBack = NextTabField(line);
  Orientation = ReadIntField(line);
  RGBSlider = NextTabField(line);
  SliderSize = ReadIntField(line);
}

void THydCylGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  if (!IsShownByInput()) return;
  try {
    const TColor fill = static_cast<TColor>(NInt(Value(RGBFill)));
    const TColor back = static_cast<TColor>(NInt(Value(RGBBack)));
    const TColor slider = static_cast<TColor>(NInt(Value(RGBSlider)));
    const TColor stroke = static_cast<TColor>(NInt(Value(RGBStroke)));
    const int lw = LType > 0 ? LType : 1;
    const TCylinderLayout l = CylinderLayout(Coordinate(Value(x)), Coordinate(Value(y)), Coordinate(Value(w)),
                                             Coordinate(Value(h)), Value(SliderPos), Orientation, Coordinate(lw),
                                             Coordinate(SliderSize));
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = back;
    canvas.Pen.Style = psClear;
    canvas.Rectangle(l.Body);
    if (Orientation >= 0 && Orientation <= 3) {
      canvas.Brush.Color = fill;
      canvas.Rectangle(l.Fluid);
    }
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = stroke;
    canvas.Pen.Width = lw;
    canvas.MoveTo(l.Outline[0].X, l.Outline[0].Y);
    for (std::size_t k = 1; k < l.Outline.size(); ++k) canvas.LineTo(l.Outline[k].X, l.Outline[k].Y);
    // Orientations outside 0..3 stop after the outline, with neither fluid nor piston.
    if (!l.HasPiston) return;
    canvas.Pen.Color = slider;
    canvas.Pen.Width = 3;
    for (const auto& s : {l.Plate, l.Rod}) {
      canvas.MoveTo(s[0].X, s[0].Y);
      canvas.LineTo(s[1].X, s[1].Y);
    }
    if (l.HasHead) {
      canvas.Pen.Width = 2;
      canvas.MoveTo(l.Head[0].X, l.Head[0].Y);
      canvas.LineTo(l.Head[1].X, l.Head[1].Y);
    }
  } catch (const std::exception&) {
    // an arithmetic fault ends this element's drawing
  }
}

TRect THydCylGraph::Box() {
  const bool upright = Orientation == 0 || Orientation == 2;
  const long double X = Value(x), Y = Value(y);
  const long double Wd = upright ? Value(w) : Value(h), Hd = upright ? Value(h) : Value(w);
  return {NInt(X), NInt(Y - Hd), NInt(X + Wd), NInt(Y)};
}

void THydCylGraph::DrawSelection(TCanvas& canvas) {
  try {
    const TRect b = Box();
    // SelRect takes the lower edge second and the upper edge fourth, the reverse of Box, as
    // TDriveGraph::DrawSelection also builds it.
    SelRect = {b.Left, b.Bottom, b.Right, b.Top};
  } catch (const std::exception&) {
    return;
  }
  DrawSelectionFrame(canvas);
}

TRect THydCylGraph::GetBounds() {
  try {
    LastBounds = Box();
  } catch (const std::exception&) {
    LastBounds = {-1, -1, 0, 0};
  }
  return LastBounds;
}

bool THydCylGraph::PositionIsConstant() { return AreIntegers({&x, &y}); }

void THydCylGraph::SetBounds(const TRect& b) {
  // A move shifts both edges equally, so shifting y, the lower edge, by the change of Top moves
  // the whole element.
  ShiftIntegerText(x, int64_t{b.Left} - LastBounds.Left);
  ShiftIntegerText(y, int64_t{b.Top} - LastBounds.Top);
  Window->Repaint();
}

void RegisterCylinderElement() { RegisterElementClass("HYDCYL", &MakeElement<THydCylGraph>); }

}  // namespace velix::anx
