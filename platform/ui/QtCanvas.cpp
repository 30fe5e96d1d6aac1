#include "platform/ui/QtCanvas.h"
#include "platform/ui/ImageBitmap.h"
#include "platform/ui/QtFigureCache.h"

#include "platform/ui/TextMeasures.h"

#include "platform/ArcShapeCache.h"
#include "platform/FloodRuns.h"
#include "platform/RasterGeometry.h"

#include <QImage>
#include <QPaintEngine>
#include <QPolygon>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace velix::ui {
namespace {

bool HatchAt(TBrushStyle style, int dx, int dy) {
  switch (style) {
    case bsHorizontal: return dy == 0;
    case bsVertical: return dx == 0;
    case bsFDiagonal: return dx == dy;
    case bsBDiagonal: return dx + dy == 7;
    case bsCross: return dx == 0 || dy == 0;
    case bsDiagCross: return dx == dy || dx + dy == 7;
    default: return false;
  }
}

QImage ToQImage(const TBitmap& b) {
  QImage img(b.Width(), b.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < b.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = b.Pixel(x, y);
      const bool clear = b.Transparent && c == b.TransparentColor;
      line[x] = clear ? qRgba(0, 0, 0, 0) : qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return img;
}

QPainter::CompositionMode RasterOp(TPenMode mode) {
  switch (mode) {
    case pmBlack: return QPainter::RasterOp_ClearDestination;
    case pmWhite: return QPainter::RasterOp_SetDestination;
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// The box QPainter draws an ellipse, arc or rounded rectangle in for the corners (x1, y1) and
// (x2, y2), the lower right excluded; counted in doubles, as the corners may lie the whole int
// range apart. A width or height below zero means nothing to draw.
QRectF FigureBox(int x1, int y1, int x2, int y2) {
  return QRectF(x1, y1, double(x2) - x1 - 1, double(y2) - y1 - 1);
}

// Angle in degrees, counter-clockwise from 3 o'clock, of the ellipse parameter where the radial
// from the centre of the box through (px, py) meets the ellipse (QPainter's arc angles).
double ArcAngle(const QRectF& box, int px, int py) {
  const double a = std::max(box.width() / 2, 0.5), b = std::max(box.height() / 2, 0.5);
  const double dx = px - box.center().x(), dy = box.center().y() - py;
  return std::atan2(dy / b, dx / a) * 180 / std::numbers::pi;
}

}  // namespace

TQtCanvas::TQtCanvas(QPainter& painter) : p_(&painter) {
  p_->save();
  Init();
}

TQtCanvas::TQtCanvas(QImage& image) : own_(std::make_unique<QPainter>(&image)), p_(own_.get()), image_(&image) {
  Init();
}

TQtCanvas::~TQtCanvas() {
  if (own_) {
    own_->end();
  } else {
    p_->restore();
  }
}

void TQtCanvas::Init() {
  p_->setRenderHint(QPainter::Antialiasing, false);
  p_->setRenderHint(QPainter::TextAntialiasing, false);
  p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
  QPaintDevice* dev = p_->device();
  if (!image_ && dev && dev->devType() == QInternal::Image) image_ = static_cast<QImage*>(dev);
  printer_ = dev && dev->devType() == QInternal::Printer;
  // Vector engines (PDF, SVG) claim raster operations but cannot honour them.
  rasterOps_ = p_->paintEngine() && p_->paintEngine()->type() == QPaintEngine::Raster;
  if (dev) Font.PixelsPerInch = dev->logicalDpiY();
}

QColor TQtCanvas::ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

TColor TQtCanvas::FromQRgb(unsigned rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

TBitmap ImageToBitmap(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TBitmap bmp(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::span<TColor> row = bmp.Row(y);
    for (int x = 0; x < rgb.width(); ++x) row[static_cast<size_t>(x)] = TQtCanvas::FromQRgb(line[x]);
  }
  return bmp;
}

// ---- tools --------------------------------------------------------------------------------

const QPen& TQtCanvas::QtPen() {
  if (penValid_ && lastPen_ == Pen) return qpen_;
  ++conversions_;
  lastPen_ = Pen;
  penValid_ = true;
  if (Pen.Style == psClear) {
    qpen_ = QPen(Qt::NoPen);
    return qpen_;
  }
  const int w = std::max(1, Pen.Width);
  qpen_ = QPen(QBrush(ToQColor(Pen.Color)), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  if (w == 1) {
    // The classic dash lengths in pixels; wider pens draw solid.
    switch (Pen.Style) {
      case psDash: qpen_.setDashPattern({18, 6}); break;
      case psDot: qpen_.setDashPattern({3, 3}); break;
      case psDashDot: qpen_.setDashPattern({9, 6, 3, 6}); break;
      case psDashDotDot: qpen_.setDashPattern({9, 3, 3, 3, 3, 3}); break;
      default: break;
    }
  }
  return qpen_;
}

const QBrush& TQtCanvas::QtBrush() {
  if (brushValid_ && lastBrush_ == Brush) return qbrush_;
  ++conversions_;
  lastBrush_ = Brush;
  brushValid_ = true;
  if (Brush.Bitmap && !Brush.Bitmap->Empty()) {
    qbrush_ = QBrush(ToQImage(*Brush.Bitmap));
  } else if (Brush.Style == bsClear) {
    qbrush_ = QBrush(Qt::NoBrush);
  } else if (Brush.Style == bsSolid) {
    qbrush_ = QBrush(ToQColor(Brush.Color));
  } else {
    // Hatches are 8 x 8 tiles with a transparent ground (the background mode of hatched brushes).
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb c = ToQColor(Brush.Color).rgb();
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (HatchAt(Brush.Style, x, y)) tile.setPixel(x, y, c);
      }
    }
    qbrush_ = QBrush(tile);
  }
  return qbrush_;
}

const QFont& TQtCanvas::QtFont() {
  if (fontValid_ && lastFont_ == Font) return qfont_.Font;
  ++conversions_;
  lastFont_ = Font;
  fontValid_ = true;
  qfont_ = TTextMeasures::Font(Font, p_->device());
  return qfont_.Font;
}

bool TQtCanvas::DashedWithGaps() const {
  return Pen.Style != psSolid && Pen.Style != psClear && Pen.Style != psInsideFrame && Pen.Width <= 1 &&
         Brush.Style == bsSolid && !Brush.Bitmap;
}

bool TQtCanvas::ApplyMode() {
  if (Pen.Mode == pmNop) return false;
  p_->setCompositionMode(rasterOps_ ? RasterOp(Pen.Mode) : QPainter::CompositionMode_SourceOver);
  return true;
}

bool TQtCanvas::UsePen(bool withBrush) {
  if (!ApplyMode()) return false;
  p_->setPen(QtPen());
  static const QBrush noBrush(Qt::NoBrush);
  p_->setBrush(withBrush ? QtBrush() : noBrush);
  UseBrushOrigin();
  if (DashedWithGaps()) {
    p_->setBackgroundMode(Qt::OpaqueMode);
    p_->setBackground(QBrush(ToQColor(Brush.Color)));
  } else {
    p_->setBackgroundMode(Qt::TransparentMode);
  }
  return true;
}

void TQtCanvas::UseBrushOrigin() {
  // Qt sets its brush up again for every origin it is given, changed or not.
  const QPoint origin(BrushOrigin.X, BrushOrigin.Y);
  if (p_->brushOrigin() != origin) p_->setBrushOrigin(origin);
}

void TQtCanvas::UseBrushOnly() {
  p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  UseBrushOrigin();
}

// ---- lines and shapes ---------------------------------------------------------------------

static std::vector<int> DashRuns(TPenStyle style) {
  switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

namespace {

// The part of the logical plane that can reach the device (with a pixel to spare), so lines with
// huge coordinates are walked only where they can show.
TRect LogicalWindow(const QPainter& p) {
  const QPaintDevice* dev = p.device();
  QRect area(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
  if (!p.transform().isIdentity()) {
    bool invertible = false;
    const QTransform back = p.transform().inverted(&invertible);
    if (!invertible) return raster::kEverywhere;
    area = back.mapRect(QRectF(area)).toAlignedRect();
  }
  return {area.left() - 2, area.top() - 2, area.left() + area.width() + 2, area.top() + area.height() + 2};
}

// Rectangle corners far outside the device moved in to a fixed distance beyond it: Qt drops
// shapes whose coordinates overflow its fixed-point range, and widths of far-apart ints overflow.
// Coordinates within the distance stay as they are, so ordinary pictures draw unchanged.
TRect NearRect(const QPainter& p, TRect r) {
  constexpr int kReach = 1 << 16;
  const TRect w = LogicalWindow(p);
  if (w == raster::kEverywhere) return r;
  auto near = [](int v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, 0LL + lo - kReach, 0LL + hi + kReach));
  };
  return {near(r.Left, w.Left, w.Right), near(r.Top, w.Top, w.Bottom), near(r.Right, w.Left, w.Right),
          near(r.Bottom, w.Top, w.Bottom)};
}

// r as a QRect, its far corners moved in near the device first; empty when even then it spans
// more than an int holds (a transform that shows nothing).
QRect DeviceRect(const QPainter& p, const TRect& r) {
  const TRect near = NearRect(p, r);
  const int64_t w = int64_t{near.Right} - near.Left, h = int64_t{near.Bottom} - near.Top;
  if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max()) return {};
  return {near.Left, near.Top, static_cast<int>(w), static_cast<int>(h)};
}

// How an ellipse in `box` stands to the visible window: wholly apart from it, covering it with
// its inside (the outline, as wide as the pen, stays clear of it), or crossing it. Qt walks the
// whole outline of an ellipse, however little of it shows, at a cost growing with its size; the
// first two need no outline. The measures are kept on the safe side of Qt's drawing (its curves
// stray up to 0.03 % of the radius outwards, its pens reach half their width and a pixel), and
// ellipses wider than Qt rasterises exactly are left to Qt whole.
enum class TEllipseCover { Apart, Covers, Crosses };

TEllipseCover EllipseCover(const QRectF& box, int penWidth, const TRect& window) {
  constexpr double kExactSpan = 131071;
  if (window == raster::kEverywhere || box.width() > kExactSpan || box.height() > kExactSpan)
    return TEllipseCover::Crosses;
  const double reach = std::max(1, penWidth) + 3.0;
  const double left = window.Left, top = window.Top, right = window.Right, bottom = window.Bottom;
  if (box.left() - reach > right || box.right() + reach < left || box.top() - reach > bottom ||
      box.bottom() + reach < top)
    return TEllipseCover::Apart;
  const double a = box.width() / 2, b = box.height() / 2, inner = std::min(a, b);
  if (inner <= reach) return TEllipseCover::Crosses;
  const double cx = box.center().x(), cy = box.center().y();
  // The ellipse's own measure of a point: 1 on the outline, growing with the distance from the
  // centre; the window's nearest and farthest points under it are found axis by axis. A point
  // whose measure lies `reach / inner` beyond 1 (or short of it) is at least `reach` pixels from
  // the outline, the ellipse holding the circle of radius `inner` about its centre.
  auto measure = [&](double dx, double dy) { return std::hypot(dx / a, dy / b); };
  const double nearest = measure(std::clamp(cx, left, right) - cx, std::clamp(cy, top, bottom) - cy);
  const double farthest = measure(std::max(cx - left, right - cx), std::max(cy - top, bottom - cy));
  const double slack = 0.001 + reach / inner;
  if (nearest > 1 + slack) return TEllipseCover::Apart;
  if (farthest < 1 - slack) return TEllipseCover::Covers;
  return TEllipseCover::Crosses;
}

// The classic pixels of every piece of a PolyPolyline (each segment without its end pixel)
// that lie in window.
template <class F>
void ForEachPiecePixel(std::span<const TPoint> points, std::span<const int> counts, const TRect& window, F&& visit) {
  size_t at = 0;
  for (const int n : counts) {
    if (n < 0 || at + static_cast<size_t>(n) > points.size()) break;
    for (size_t i = at; i + 1 < at + static_cast<size_t>(n); ++i)
      raster::ForEachClippedLinePixel(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, false, window, visit);
    at += static_cast<size_t>(n);
  }
}

// 32-bit images without premultiplication: their rows hold the colours as they are read and written.
bool PlainRows(const QImage& image) {
  return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
}

// Sets the pixels of runs (Row, Left, Right exclusive) inside `area` (part of a 32-bit image) to
// `colour`, straight in the rows.
template <class Run>
void WriteRowRuns(QImage& image, const QRect& area, const std::vector<Run>& runs, QRgb colour) {
  colour |= 0xFF000000u;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (const Run& r : runs) {
    if (r.Row < area.top() || r.Row > area.bottom()) continue;
    const int from = std::max(r.Left, area.left()), to = std::min(r.Right, area.right() + 1);
    if (from < to) std::fill(bits + r.Row * stride + from, bits + r.Row * stride + to, colour);
  }
}

// Sets the points inside `area` (part of a 32-bit image) to `colour`, straight in the rows.
void WriteRowPoints(QImage& image, const QRect& area, std::span<const TPoint> points, TColor colour) {
  const QRgb c = TQtCanvas::ToQColor(colour).rgb() | 0xFF000000u;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const int x0 = area.left(), y0 = area.top();
  const unsigned w = static_cast<unsigned>(area.width()), h = static_cast<unsigned>(area.height());
  for (const TPoint& q : points)
    if (static_cast<unsigned>(q.X - x0) < w && static_cast<unsigned>(q.Y - y0) < h) bits[q.Y * stride + q.X] = c;
}

// The figures Qt draws that the figure cache keeps, told apart in its keys.
enum TFigureKind : int { kFigureEllipse = 1, kFigureArc, kFigurePolygon, kFigurePolyline, kFigureRoundRect, kFigureRectangle };

// How far a figure's pixels may lie beyond its coordinates under a pen of width w: half the pen
// and a pixel, and as much again for a miter join (Qt's miter limit is two half widths).
int64_t FigureGrow(int w) { return 2 * int64_t{std::max(1, w)} + 3; }

// The reach of a point list.
TFigureReach PointsReach(std::span<const TPoint> points, int w) {
  TFigureReach r{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN, FigureGrow(w)};
  for (const TPoint& q : points) {
    r.Left = std::min<int64_t>(r.Left, q.X), r.Top = std::min<int64_t>(r.Top, q.Y);
    r.Right = std::max<int64_t>(r.Right, q.X), r.Bottom = std::max<int64_t>(r.Bottom, q.Y);
  }
  return r;
}

// The reach of a figure in the box with the corners (x1, y1) and (x2, y2).
TFigureReach BoxReach(int x1, int y1, int x2, int y2, int w) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), FigureGrow(w)};
}

}  // namespace

void TQtCanvas::DrawFigure(std::span<const int> geometry, const TFigureReach& reach, bool withBrush,
                           const std::function<void(QPainter&)>& draw) {
  const bool plainPen = Pen.Style == psClear || Pen.Style == psSolid || Pen.Style == psInsideFrame;
  const bool plainBrush = !withBrush || ((Brush.Style == bsSolid || Brush.Style == bsClear) && !Brush.Bitmap);
  if (rasterOps_ && plainPen && plainBrush && !p_->hasClipping()) {
    if (const QRect area = DirectArea(); !area.isNull()) {
      const bool brush = withBrush && Brush.Style == bsSolid;
      // The reach as far as it meets the device (coordinates far beyond it are moved in near it).
      auto near = [](int64_t v, int hi) { return static_cast<int>(std::clamp<int64_t>(v, -2, int64_t{hi} + 2)); };
      const int w = image_->width(), h = image_->height();
      const QRect inReach(QPoint(near(reach.Left - reach.Grow, w), near(reach.Top - reach.Grow, h)),
                          QPoint(near(reach.Right + reach.Grow, w), near(reach.Bottom + reach.Grow, h)));
      if (const auto kept = KeptFigure(geometry, image_->size(), QtPen(), brush, inReach, draw)) {
        if (brush) WriteRowRuns(*image_, area, kept->Inside, ToQColor(Brush.Color).rgb());
        WriteRowRuns(*image_, area, kept->Outline, ToQColor(Pen.Color).rgb());
        return;
      }
    }
  }
  draw(*p_);
}

void TQtCanvas::PixelLines(std::span<const TPoint> points) {
  // On pixel devices a 1-pixel pen sets exactly the classic line pixels (each piece without its
  // end pixel), with the dash pattern running on across the pieces.
  const std::vector<int> runs = DashRuns(Pen.Style);
  if (const QRect area = runs.empty() ? DirectArea() : QRect(); !area.isNull()) {
    const int one[] = {static_cast<int>(points.size())};
    PutPixels(area, points, one);
    return;
  }
  int period = 0;
  for (int r : runs) period += r;
  std::vector<QPoint> on, gap;
  const TRect window = LogicalWindow(*p_);
  long long base = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const raster::ClippedLine line =
        raster::ClipLinePixels(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, false, window);
    long long step = base + line.First;
    base += line.Total;
    for (const TPoint& q : line.Points) {
      bool isOn = true;
      if (period > 0) {
        int pos = static_cast<int>(step++ % period), k = 0;
        while (pos >= runs[static_cast<std::size_t>(k)]) pos -= runs[static_cast<std::size_t>(k++)];
        isOn = k % 2 == 0;
      }
      (isOn ? on : gap).emplace_back(q.X, q.Y);
    }
  }
  p_->setPen(QPen(ToQColor(Pen.Color), 1));
  if (!on.empty()) p_->drawPoints(on.data(), static_cast<int>(on.size()));
  if (DashedWithGaps() && !gap.empty()) {
    p_->setPen(QPen(ToQColor(Brush.Color), 1));
    p_->drawPoints(gap.data(), static_cast<int>(gap.size()));
  }
}

void TQtCanvas::StrokeLines(std::span<const TPoint> points) {
  if (points.size() < 2 || Pen.Style == psClear || !UsePen(false)) return;
  if (rasterOps_ && Pen.Width <= 1) {
    PixelLines(points);
    return;
  }
  if (rasterOps_ && points.size() > 2 * kPiecesAtOnce + 1 && RepeatsLeaveOnce(Pen.Mode) &&
      !p_->testRenderHint(QPainter::Antialiasing)) {
    StrokeInBatches(points);
    return;
  }
  // Short lists (most strokes are one or a few pieces) stay on the stack.
  QVarLengthArray<QPoint, 64> poly;
  QVarLengthArray<int, 130> key;
  poly.reserve(static_cast<qsizetype>(points.size()));
  key.append(kFigurePolyline);
  for (const TPoint& q : points) {
    poly.append(QPoint(q.X, q.Y));
    key.append(q.X);
    key.append(q.Y);
  }
  DrawFigure(key, PointsReach(points, Pen.Width), false,
             [&](QPainter& p) { p.drawPolyline(poly.constData(), static_cast<int>(poly.size())); });
}

bool TQtCanvas::RepeatsLeaveOnce(TPenMode mode) {
  switch (mode) {
    case pmCopy: case pmBlack: case pmWhite: case pmNotCopy:
    case pmMerge: case pmMask: case pmMergeNotPen: case pmMaskNotPen: return true;
    default: return false;
  }
}

void TQtCanvas::StrokeInBatches(std::span<const TPoint> points) {
  // Qt's rasterizer slows down far faster than the outline grows: a spring of 65,000 sections
  // drawn over a few hundred pixels takes over a second as one path and a twentieth of that in
  // batches. Batches that share one piece keep every join; repeated points are left out first
  // (Qt skips the empty pieces within a path, but one at a batch's edge would change its join).
  // Drawing a pixel twice leaves what drawing it once leaves in the modes this is used for.
  QPolygon kept;
  kept.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& p : points) {
    const QPoint q(p.X, p.Y);
    if (kept.isEmpty() || kept.constLast() != q) kept << q;
  }
  const qsizetype n = kept.size();
  if (n < 2) return;
  for (qsizetype s = 0; s + 1 < n; s += kPiecesAtOnce)
    p_->drawPolyline(kept.constData() + s, static_cast<int>(std::min<qsizetype>(kPiecesAtOnce + 2, n - s)));
}

void TQtCanvas::LineTo(int x, int y) {
  const TPoint pts[] = {PenPos, {x, y}};
  PenPos = {x, y};
  if (pts[0] == pts[1]) return;
  StrokeLines(pts);
}

void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const bool penless = Pen.Style == psClear;
  if (penless) {
    // Without a pen the brush leaves out the last column and row, where the pen's outline would
    // lie: a pen-less rectangle is one pixel narrower and lower than the same one with a pen.
    if (0LL + x2 - x1 < 2 || 0LL + y2 - y1 < 2) return;
    --x2, --y2;
  }
  const TRect near = NearRect(*p_, {x1, y1, x2, y2});
  x1 = near.Left, y1 = near.Top, x2 = near.Right, y2 = near.Bottom;
  if (x2 - x1 < 1 || y2 - y1 < 1 || !ApplyMode()) return;
  const QBrush& brush = QtBrush();
  UseBrushOrigin();
  if (penless) {
    const QRect all(x1, y1, x2 - x1, y2 - y1);
    if (!FillDirect(all, brush, true)) p_->fillRect(all, brush);
    return;
  }
  const int w = std::max(1, Pen.Width);
  if (x2 - x1 <= 2 || y2 - y1 <= 2) {
    // No inside: the pen covers the whole rectangle (grown by the pen width).
    UsePen(false);
    const QRect all(QPoint(x1 - (w - 1) / 2, y1 - (w - 1) / 2), QPoint(x2 - 1 + w / 2, y2 - 1 + w / 2));
    p_->fillRect(all, ToQColor(Pen.Color));
    return;
  }
  // The interior and the outline are drawn apart, so a combining mode touches each pixel once.
  const QRect inside(QPoint(x1 + w / 2 + 1, y1 + w / 2 + 1), QPoint(x2 - (w - 1) / 2 - 2, y2 - (w - 1) / 2 - 2));
  const bool fillInside = brush.style() != Qt::NoBrush && inside.isValid();
  UsePen(fillInside);
  // A 1-pixel path through the outermost pixels; wider pens grow around it.
  const double shift = (w % 2 == 0) ? 0.5 : 0.0;
  const QRectF outline(x1 + shift, y1 + shift, x2 - x1 - 1, y2 - y1 - 1);
  const int key[] = {kFigureRectangle, x1, y1, x2, y2};
  DrawFigure(key, BoxReach(x1, y1, x2, y2, w), fillInside, [&](QPainter& p) {
    if (fillInside) p.fillRect(inside, p.brush());
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
  });
}

bool TQtCanvas::FillDirect(const QRect& area, const QBrush& brush, bool penMode) {
  // A solid brush sets every pixel of a small rectangle to its colour: straight into the rows (a
  // label's fill comes as many one-row rectangles, where Qt's cost per call is the larger part;
  // Qt fills large areas faster).
  if (brush.style() != Qt::SolidPattern || int64_t{area.width()} * area.height() > 1024) return false;
  const QRect allowed = DirectArea(penMode);
  if (allowed.isNull()) return false;
  const QRect direct = allowed & area;
  const QRgb colour = brush.color().rgb() | 0xFF000000u;
  auto* bits = reinterpret_cast<QRgb*>(image_->bits());
  const qsizetype stride = image_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (int y = direct.top(); y <= direct.bottom() && !direct.isEmpty(); ++y)
    std::fill_n(bits + y * stride + direct.left(), direct.width(), colour);
  return true;
}

void TQtCanvas::FillRect(const TRect& rect) {
  const QRect area = DeviceRect(*p_, rect);
  if (area.isEmpty()) return;
  UseBrushOnly();
  const QBrush& brush = QtBrush();
  if (FillDirect(area, brush, false)) return;
  p_->fillRect(area, brush);
}

void TQtCanvas::FrameRect(const TRect& rect) {
  const QRect a = DeviceRect(*p_, rect);
  if (a.isEmpty()) return;
  UseBrushOnly();
  const QBrush& b = QtBrush();
  const int w = a.width(), h = a.height();
  p_->fillRect(QRect(a.left(), a.top(), w, 1), b);
  if (h > 1) p_->fillRect(QRect(a.left(), a.bottom(), w, 1), b);
  if (h > 2) {
    p_->fillRect(QRect(a.left(), a.top() + 1, 1, h - 2), b);
    if (w > 1) p_->fillRect(QRect(a.right(), a.top() + 1, 1, h - 2), b);
  }
}

void TQtCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  const QRectF box = FigureBox(x1, y1, x2, y2);
  if (box.width() < 0 || box.height() < 0 || !UsePen(true)) return;
  const int key[] = {kFigureRoundRect, x1, y1, x2, y2, w, h};
  DrawFigure(key, BoxReach(x1, y1, x2, y2, Pen.Width), true, [&](QPainter& p) { p.drawRoundedRect(box, w / 2.0, h / 2.0); });
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const QRectF box = FigureBox(x1, y1, x2, y2);
  if (box.width() < 0 || box.height() < 0) return;
  const TRect window = LogicalWindow(*p_);
  switch (EllipseCover(box, Pen.Style == psClear ? 0 : Pen.Width, window)) {
    case TEllipseCover::Apart: return;
    case TEllipseCover::Covers:
      // Only the brush shows, over the whole window (on vector devices the shape is kept).
      if (!rasterOps_) break;
      if (const QBrush& brush = QtBrush(); brush.style() != Qt::NoBrush && ApplyMode()) {
        UseBrushOrigin();
        p_->fillRect(QRect(window.Left, window.Top, window.Right - window.Left, window.Bottom - window.Top), brush);
      }
      return;
    case TEllipseCover::Crosses: break;
  }
  if (!UsePen(true)) return;
  const int key[] = {kFigureEllipse, x1, y1, x2, y2};
  DrawFigure(key, BoxReach(x1, y1, x2, y2, Pen.Width), true, [&](QPainter& p) { p.drawEllipse(box); });
}

void TQtCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty() || !UsePen(true)) return;
  // A point repeating the one before adds a piece of no length, which changes neither the fill
  // nor the outline but costs Qt an edge: curves rounded to pixels repeat many of theirs.
  QVarLengthArray<QPoint, 64> poly;
  QVarLengthArray<int, 130> key;
  poly.reserve(static_cast<qsizetype>(points.size()));
  key.append(kFigurePolygon);
  for (const TPoint& p : points) {
    const QPoint q(p.X, p.Y);
    if (poly.isEmpty() || poly.back() != q) {
      poly.append(q);
      key.append(q.x());
      key.append(q.y());
    }
  }
  DrawFigure(key, PointsReach(points, Pen.Width), true,
             [&](QPainter& p) { p.drawPolygon(poly.constData(), static_cast<int>(poly.size()), Qt::OddEvenFill); });
}

void TQtCanvas::Polyline(std::span<const TPoint> points) { StrokeLines(points); }

QRect TQtCanvas::DirectArea(bool penMode) const {
  // A view transform (viewport and window) counts as moving pixels even where it maps 1:1.
  if (!image_ || !image_->isDetached() || (penMode && Pen.Mode != pmCopy) || !p_->transform().isIdentity() ||
      p_->viewTransformEnabled() || p_->opacity() != 1.0 ||
      (penMode && p_->compositionMode() != QPainter::CompositionMode_SourceOver) ||
      (!PlainRows(*image_) && image_->format() != QImage::Format_ARGB32_Premultiplied))
    return {};
  QRect area = image_->rect();
  if (p_->hasClipping()) {
    const QRegion clip = p_->clipRegion();
    if (clip.rectCount() != 1) return {};
    area &= clip.boundingRect();
  }
  return area.isEmpty() ? QRect() : area;
}

void TQtCanvas::PutPixels(const QRect& area, std::span<const TPoint> points, std::span<const int> counts) {
  const QRgb colour = ToQColor(Pen.Color).rgb() | 0xFF000000u;
  const int x0 = area.left(), y0 = area.top(), w = area.width(), h = area.height();
  auto* bits = reinterpret_cast<QRgb*>(image_->bits());
  const qsizetype stride = image_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  ForEachPiecePixel(points, counts, LogicalWindow(*p_), [&](int x, int y) {
    if (static_cast<unsigned>(x - x0) < static_cast<unsigned>(w) && static_cast<unsigned>(y - y0) < static_cast<unsigned>(h))
      bits[y * stride + x] = colour;
  });
}

void TQtCanvas::PolyPolyline(std::span<const TPoint> points, std::span<const int> counts) {
  if (!rasterOps_ || Pen.Width > 1 || Pen.Style != psSolid) {
    TCanvas::PolyPolyline(points, counts);
    return;
  }
  if (!UsePen(false)) return;
  if (const QRect area = DirectArea(); !area.isNull()) {
    PutPixels(area, points, counts);
    return;
  }
  std::vector<QPoint> on;
  on.reserve(points.size() * 2);
  ForEachPiecePixel(points, counts, LogicalWindow(*p_), [&on](int x, int y) { on.emplace_back(x, y); });
  p_->setPen(QPen(ToQColor(Pen.Color), 1));
  if (!on.empty()) p_->drawPoints(on.data(), static_cast<int>(on.size()));
}

// kind 0: arc, 1: chord, 2: pie.
void TQtCanvas::StrokeArc(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const QRectF box = FigureBox(x1, y1, x2, y2);
  if (box.width() < 0 || box.height() < 0 || !UsePen(kind != 0)) return;
  const double start = ArcAngle(box, x3, y3);
  double span = ArcAngle(box, x4, y4) - start;
  while (span <= 1e-9) span += 360;  // counter-clockwise; equal radials give the full turn
  const int a = static_cast<int>(std::lround(start * 16)), s = static_cast<int>(std::lround(span * 16));
  const int key[] = {kFigureArc, kind, x1, y1, x2, y2, a, s};
  DrawFigure(key, BoxReach(x1, y1, x2, y2, Pen.Width), kind != 0, [&](QPainter& p) {
    if (kind == 0) {
      p.drawArc(box, a, s);
    } else if (kind == 1) {
      p.drawChord(box, a, s);
    } else {
      p.drawPie(box, a, s);
    }
  });
}

void TQtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // Qt's arc path stops a pixel short of the box's last column and row for boxes of even size,
  // where its ellipse reaches them: an outline closed by arcs and lines would stay open there.
  // A thin solid arc takes its ellipse's outline pixels on the sweep instead.
  if (!rasterOps_ || Pen.Width > 1 || Pen.Style != psSolid) {
    StrokeArc(0, x1, y1, x2, y2, x3, y3, x4, y4);
    return;
  }
  if (!UsePen(false)) return;
  const TRect window = LogicalWindow(*p_);
  const std::shared_ptr<const raster::ArcShapeRuns> shape =
      raster::CachedArcShape(0, x1, y1, x2, y2, x3, y3, x4, y4, window, window);
  const std::vector<TPoint>& arc = shape->Outline;
  if (arc.empty()) return;
  if (const QRect area = DirectArea(); !area.isNull()) {
    WriteRowPoints(*image_, area, arc, Pen.Color);
    return;
  }
  std::vector<QPoint> on;
  on.reserve(arc.size());
  for (const TPoint& q : arc) on.emplace_back(q.X, q.Y);
  p_->setPen(QPen(ToQColor(Pen.Color), 1));
  p_->drawPoints(on.data(), static_cast<int>(on.size()));
}

// kind 1: chord, 2: pie. Qt's chord and pie stop a pixel short of the box's last column and row
// for boxes of even size, as its arc does: a filled chord beside an outline of arcs (a tank's
// liquid in its vessel) would leave a strip between them. With a thin solid or no pen and a solid
// or no brush they take the pixels of the same ellipse the arcs take.
void TQtCanvas::ArcShape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const bool thinPen = Pen.Style == psClear || (Pen.Style == psSolid && Pen.Width <= 1);
  const bool plainBrush = (Brush.Style == bsSolid || Brush.Style == bsClear) && !Brush.Bitmap;
  if (!rasterOps_ || Pen.Mode != pmCopy || !thinPen || !plainBrush) {
    StrokeArc(kind, x1, y1, x2, y2, x3, y3, x4, y4);
    return;
  }
  if (!ApplyMode()) return;
  const TRect window = LogicalWindow(*p_);
  const std::shared_ptr<const raster::ArcShapeRuns> shape =
      raster::CachedArcShape(kind, x1, y1, x2, y2, x3, y3, x4, y4, window, window);
  if (const QRect area = DirectArea(); !area.isNull()) {
    // Straight into the image's rows: the inside run by run, then the outline over it.
    if (Brush.Style == bsSolid) WriteRowRuns(*image_, area, shape->Interior, ToQColor(Brush.Color).rgb());
    if (Pen.Style == psSolid) WriteRowPoints(*image_, area, shape->Outline, Pen.Color);
    return;
  }
  std::vector<QPoint> on;
  const auto put = [&](const std::vector<TPoint>& pixels, TColor colour) {
    if (pixels.empty()) return;
    on.clear();
    on.reserve(pixels.size());
    for (const TPoint& q : pixels) on.emplace_back(q.X, q.Y);
    p_->setPen(QPen(ToQColor(colour), 1));
    p_->drawPoints(on.data(), static_cast<int>(on.size()));
  };
  if (Brush.Style == bsSolid) put(raster::RunPixels(shape->Interior), Brush.Color);
  if (Pen.Style == psSolid) put(shape->Outline, Pen.Color);
}

void TQtCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  ArcShape(1, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TQtCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  ArcShape(2, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---- text ---------------------------------------------------------------------------------

void TQtCanvas::PaintText(const TRect* clip, int x, int y, std::string_view text, bool aligned) {
  const QFont& font = QtFont();
  const TLineMetrics line = qfont_.Line;
  // The width is measured only where it places or backs the text.
  const bool backed = Brush.Style == bsSolid && !Brush.Bitmap;
  const bool placed = aligned && (TextAlign & (TA_CENTER | TA_RIGHT)) != 0;
  const int w = backed || placed ? TTextMeasures::Width(qfont_, p_->device(), text) : 0, h = line.Height;
  int u0 = 0, v0 = 0;
  if (aligned) {
    if ((TextAlign & TA_CENTER) == TA_CENTER) {
      u0 = -w / 2;
    } else if (TextAlign & TA_RIGHT) {
      u0 = -w;
    }
    if ((TextAlign & TA_BASELINE) == TA_BASELINE) {
      v0 = -line.Ascent;
    } else if (TextAlign & TA_BOTTOM) {
      v0 = -h;
    }
  }
  // A clip rectangle far beyond the device is moved in near it first: its width may not fit an int.
  const TRect near = clip ? NearRect(*p_, *clip) : TRect{};
  if (clip && near.IsEmpty()) return;
  // A label drawn before is copied from the pixels its glyphs set, straight into the image's
  // rows, where nothing but a rectangle clips it; text always draws over what is there.
  QRect area = Font.Orientation % 3600 == 0 ? DirectArea(false) : QRect();
  if (clip && !area.isNull()) area &= QRect(QPoint(near.Left, near.Top), QPoint(near.Right - 1, near.Bottom - 1));
  const std::shared_ptr<const TTextPixels> pixels =
      area.isEmpty() ? nullptr : TTextMeasures::Pixels(qfont_, p_->device(), text);
  if (pixels && !backed) {
    CopyTextPixels(*pixels, area, int64_t{x} + u0, int64_t{y} + v0 + line.Ascent);
    return;
  }
  p_->save();
  p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (clip) {
    auto extent = [](int from, int to) {
      return static_cast<int>(std::min<int64_t>(int64_t{to} - from, std::numeric_limits<int>::max()));
    };
    p_->setClipRect(QRect(near.Left, near.Top, extent(near.Left, near.Right), extent(near.Top, near.Bottom)),
                    Qt::IntersectClip);
  }
  p_->translate(x, y);
  if (Font.Orientation % 3600 != 0) p_->rotate(-Font.Orientation / 10.0);
  if (Brush.Style == bsSolid && !Brush.Bitmap) p_->fillRect(QRect(u0, v0, w, h), ToQColor(Brush.Color));
  p_->setFont(font);
  p_->setPen(ToQColor(Font.Color));
  p_->setBackgroundMode(Qt::TransparentMode);
  // Shaped once per font and text: shaping was the larger part of drawing a label.
  const QList<QGlyphRun> glyphs = !pixels && Font.Orientation % 3600 == 0 ? TTextMeasures::Glyphs(qfont_, p_->device(), text)
                                                                            : QList<QGlyphRun>();
  if (pixels) {
    CopyTextPixels(*pixels, area, int64_t{x} + u0, int64_t{y} + v0 + line.Ascent);
  } else if (glyphs.isEmpty()) {
    p_->drawText(QPoint(u0, v0 + line.Ascent), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  } else {
    for (const QGlyphRun& run : glyphs) p_->drawGlyphRun(QPointF(u0, v0 + line.Ascent), run);
  }
  p_->restore();
}

void TQtCanvas::TextOut(int x, int y, std::string_view text) { PaintText(nullptr, x, y, text, true); }

void TQtCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  if (Brush.Style != bsClear && !r.IsEmpty()) FillRect(r);
  PaintText(&r, x, y, text, false);
}

void TQtCanvas::CopyTextPixels(const TTextPixels& pixels, const QRect& area, int64_t x, int64_t baseline) {
  const QRgb colour = ToQColor(Font.Color).rgb() | 0xFF000000u;
  auto* bits = reinterpret_cast<QRgb*>(image_->bits());
  const qsizetype stride = image_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (const TTextPixels::TRun& r : pixels.Runs) {
    const int64_t row = baseline + r.Row;
    if (row < area.top() || row > area.bottom()) continue;
    const int64_t from = std::max<int64_t>(x + r.Left, area.left()), to = std::min<int64_t>(x + r.Right, area.right() + 1);
    if (from < to) std::fill(bits + row * stride + from, bits + row * stride + to, colour);
  }
}

int TQtCanvas::TextWidth(std::string_view text) {
  QtFont();
  return TTextMeasures::Width(qfont_, p_->device(), text);
}

int TQtCanvas::TextHeight(std::string_view) {
  QtFont();
  return qfont_.Line.Height;
}

// ---- pixels -------------------------------------------------------------------------------

TColor TQtCanvas::GetPixel(int x, int y) {
  if (!image_ || !image_->rect().contains(x, y)) return CLR_INVALID;
  // 32-bit images without premultiplication are read straight from their rows (a seed fill asks
  // for every pixel of its region); other formats through pixel(), which converts.
  if (PlainRows(*image_))
    return FromQRgb(reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x]);
  return FromQRgb(image_->pixel(x, y));
}

void TQtCanvas::GetPixels(const TRect& r, std::span<TColor> out) {
  if (!image_ || !PlainRows(*image_)) {
    TCanvas::GetPixels(r, out);
    return;
  }
  const auto* bits = reinterpret_cast<const QRgb*>(image_->constBits());
  const qsizetype stride = image_->bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  const int64_t w = image_->width(), h = image_->height();
  std::size_t i = 0;
  for (int64_t y = r.Top; y < r.Bottom && i < out.size(); ++y) {
    // The row's pixels before the image, on it and after it.
    const int64_t from = std::clamp<int64_t>(r.Left, 0, w), to = std::clamp<int64_t>(r.Right, from, w);
    const bool inside = y >= 0 && y < h;
    for (int64_t x = r.Left; x < r.Right && i < out.size(); ++x) {
      if (inside && x == from && from < to) {
        const QRgb* row = bits + y * stride;
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(to - from), out.size() - i);
        for (std::size_t k = 0; k < n; ++k) {
          const QRgb v = row[from + static_cast<int64_t>(k)];
          out[i++] = RGB(qRed(v), qGreen(v), qBlue(v));
        }
        x += static_cast<int64_t>(n) - 1;
      } else {
        out[i++] = CLR_INVALID;
      }
    }
  }
}

void TQtCanvas::SetPixel(int x, int y, TColor c) {
  p_->save();
  p_->setCompositionMode(QPainter::CompositionMode_Source);
  p_->fillRect(QRect(x, y, 1, 1), ToQColor(c));
  p_->restore();
}

void TQtCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  if (!image_ || !image_->rect().contains(x, y)) return;
  c &= 0xFFFFFF;
  const QImage& img = *image_;
  // 32-bit images without premultiplication are read straight from their rows; other formats
  // through pixel(), which converts.
  const bool direct = PlainRows(img);
  const auto* rows = reinterpret_cast<const QRgb*>(img.constBits());
  const qsizetype rowLength = img.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  auto belongs = [&](int px, int py) {
    const QRgb raw = direct ? rows[py * rowLength + px] : img.pixel(px, py);
    const TColor v = FromQRgb(raw);
    return style == fsSurface ? v == c : v != c;
  };
  const std::vector<TFloodRun> runs = FloodRuns(x, y, img.width(), img.height(), belongs);
  if (runs.empty()) return;
  UseBrushOnly();
  const QBrush& b = QtBrush();
  if (const QRect area = DirectArea(); !area.isNull() && b.style() == Qt::SolidPattern) {
    // A solid brush sets each pixel of the runs to its colour: written straight into the rows
    // (Qt's cost per run is the larger part for a label's few short runs).
    WriteRowRuns(*image_, area, runs, b.color().rgb());
    return;
  }
  for (const TFloodRun& r : runs) p_->fillRect(QRect(r.Left, r.Row, r.Right - r.Left, 1), b);  // row by row in runs
}

void TQtCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (TRect place; BitmapPlace(x, y, bitmap, place)) StretchDraw(place, bitmap);
}

void TQtCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  if (r.IsEmpty() || bitmap.Empty()) return;
  p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (const QRect whole = DeviceRect(*p_, r); !whole.isEmpty() && NearRect(*p_, r) == r) {
    p_->drawImage(whole, ToQImage(bitmap));
    return;
  }
  // Corners far beyond the device, the rectangle perhaps wider than an int holds: only the part
  // that can show is drawn, each of its pixels taken from the bitmap as the whole stretch takes it.
  const TRect window = LogicalWindow(*p_);
  const TRect shown = IntersectRect(r, window);
  if (shown.IsEmpty() || window == raster::kEverywhere) return;
  const int64_t w = int64_t{r.Right} - r.Left, h = int64_t{r.Bottom} - r.Top;
  TBitmap part(shown.Width(), shown.Height());
  part.Transparent = bitmap.Transparent;
  part.TransparentColor = bitmap.TransparentColor;
  for (int py = shown.Top; py < shown.Bottom; ++py) {
    const int sy = StretchSource(py, r.Top, h, bitmap.Height());
    for (int px = shown.Left; px < shown.Right; ++px)
      part.SetPixel(px - shown.Left, py - shown.Top, bitmap.Pixel(StretchSource(px, r.Left, w, bitmap.Width()), sy));
  }
  p_->drawImage(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()), ToQImage(part));
}

void TQtCanvas::XorPixels(const std::vector<QPoint>& pixels) {
  p_->save();
  p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p_->setPen(QPen(Qt::white, 1));
  p_->drawPoints(pixels.data(), static_cast<int>(pixels.size()));
  p_->restore();
}

void TQtCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty() || !rasterOps_) return;
  // Only the dots that can reach the device are listed (the frame may be billions of pixels
  // long); each keeps its place in the pattern, which is fixed to the plane.
  const TRect window = LogicalWindow(*p_);
  if (window == raster::kEverywhere) return;  // a transform that shows nothing
  std::vector<QPoint> dots;
  auto add = [&](int64_t x, int64_t y) {
    if (((x + y) & 1) == 0) dots.emplace_back(static_cast<int>(x), static_cast<int>(y));
  };
  auto inside = [](int64_t v, int lo, int hi) { return v >= lo && v <= hi; };
  const int64_t l = r.Left, t = r.Top, rr = int64_t{r.Right} - 1, b = int64_t{r.Bottom} - 1;
  const int64_t xFrom = std::max<int64_t>(l, window.Left), xTo = std::min<int64_t>(rr, window.Right);
  if (inside(t, window.Top, window.Bottom)) {
    for (int64_t x = xFrom; x <= xTo; ++x) add(x, t);
  }
  if (b > t && inside(b, window.Top, window.Bottom)) {
    for (int64_t x = xFrom; x <= xTo; ++x) add(x, b);
  }
  const int64_t yFrom = std::max<int64_t>(t + 1, window.Top), yTo = std::min<int64_t>(b - 1, window.Bottom);
  for (int64_t y = yFrom; y <= yTo; ++y) {
    if (inside(l, window.Left, window.Right)) add(l, y);
    if (rr > l && inside(rr, window.Left, window.Right)) add(rr, y);
  }
  XorPixels(dots);
}

void TQtCanvas::InvertRect(const TRect& r) {
  const QRect area = DeviceRect(*p_, r);
  if (area.isEmpty() || !rasterOps_) return;
  p_->save();
  p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p_->fillRect(area, Qt::white);
  p_->restore();
}

void TQtCanvas::PatInvert(const TRect& r) {
  const QRect area = DeviceRect(*p_, r);
  if (area.isEmpty() || !rasterOps_) return;
  const QBrush& b = QtBrush();
  if (b.style() == Qt::NoBrush) return;
  p_->save();
  p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  UseBrushOrigin();
  p_->fillRect(area, b);
  p_->restore();
}

TRect TQtCanvas::ClipRect() const {
  QPaintDevice* dev = p_->device();
  TRect area{0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0};
  if (p_->hasClipping()) {
    const QRect c = p_->clipBoundingRect().toAlignedRect();
    area = IntersectRect(area, {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()});
  }
  return area;
}

TPoint TQtCanvas::PixelsPerInch() const {
  QPaintDevice* dev = p_->device();
  return dev ? TPoint{dev->logicalDpiX(), dev->logicalDpiY()} : TPoint{96, 96};
}

}  // namespace velix::ui
