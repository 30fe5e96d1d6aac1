#pragma once
// The core of the y(t) analysis view: how the plot engine is set up over the view (plot area,
// the plot's scales, manual axes), the two cross-hair markers with their start places, their
// limits to the plot area, dragging and XOR drawing, and the nine read-out fields.
#include "foundation/KXGraphic.h"

#include <functional>
#include <string>

namespace velix::anx {

struct TManualAxes {
  bool Time = false;
  long double TMin = 0, TMax = 10;
  bool Value = false;
  long double YMin = 0, YMax = 1;
};

// Sets the plot's own scales on the engine (the plot group's SetScales).
using TPlotScales = std::function<void(TKXGraphic&)>;

// Plot area of the view in logical units of its 1 x 1 extent.
inline constexpr float kAreaLeft = 0.1F, kAreaBottom = 0.15F, kAreaWidth = 0.8F, kAreaHeight = 0.8F;

// Binds the engine to the canvas over `client` (1 x 1 logical), sets the plot area with fonts
// derived from it (minimum 7 points), the plot's scales, then each manual axis whose maximum
// exceeds its minimum (an axis that does not stays automatic).
void SetUpAnalysisEngine(TKXGraphic& g, TCanvas& canvas, const TRect& client,
                         const TPlotScales& scales, const TManualAxes& axes);

// The texts of the read-out fields ("%8.3g", trimmed).
struct TMarkerFields {
  std::string T1, Y1, T2, Y2, Dt, Dy, DyDt, DtDy, Y2Y1;
};
inline constexpr long double kFailedQuotient = 99999.99L;
// dy/dt and dt/dy from the differences as their fields show them, y2/y1 from the exact
// values; a quotient whose divisor is 0 or not finite shows 99999.99.
TMarkerFields MarkerFieldsOf(float t1, float y1, float t2, float y2);
std::string MarkerFieldText(long double value);

inline constexpr TColor kMarker1Colour = RGB(255, 255, 127);
inline constexpr TColor kMarker2Colour = RGB(255, 127, 255);

class TAnalysisMarkers {
 public:
  float T1 = -1, Y1 = -1, T2 = -1, Y2 = -1;  // -1 until placed
  bool DragCursor1 = false, DragCursor2 = false;

  // Marker 1 at logical (0.2, 0.2), marker 2 at (0.8, 0.8).
  void InitCursors(const TKXGraphic& g);
  // Moves markers outside the plot area onto its edges.
  void Limit(const TKXGraphic& g);
  // Both markers and the connecting line: XOR on the screen (a second call removes them),
  // plain colours on a printer (connecting line black there).
  void Draw(TKXGraphic& g, TCanvas& canvas);
  // A left press at pixel column x takes the marker whose vertical line is nearer (marker 1
  // only when strictly nearer) and returns the pixel of its crossing point.
  TPoint Press(const TKXGraphic& g, int x);
  // While a marker is taken: the point limited to the plot area becomes its place; the old
  // lines are removed and the new ones drawn in XOR. False when no marker is taken.
  bool Move(TKXGraphic& g, TCanvas& canvas, int x, int y);
  void Release() { DragCursor1 = DragCursor2 = false; }
  TMarkerFields Fields() const { return MarkerFieldsOf(T1, Y1, T2, Y2); }

 private:
  void DrawMarker(TKXGraphic& g, float t, float y, TColor colour);
  void DrawLink(TKXGraphic& g, bool printer);
};

}  // namespace velix::anx
