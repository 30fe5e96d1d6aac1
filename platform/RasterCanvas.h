#pragma once
// A canvas that really sets pixels in a TBitmap, headless, so painting code can be tested by
// the pixels it leaves. It follows the classic rules where tests look: rectangles and ellipses
// exclude their right and bottom edge, a line leaves out its end pixel, the pen mode (pmXor,
// pmNot, ...) combines with the pixels below, flood fills are 4-connected. Background mode as in
// the class library: opaque with the Brush colour only while the Brush is bsSolid.
//
// Simplifications, fine for tests: wide pens have a square nib; dash styles apply to straight
// lines of width 1 (psDash 18/6, psDot 3/3, psDashDot 9/6/3/6, psDashDotDot 9/3/3/3/3/3);
// text uses the fixed metrics of RecordingCanvas.h and is drawn as one filled box per
// non-blank character (cell inset by 1 pixel left and right, 2 pixels top and bottom);
// orientations other than multiples of 90 degrees draw unrotated.
#include "platform/Canvas.h"
#include "platform/RasterGeometry.h"

namespace velix {

class TRasterCanvas : public TCanvas {
 public:
  // Draws into the bitmap, which must outlive the canvas.
  explicit TRasterCanvas(TBitmap& target) : bitmap_(target) {}

  TBitmap& Bitmap() { return bitmap_; }

  using TCanvas::Ellipse;  // keep the TRect forms visible beside the overrides
  using TCanvas::Rectangle;

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const TPoint> points) override;
  void Polyline(std::span<const TPoint> points) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void TextOut(int x, int y, std::string_view text) override;
  void TextRect(const TRect& r, int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor c) override;
  void FloodFill(int x, int y, TColor c, TFillStyle style) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void DrawFocusRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void PatInvert(const TRect& r) override;
  TRect ClipRect() const override { return {0, 0, bitmap_.Width(), bitmap_.Height()}; }

 private:
  struct PenCoverage {
    std::vector<TPoint> On;   // pixels in the pen colour
    std::vector<TPoint> Gap;  // gaps of a dashed pen that the opaque background fills
  };
  // strokes: straight pieces in drawing order; dash patterns run on across them when styled.
  PenCoverage CoverPen(const std::vector<raster::ClippedLine>& strokes, bool styled) const;
  // Single points, as a curve's outline gives them (no dash pattern runs along them): a flat
  // list, since a curve far larger than the image under a wide pen has one on nearly every row
  // the pen reaches the image from.
  PenCoverage CoverPoints(std::span<const TPoint> points) const;
  // Where drawing can reach the image: the image widened by the reach of the pen's nib, so
  // clipped outlines leave the same pixels in it.
  TRect Window() const;
  raster::ClippedLine Line(int x0, int y0, int x1, int y1, bool includeLast) const;
  TColor Combine(TColor dst, TColor src) const;
  bool BrushAt(int x, int y, TColor& c) const;
  void PaintBrush(const std::vector<TPoint>& pixels, bool useRop);
  // The brush along runs, leaving out the pixels of skip (sorted by row and column).
  void PaintBrushRuns(const std::vector<raster::PixelRun>& runs, const std::vector<TPoint>& skip, bool useRop);
  void PaintBrushSpan(std::span<TColor> row, int y, int from, int to, bool useRop);
  void PaintPen(const PenCoverage& pen);
  void PaintShape(const std::vector<raster::ClippedLine>& strokes, bool styled,
                  const std::vector<raster::PixelRun>& interior);
  // A curved shape: its outline as single points.
  void PaintShape(std::span<const TPoint> outline, const std::vector<raster::PixelRun>& interior);
  // The brush over the interior (and, without a pen, over the outline), then the pen.
  void PaintCovered(const PenCoverage& pen, std::span<const TPoint> outline,
                    const std::vector<raster::PixelRun>& interior);
  void PaintArcShape(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind);
  void PaintText(const TRect* clip, int x, int y, std::string_view text, bool aligned);

  TBitmap& bitmap_;
};

}  // namespace velix
