#pragma once
// TCanvas on QPainter: the screen (a widget's paint event), images, the PDF printer and SVG.
// Drawing is aliased and follows the classic pixel rules: rectangles and ellipses exclude their
// right and bottom edge, lines leave out their end pixel, a 1-pixel pen lies on the outermost
// pixels of a shape, hatch brushes are 8 x 8 tiles placed by BrushOrigin with a transparent
// ground, dashed lines of a 1-pixel pen have their gaps filled with the Brush colour while the
// Brush is solid (the class library's background mode).
//
// Pen modes are raster operations (they apply to the pen and to the brush of shapes, not to
// FillRect, FrameRect, text and bitmaps). Devices that have raster operations (images, and
// widgets, which paint into an image backing store) combine exactly; the PDF printer and SVG
// have none: there pmNop draws nothing, every other mode draws like pmCopy, and the XOR helpers
// (DrawFocusRect, InvertRect, PatInvert) draw nothing, since they are screen feedback only.
//
// Pixels are readable only on an image: GetPixel gives CLR_INVALID elsewhere, and FloodFill
// does nothing elsewhere.
//
// Tools are translated lazily: the last TPen/TBrush/TFont and their Qt forms are kept, so a
// primitive only converts a tool that really changed.
#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <functional>
#include <memory>

#include "platform/Canvas.h"
#include "platform/ui/TextMeasures.h"

class QImage;

namespace velix::ui {

// Where a figure's pixels may lie: within Grow pixels of the rectangle (Left, Top) to (Right, Bottom).
struct TFigureReach {
  int64_t Left, Top, Right, Bottom, Grow;
};

class TQtCanvas : public TCanvas {
 public:
  // Draws with a painter that is already active on its device (e.g. in a paint event). The
  // painter must outlive the canvas; its state is saved and restored around the canvas' life.
  explicit TQtCanvas(QPainter& painter);
  // Opens its own painter on the image (Format_RGB32 or ARGB32 images read back exactly).
  explicit TQtCanvas(QImage& image);
  ~TQtCanvas() override;
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  using TCanvas::Ellipse;
  using TCanvas::Rectangle;

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const TRect& r) override;
  void FrameRect(const TRect& r) override;
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(std::span<const TPoint> points) override;
  void Polyline(std::span<const TPoint> points) override;
  // Solid 1-pixel pens on pixel devices: all pieces' pixels in one drawing call.
  void PolyPolyline(std::span<const TPoint> points, std::span<const int> counts) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void TextOut(int x, int y, std::string_view text) override;
  void TextRect(const TRect& r, int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;
  TColor GetPixel(int x, int y) override;
  void GetPixels(const TRect& r, std::span<TColor> out) override;
  void SetPixel(int x, int y, TColor c) override;
  void FloodFill(int x, int y, TColor c, TFillStyle style) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void DrawFocusRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void PatInvert(const TRect& r) override;
  TRect ClipRect() const override;
  bool IsPrinter() const override { return printer_; }
  bool JoinsSolidRuns() const override { return true; }
  TPoint PixelsPerInch() const override;

  // True when the device combines pixels by raster operations (XOR and the other pen modes).
  bool HasRasterOps() const { return rasterOps_; }
  // How often a tool was translated into its Qt form (for checks of the cache).
  int ToolConversions() const { return conversions_; }

  static QColor ToQColor(TColor c);
  static TColor FromQRgb(unsigned rgb);

 private:
  void Init();
  // Applies the pen (or no pen), brush (or no brush) and the pen mode; false when nothing
  // is to be drawn (pmNop).
  bool UsePen(bool withBrush);
  void UseBrushOnly();
  void UseBrushOrigin();
  bool ApplyMode();
  const QPen& QtPen();
  const QBrush& QtBrush();
  const QFont& QtFont();
  bool DashedWithGaps() const;
  void StrokeLines(std::span<const TPoint> points);
  void PixelLines(std::span<const TPoint> points);
  // Long polylines under pens wider than a pixel go to Qt in batches of this many pieces.
  static constexpr int kPiecesAtOnce = 512;
  static bool RepeatsLeaveOnce(TPenMode mode);
  void StrokeInBatches(std::span<const TPoint> points);
  // Where 1-pixel lines may be written straight into the image's memory (Qt's cost per call is
  // the larger part for short lines): an unshared RGB32 image without transform, opacity or pen
  // mode in between, narrowed by a rectangular clip; a null rectangle when they may not.
  // With penMode false for text, which ignores the pen mode and always draws over what is there.
  QRect DirectArea(bool penMode = true) const;
  // Fills area (device pixels) with a solid brush straight in the image's rows where it may
  // (penMode: as a shape's brush, under the pen mode); false where Qt must fill it.
  bool FillDirect(const QRect& area, const QBrush& brush, bool penMode);
  // The classic pixels of each piece inside area in the pen colour, straight into the image.
  void PutPixels(const QRect& area, std::span<const TPoint> points, std::span<const int> counts);
  void StrokeArc(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // Draws the figure `draw` paints with the pen and brush in use (set by UsePen): from its kept
  // pixels (QtFigureCache.h) straight into the image where they may be written so, else through
  // the painter. geometry names the figure (a kind first, then its coordinates); every pixel it
  // may set lies within `grow` pixels of the rectangle from (left, top) to (right, bottom).
  void DrawFigure(std::span<const int> geometry, const TFigureReach& reach, bool withBrush,
                  const std::function<void(QPainter&)>& draw);
  void ArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void PaintText(const TRect* clip, int x, int y, std::string_view text, bool aligned);
  // The kept pixels of a label in the font colour, its baseline starting at (x, baseline),
  // inside area, straight into the image.
  void CopyTextPixels(const TTextPixels& pixels, const QRect& area, int64_t x, int64_t baseline);
  void XorPixels(const std::vector<QPoint>& pixels);

  std::unique_ptr<QPainter> own_;
  QPainter* p_ = nullptr;
  QImage* image_ = nullptr;
  bool rasterOps_ = false;
  bool printer_ = false;
  int conversions_ = 0;

  TPen lastPen_;
  QPen qpen_;
  bool penValid_ = false;
  TBrush lastBrush_;
  QBrush qbrush_;
  bool brushValid_ = false;
  TFont lastFont_;
  TQtFont qfont_;
  bool fontValid_ = false;
};

}  // namespace velix::ui
