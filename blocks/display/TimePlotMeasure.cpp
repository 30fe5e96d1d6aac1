/*
 * Implements TTimePlotMeasuring, which edits the block's TMeasureState and draws through the
 * window's TTimePlotPainter. Grab, DragTo and Release form the mouse cycle: Grab picks a cursor by
 * pixel, and DragTo erases it in XOR, moves it and draws it again. Pixel and time conversions use
 * a temporary TKXGraphic on a recording canvas, set up by SelectDiagram from the scales the
 * painter's last PrintPaint left.
 */
#include "blocks/display/TimePlotMeasure.h"

#include <algorithm>
#include <cstdlib>

#include "blocks/display/Measuring.h"
#include "platform/RecordingCanvas.h"

namespace velix::display {

bool TTimePlotMeasuring::Toggle(TCanvas& canvas) {
  TMeasureState& m = block_.Measure;
  if (m.Measuring == 0 && block_.ConnectedCount() == 0) return false;
  m.Measuring = m.Measuring == 1 ? 0 : 1;
  m.GrabbedCursor = 0;
  // Switching on draws with init, which places fresh cursors. Switching off draws the same lines
  // again in XOR, which erases them.
  painter_.DrawAllCursors(canvas, m.Measuring == 1);
  return true;
}

int TTimePlotMeasuring::Grab(int x, int y, int* cursorX) {
  TMeasureState& m = block_.Measure;
  m.GrabbedCursor = 0;
  // The probe canvas only gives the engine a device for coordinate conversion; nothing reaches the
  // window.
  TRecordingCanvas probe;
  TKXGraphic g(probe, painter_.ViewRect);
  int c = 0;
  for (int j = 1; j <= 3; ++j) {
    if (!block_.InputConnected(j)) continue;
    ++c;
    painter_.SelectDiagram(g, j);
    const float lx = g.PixelToLogicalX(x), ly = g.PixelToLogicalY(y);
    if (!(lx > g.PlotLeft && lx < g.PlotLeft + g.PlotWidth && ly > g.PlotBottom && ly < g.PlotBottom + g.PlotHeight))
      continue;
    // With one diagram every connected input selects the same area, so the hit always comes at the
    // first connected input, and set 1 is used.
    const int k = block_.Plot.OneDiagram == 1 && c == 1 ? 1 : j;
    const int x1 = g.LogicalToPixelX(m.Cursor1[k]), x2 = g.LogicalToPixelX(m.Cursor2[k]);
    const bool first = std::abs(x - x1) < std::abs(x - x2);
    m.GrabbedCursor = first ? 2 * k - 1 : 2 * k;
    if (cursorX != nullptr) *cursorX = first ? x1 : x2;
    break;
  }
  return m.GrabbedCursor;
}

void TTimePlotMeasuring::DragTo(TCanvas& canvas, int x, bool keepTangent) {
  TMeasureState& m = block_.Measure;
  if (m.GrabbedCursor < 1 || m.GrabbedCursor > 6) return;
  // Odd values belong to Cursor1 and even ones to Cursor2 of set (value + 1) / 2. For example, 4
  // gives set 2, Cursor2.
  const int k = (m.GrabbedCursor + 1) / 2;
  const bool first = m.GrabbedCursor % 2 == 1;
  // The first call erases the old line and the tangent without coupling, so the tangent foot still
  // matches what is on screen. The second call draws both again after the move.
  painter_.DrawCursors(canvas, k, {.Line1 = first, .Line2 = !first});
  TRecordingCanvas probe;
  TKXGraphic g(probe, painter_.ViewRect);
  painter_.SelectDiagram(g, k);
  const int left = g.LogicalToPixelX(g.PlotLeft), right = g.LogicalToPixelX(g.PlotLeft + g.PlotWidth);
  (first ? m.Cursor1 : m.Cursor2)[k] = g.PixelToLogicalX(std::clamp(x, left, right));
  painter_.DrawCursors(canvas, k, {.Line1 = first, .Line2 = !first, .Couple = !keepTangent});
}

void TTimePlotMeasuring::TangentOnOff() {
  TMeasureState& m = block_.Measure;
  // Only state changes here; nothing is drawn, and the feet are reset only while measuring is on.
  m.TangentOn = 1 - m.TangentOn;
  if (m.Measuring != 1) return;
  for (int k = 1; k <= 3; ++k) {
    m.TangentLow[k] = m.Cursor1[k];
    m.TangentHigh[k] = m.Cursor2[k];
  }
}

TMeasureValues TTimePlotMeasuring::Values(int i, bool old) const {
  TMeasureValues v;
  v.Enabled = block_.InputConnected(i);
  if (!v.Enabled) return v;
  const TTimePlotData& p = block_.Plot;
  const TMeasureState& m = block_.Measure;
  const int k = CursorSet(i);
  TRecordingCanvas probe;
  TKXGraphic g(probe, painter_.ViewRect);
  // All diagrams share the time scale, so the lowest connected input's diagram is enough to turn
  // the cursor positions into times.
  painter_.SelectDiagram(g, block_.LowestConnected());
  v.T1 = g.LogicalToX(m.Cursor1[k]);
  v.T2 = g.LogicalToX(m.Cursor2[k]);
  const bool frozen = old && p.FreezeCurves == 1;
  // Old values come from the frozen lists only when freezing is on. If input i's frozen curve is
  // not valid, Y1 and Y2 stay empty.
  if (!frozen || p.FrozenValid[i] == 1) {
    const TSingleList& time = frozen ? p.FrozenTimeValues : p.TimeValues;
    const TSingleList& values = frozen ? p.FrozenSignalValues[i] : p.SignalValues[i];
    v.Y1 = InterpolateAt(time, values, v.T1);
    v.Y2 = InterpolateAt(time, values, v.T2);
  }
  return v;
}

TMeasureReadout ReadoutOf(const TMeasureValues& v) {
  TMeasureReadout r;
  r.Enabled = v.Enabled;
  if (!v.Enabled) {
    r.Texts.fill("***");
    return r;
  }
  // dT is computed in long double from the two single-precision times.
  r.Texts = {MeasureText(v.T1), MeasureText(v.T2), MeasureText(static_cast<long double>(v.T2) - v.T1),
             MeasureText(v.Y1), MeasureText(v.Y2), MeasureText(Difference(v.Y1, v.Y2))};
  return r;
}

}  // namespace velix::display
