#pragma once
// How a time plot is drawn: the whole picture (axes, one or several diagrams, curves, frozen
// curves, legends, the thinning mark) on any canvas through the plot engine, and the new
// segments of a running recording drawn onto the last full picture. The window keeps one
// painter; printing and the metafile export use one of their own.
#include <array>

#include "blocks/display/TimePlot.h"
#include "foundation/KXGraphic.h"

namespace velix::display {

enum class TPlotTarget { Screen, Printer, Metafile };

// The plot engine scales in single precision: a value given to it (a manual range, a band
// line; any number the dialog or a file gives) is bounded so that its ends and their distance
// stay finite floats.
float AxisValue(long double v);

// A legend's source text for input k of block, fitted into width pixels of the canvas's font:
// when the block wired to input k has several outputs, room for " (M)" is kept and the output
// number follows the fitted text in brackets ("Name(2)").
std::string FittedSourceText(TKXGraphic& g, TCanvas& canvas, const model::TBlock& block, int k,
                             const std::string& text, int width);

class TTimePlotPainter {
 public:
  explicit TTimePlotPainter(TZeitverlauf& block) : block_(block) {}

  // A printer that only knows black and white: the curves are printed black.
  bool OneBitPrinter = false;

  // The whole picture into rect (logical size 1 x 1). fullRepaint: the whole window is drawn
  // (automatic scaling recomputes the ranges only then, or once after RescaleOnce).
  void PrintPaint(TCanvas& canvas, const TRect& rect, TPlotTarget target, bool fullRepaint);
  // Draws the curve pieces between samples `from` and `to` (indices into TimeValues) with the
  // scales of the last full picture, clipped to the plot areas.
  void DrawSegments(TCanvas& canvas, const TRect& rect, int from, int to);

  // Sets the engine (bound to a canvas) as the last picture left it for diagram i: the time
  // scale, then the value scale, log flag and plot area of the diagram that shows input i
  // (with one diagram always the single one), so that pixels can be turned into values.
  void SelectDiagram(TKXGraphic& g, int i) const;
  // What DrawCursors draws of cursor set k.
  struct TCursorLines {
    bool Init = false;    // cursors at 1/3 and 2/3 of the plot area, tangent feet on them
    bool Line1 = false;   // the line of Cursor1[k]
    bool Line2 = false;   // the line of Cursor2[k]
    bool Couple = false;  // the tangent foot follows the drawn cursor
  };
  // The cursor lines of set k (and the tangent when on) in XOR mode on the last picture's
  // layout, so that drawing twice erases.
  void DrawCursors(TCanvas& canvas, int k, TCursorLines what);
  // Both cursor lines of every diagram (one set with one diagram); init as in DrawCursors.
  void DrawAllCursors(TCanvas& canvas, bool init);
  // Whether the curve pieces between samples from and to (indices into TimeValues) may touch a
  // cursor line or the tangent, on the last picture's time scale: only then must the cursors
  // come off before the pieces are drawn.
  bool SegmentsNearCursors(int from, int to) const;

  // Layout fractions and scales as the last PrintPaint left them.
  float AreaLeft = 0.12f, AreaBottom = 0.11f, AreaWidth = 0.8f, AreaHeight = 0.64f;
  TAxisScale XScale;
  std::array<TAxisScale, 4> YScale{};
  std::array<TRect, 4> DiagramRect{};
  TRect ViewRect{0, 0, 1, 1};  // the rectangle of the last picture
  uint8_t NamesDirty = 1;
  bool Painted = false;  // a full picture exists (segments continue it)

 private:
  void AutoScale(bool running);
  void DrawDiagram(TKXGraphic& g, TCanvas& canvas, int i, int c, int n, TPlotTarget target);
  void DrawLegend(TKXGraphic& g, TCanvas& canvas, int i, int c, TPlotTarget target);
  void DrawThinningMark(TKXGraphic& g, TCanvas& canvas);
  void DrawToleranceBand(TKXGraphic& g, TCanvas& canvas, int k);
  float DiagramBottom(int c, int n) const;

  TZeitverlauf& block_;
};

}  // namespace velix::display

namespace velix::display {
// The metafile export: the picture drawn on a 1200 x 900 metafile without panels and legend
// fills, saved under fileName. False, with the file writer's reason, when the file cannot be
// written.
bool ExportTimePlotMetafile(TZeitverlauf& block, const std::string& fileName, std::string* reason = nullptr);
}  // namespace velix::display
