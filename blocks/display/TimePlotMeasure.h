#pragma once
// Measuring mode of the time plot: switching it on and off, grabbing and dragging a cursor, the
// tangent, and the read-outs the measuring dialog shows. The window hands in the canvas of its
// picture; the cursors are drawn in XOR on it (TTimePlotPainter::DrawCursors).
#include <array>
#include <optional>
#include <string>

#include "blocks/display/TimePlotPaint.h"

namespace velix::display {

// The measured values of one input: cursor times (single precision) and the curve's values there.
struct TMeasureValues {
  bool Enabled = false;  // the input is connected
  float T1 = 0, T2 = 0;
  std::optional<long double> Y1, Y2;
  bool operator==(const TMeasureValues&) const = default;
};

// What the measuring dialog shows of one input.
struct TMeasureReadout {
  bool Enabled = false;              // the input is connected
  std::array<std::string, 6> Texts;  // T1, T2, dT, Y1, Y2, dY; "***" where there is no value
};
// The six texts of the values (all "***" for an input that is not connected).
TMeasureReadout ReadoutOf(const TMeasureValues& v);

class TTimePlotMeasuring {
 public:
  TTimePlotMeasuring(TZeitverlauf& block, TTimePlotPainter& painter) : block_(block), painter_(painter) {}

  // Switches measuring mode and draws (or erases) every diagram's cursors; switching on puts
  // them at 1/3 and 2/3 of the plot area. False, and nothing changed, when the mode is off and
  // no input is connected.
  bool Toggle(TCanvas& canvas);
  // The cursor set that belongs to input i (1 with one diagram).
  int CursorSet(int i) const { return block_.Plot.OneDiagram == 1 ? 1 : i; }
  // Grabs the cursor nearer to pixel (x, y) (Cursor2 on a tie) in the first diagram whose plot
  // area holds the point strictly inside; returns GrabbedCursor (0: none) and, when grabbed,
  // the cursor's pixel column in cursorX.
  int Grab(int x, int y, int* cursorX = nullptr);
  // Moves the grabbed cursor to pixel column x, stopped at the plot area's edge columns.
  // keepTangent (Shift or Ctrl held): the tangent foot stays where it was.
  void DragTo(TCanvas& canvas, int x, bool keepTangent);
  void Release() { block_.Measure.GrabbedCursor = 0; }
  // Tangent on or off; its feet go back onto the cursors of every set.
  void TangentOnOff();
  // The values of input i from the current curve, or with old the frozen one; the read-out of
  // them. A refresh per recorded step compares the values and formats only what changed.
  TMeasureValues Values(int i, bool old) const;
  TMeasureReadout Readout(int i, bool old) const { return ReadoutOf(Values(i, old)); }

 private:
  TZeitverlauf& block_;
  TTimePlotPainter& painter_;
};

}  // namespace velix::display
