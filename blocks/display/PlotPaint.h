#pragma once
// How the plot blocks' windows are drawn: the whole picture of each block on any canvas through
// the plot engine (screen image, printer page, test canvas). The windows keep the scales the
// last picture used for their read-outs and segment drawing.
#include <array>

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/XYPlot.h"
#include "blocks/display/TimePlotPaint.h"
#include "foundation/KXGraphic.h"

namespace velix::display {

// The frequency-response plotter: the signals of the last run (upper plot) and the points as a
// Bode or Nyquist plot (lower plot). SavedScales as the read-out needs them: [1] input or common
// axis, [2] response axis, [3] gain or imaginary axis, [4] phase axis.
struct TBodePainter {
  std::array<TAxisScale, 5> SavedScales{};
  TAxisScale SignalX, ResponseX;
  std::array<float, 4> SignalArea{}, ResponseArea{};  // left, bottom, width, height
  void DrawSignals(TBodePlot& b, TCanvas& canvas, const TRect& rect, bool printing);
  void DrawResponse(TBodePlot& b, TCanvas& canvas, const TRect& rect, bool printing);
  // The measuring read-out at pixel (x, y) of the signal plot (plot 0) or the response plot
  // (plot 1), with the scales of the last pictures; false outside the plot area.
  bool ReadOut(const TBodePlot& b, TCanvas& canvas, const TRect& rect, int plot, int x, int y, std::string& text) const;
};

// What a measuring read-out needs of a drawn plot: its area and the scales it was drawn with.
struct TPlotScales {
  float Left = 0, Bottom = 0, Width = 0, Height = 0;  // logical units of a 1 x 1 device
  TAxisScale X, Y;
  bool XLog = false, YLog = false;
};
// " x, y " (each "%8.4g") at pixel (x, y) of a plot drawn on rect; false outside its area.
bool PlotReadOut(const TPlotScales& s, TCanvas& canvas, const TRect& rect, int x, int y, std::string& text);

void DrawSpectrum(TFFT& b, TCanvas& canvas, const TRect& rect);
// fullRepaint: automatic scaling recomputes the ranges (only on a whole repaint).
// scales: the plot's area and scales, for the segments of the steps, when wanted.
void DrawTrajectory(TXYPlot& b, TCanvas& canvas, const TRect& rect, TPlotTarget target, bool fullRepaint,
                    TPlotScales* scales = nullptr);
// Only the newest segment of the trajectory, with the scales of the last picture (a stored
// sample; a trajectory leaving the plot area is clipped until the next whole repaint).
void DrawTrajectorySegment(TXYPlot& b, TCanvas& canvas, const TRect& rect, const TPlotScales& scales);

// selected: the curve drawn red and wide on the screen with colours off (-1: none). scales: the
// plot's area and scales for the read-out, when wanted.
void DrawMultiPlot(TMultiPlot& b, TCanvas& canvas, const TRect& rect, TPlotTarget target, int selected,
                   TPlotScales* scales = nullptr);
// The printer's picture (titles at the right) as a 1600 x 1200 metafile; false, with the file
// writer's reason, when the file cannot be written.
bool ExportMultiPlotMetafile(TMultiPlot& b, const std::string& fileName, std::string* reason = nullptr);
// The bar graph's 100 x 200 client area; background: the window picture, drawn first when set.
void DrawBargraph(TBargraph& b, TCanvas& canvas, const TBitmap* background);

// The recorder's picture; PlotRect is left as the white interior the steps scroll.
struct TRecorderPainter {
  TRect PlotRect;
  double PixelsPerSecond = 0;
  // Only the traces, over what the canvas holds (the columns where a step's new segment meets
  // the moved picture: erasing them could lose a moved line the samples put a pixel further).
  bool CurvesOnly = false;
  void Draw(TRecorder& b, TCanvas& canvas, const TRect& rect, bool printing);
};

// The oscilloscope's screen; with scaleTexts the three scale rows (for the clipboard picture).
void DrawScope(TScope& b, TCanvas& canvas, const TRect& rect, bool scaleTexts);
// Only the newest segment of each trace, over the screen as DrawScope left it (a stored sample).
void DrawScopeSegment(TScope& b, TCanvas& canvas, const TRect& rect);

}  // namespace velix::display
