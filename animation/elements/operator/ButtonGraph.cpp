/*
 * Implements the push-button element. It paints its bevelled face through a helper it shares with
 * other button-like elements, toggles a pressed state on mouse down and clears it on mouse up.
 * Each change goes through WriteOutput, which acts on the evaluated Output code. A code of 0 to
 * 999 stores OnValue while pressed and 0 when released. A negative code runs one action per press,
 * guarded by ActionDone. A code above 1000 hands a size toggle to the window's effects while
 * pressed. Rows and LineFields bind the same members to the property grid and to the picture line.
 */
#include "animation/elements/operator/ButtonGraph.h"

#include "animation/Picture.h"
#include "animation/WindowEffects.h"
#include "animation/elements/display/ShapeSupport.h"
#include "animation/elements/operator/ButtonActions.h"
#include "animation/elements/operator/ButtonServices.h"
#include "animation/elements/operator/OperatorServices.h"
#include "foundation/Utilities.h"

namespace velix::anx {

// Fills a TButtonFace from the evaluated rectangle, colours and run state, then paints it. An
// exception from evaluating any of these expressions is caught here, so a bad expression only
// leaves this face undrawn.
void PaintOperatorFace(TGraph& g, TCanvas& canvas, const TFaceSource& s, TBitmapSlot& slot) {
  try {
    if (!g.IsShownByInput()) return;
    TButtonFace face;
    face.R = OperatorRect(g, *s.X, *s.Y, *s.W, *s.H);
    face.Pressed = s.Pressed;
    face.ShiftContents = s.ShiftContents;
    face.Caption = s.Caption;
    face.WholeCaption = *s.WholeCaption;
    face.BMPPosition = s.BMPPosition;
    face.FontSize = s.FontSize;
    // The RGB expressions are rounded with NInt before ElementColor turns them into colours.
    face.Fill = ElementColor(NInt(CheckedValue(g, g.RGBFill)));
    face.Stroke = ElementColor(NInt(CheckedValue(g, g.RGBStroke)));
    // Whether the disabled pattern is drawn is decided by IsDisabledInRun from SimEnabled.
    face.Disabled = IsDisabledInRun(g, s.SimEnabled);
    PaintButtonFace(canvas, face, g, slot, *s.BMP);
  } catch (const std::exception&) {
    // a value that cannot be used ends the drawing
  }
}

// With the defaults (Output "1", not pressed), the first WriteOutput stores 0 into output 1.
TButtonGraph::TButtonGraph(TPicture& window, TVariableValues& vars)
    : TRectElement(window, vars, "BUTTON") {
  RGBFill = kButtonFaceText;
  WriteOutput(0);
}

std::vector<TGridRow> TButtonGraph::Rows() {
  using K = TFieldKind;
  return {{"x", "40", {K::IntOrExpr, &X}},
          {"y", "50", {K::IntOrExpr, &Y}},
          {"w", "80", {K::IntOrExpr, &W}},
          {"h", "25", {K::IntOrExpr, &H}},
          {"OnValue", "5.0", {K::RealOrExpr, &OnValue}},
          {"Caption", "Caption", {K::Text, &Caption}},
          {"FontSize", "8", {K::Integer, &FontSize}},
          {"BMPFile or Id", "*.BMP", {K::Text, &BMP}},
          {"BMPPosition (0/1)", "0", {K::Integer, &BMPPosition}},
          {"SimEnabled (0/1)", "1", {K::Integer, &SimEnabled}}};
}

// The line order differs from the grid order: Caption comes first, and Output and Pressed are
// stored, which the grid rows do not list.
std::vector<TField> TButtonGraph::LineFields() {
  using K = TFieldKind;
  return {{K::Text, &Caption},           {K::IntOrExpr, &X},          {K::IntOrExpr, &Y},
          {K::IntOrExpr, &W},            {K::IntOrExpr, &H},          {K::RealOrExpr, &OnValue},
          {K::IntOrExpr, &Output},       {K::Flag, &Pressed},         {K::Text, &BMP, 219},
          {K::Integer, &BMPPosition, 219}, {K::Integer, &FontSize, 219},
          {K::Integer, &SimEnabled, 389}};
}



// For example, with Caption "A#B" the face shows "B" in an enlarged window with Output "2", but
// "A" with Output "-9" or in a normal window.
std::string TButtonGraph::DisplayedCaption() const {
  if (Caption.find('#') == std::string::npos) return Caption;
  if (Window->Settings.Enlarged && Output != "-9" && Output != "-16") return SecondCaption(Caption);
  return FirstCaption(Caption);
}

void TButtonGraph::Paint(TCanvas& canvas) {
  TGraph::Paint(canvas);
  PaintOperatorFace(*this, canvas,
                    {&X, &Y, &W, &H, Pressed, DisplayedCaption(), &Caption, &BMP, BMPPosition,
                     FontSize, SimEnabled},
                    Slot);
}

// Pressed is toggled, not set. ActionDone is cleared so that a negative code runs its action once
// for this press. A disabled button only beeps, and only when operator services are installed.
void TButtonGraph::MouseDown(int x, int y, bool shift, bool ctrl) {
  TGraph::MouseDown(x, y, shift, ctrl);
  if (!Hits(x, y)) return;
  if (!IsDisabledInRun(*this, SimEnabled)) {
    Pressed = !Pressed;
    ActionDone = false;
    WriteOutput(0);
  } else if (OperatorServices() != nullptr) {
    OperatorServices()->Beep();
  }
}

// Releasing writes again, so an output code from 0 to 999 falls back to 0.
void TButtonGraph::MouseUp() {
  TGraph::MouseUp();
  if (!Pressed) return;
  Pressed = false;
  WriteOutput(0);
}

// Waits 100 ms on ButtonClock. Outside design mode, and when button services exist, it posts a
// mouse-up. It then releases the button and passes the code and this element to the window's
// effects, if any.
void TButtonGraph::ToggleSize(int32_t n) {
  WaitMilliseconds(100, ButtonClock());
  if (!Window->DesignMode && ButtonServices() != nullptr) ButtonServices()->PostMouseUp(*Window);
  Pressed = false;
  if (Window->Effects != nullptr) Window->Effects->RequestSizeToggle(n, this);
}

// The code argument is ignored. An Output that cannot be evaluated returns before anything is
// stored or repainted.
void TButtonGraph::WriteOutput(int32_t) {
  int32_t n = 0;
  try {
    n = NInt(CheckedValue(*this, Output));
  } catch (const std::exception&) {
    return;  // an output that cannot be evaluated does nothing
  }
  // This branch returns early, so it skips the final repaint. An unpressed code above 1000, and
  // exactly 1000, only reach that repaint.
  if (Pressed && n > 1000) {
    // The pressed face is shown for the wait before the window changes its size.
    if (Window->RepaintOnOutput) Window->Repaint();
    ToggleSize(n);
    return;
  }
  // ActionDone is set before the action runs, so a WriteOutput reached again during the same press
  // cannot run it a second time.
  if (n < 0) {
    if (!Window->DesignMode && Pressed && !ActionDone) {
      ActionDone = true;
      RunButtonAction(*this, n);
    }
  } else if (n < 1000) {
    try {
      StoreOperatorOutput(*this, Output, Pressed ? CheckedValue(*this, OnValue) : 0.0L);
    } catch (const std::exception&) {
      // an OnValue that cannot be evaluated writes nothing
    }
  }
  if (Window->RepaintOnOutput) Window->Repaint();
}

// Only buttons with SimEnabled 0 write at the start and end of a run. Both methods behave the same
// way.
void TButtonGraph::InitSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

void TButtonGraph::EndSimulation() {
  if (SimEnabled == 0) WriteOutput(0);
}

// A button the run disables is still drawn, its bitmap with it.
bool TButtonGraph::ClaimRunFiles() { return NoteOperatorRunFiles(*this, {BMP}); }

}  // namespace velix::anx
