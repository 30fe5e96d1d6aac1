#include "platform/RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/FloodRuns.h"
#include "platform/RasterGeometry.h"
#include "platform/RecordingCanvas.h"

namespace velix {
namespace {

using Strokes = std::vector<raster::ClippedLine>;
constexpr TColor kAllBits = 0xFFFFFF;

int Mod(int a, int m) { return ((a % m) + m) % m; }

// On/off run lengths of the dash styles, in pixels.
std::vector<int> DashPattern(TPenStyle style) {
  switch (style) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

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

std::vector<TPoint> Subtract(std::vector<TPoint> a, std::vector<TPoint> b) {
  raster::Normalize(a);
  raster::Normalize(b);
  std::vector<TPoint> out;
  auto less = [](const TPoint& p, const TPoint& q) { return p.Y != q.Y ? p.Y < q.Y : p.X < q.X; };
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out), less);
  return out;
}

bool PixelLess(const TPoint& p, const TPoint& q) { return p.Y != q.Y ? p.Y < q.Y : p.X < q.X; }

std::vector<raster::PixelRun> RectRuns(const TRect& r) {
  std::vector<raster::PixelRun> out;
  if (r.Left >= r.Right) return out;
  for (int y = r.Top; y < r.Bottom; ++y) out.push_back({y, r.Left, r.Right});
  return out;
}

// Sorted pixels as runs of neighbours in a row.
std::vector<raster::PixelRun> PixelRuns(const std::vector<TPoint>& sorted) {
  std::vector<raster::PixelRun> out;
  for (const TPoint& p : sorted) {
    if (!out.empty() && out.back().Row == p.Y && out.back().Right == p.X)
      ++out.back().Right;
    else
      out.push_back({p.Y, p.X, p.X + 1});
  }
  return out;
}

std::vector<TPoint> RectPixels(const TRect& r) {
  std::vector<TPoint> out;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) out.push_back({x, y});
  }
  return out;
}

// The closed outline of an inclusive pixel box as four strokes (the rectangle path).
Strokes BoxStrokes(int l, int t, int r, int b, const TRect& w) {
  return {raster::ClipLinePixels(l, t, r, t, false, w), raster::ClipLinePixels(r, t, r, b, false, w),
          raster::ClipLinePixels(r, b, l, b, false, w), raster::ClipLinePixels(l, b, l, t, l == r && t == b, w)};
}

// Adds the pixels of a square pen nib, w pixels wide, at point after point to the pen's pixels
// (on) or to the gaps of its dashes, each nib only where it meets the image (in long long: a
// point may lie far outside). A nib is held back while the next ones lie inside it or hold it:
// a wide nib far out meets the image in the same or in growing pixels point after point, and
// its pixels are listed once. Once more pixels are listed than the image holds (thousands of
// overlapping nibs of a long polyline), they are marked in a map of the image instead, so the
// lists never grow beyond it and need no sorting of repeats. Finish lists the last nib and, from
// the map, every marked pixel once in row order.
class NibCover {
 public:
  NibCover(int w, const TRect& image, std::vector<TPoint>& on, std::vector<TPoint>& gap)
      : w_(w), image_(image), on_(on), gap_(gap) {}
  void Add(const TPoint& p, bool on) {
    const Nib nib{std::max<long long>(0LL + p.X - (w_ - 1) / 2, image_.Left),
                  std::max<long long>(0LL + p.Y - (w_ - 1) / 2, image_.Top),
                  std::min<long long>(0LL + p.X + w_ / 2, image_.Right - 1),
                  std::min<long long>(0LL + p.Y + w_ / 2, image_.Bottom - 1), on};
    if (nib.Left > nib.Right || nib.Top > nib.Bottom || (held_ && nib.Within(*held_))) return;
    if (held_ && !held_->Within(nib)) List(*held_);
    held_ = nib;
  }
  void Finish() {
    if (held_) List(*held_);
    held_.reset();
    if (map_.empty()) return;
    const long long width = Width();
    for (std::size_t i = 0; i < map_.size(); ++i) {
      if (map_[i] == 0) continue;
      const TPoint p{static_cast<int>(image_.Left + static_cast<long long>(i) % width),
                     static_cast<int>(image_.Top + static_cast<long long>(i) / width)};
      if (map_[i] & kOn) on_.push_back(p);
      if (map_[i] & kGap) gap_.push_back(p);
    }
    map_.clear();
  }
  // Whether the nib at p holds the whole image: then every pixel of it is the pen's.
  static bool Holds(int w, const TPoint& p, const TRect& image) {
    return 0LL + p.X - (w - 1) / 2 <= image.Left && 0LL + p.Y - (w - 1) / 2 <= image.Top &&
           0LL + p.X + w / 2 >= image.Right - 1LL && 0LL + p.Y + w / 2 >= image.Bottom - 1LL;
  }

 private:
  static constexpr std::uint8_t kOn = 1, kGap = 2;
  struct Nib {
    long long Left, Top, Right, Bottom;  // inclusive
    bool On;
    bool Within(const Nib& o) const {
      return On == o.On && Left >= o.Left && Right <= o.Right && Top >= o.Top && Bottom <= o.Bottom;
    }
  };
  long long Width() const { return 0LL + image_.Right - image_.Left; }
  long long Area() const { return Width() * (0LL + image_.Bottom - image_.Top); }
  // The map's mark of the image pixel (x, y).
  std::uint8_t& Cell(long long x, long long y) {
    return map_[static_cast<std::size_t>((y - image_.Top) * Width() + (x - image_.Left))];
  }
  void List(const Nib& nib) {
    const long long count = (nib.Right - nib.Left + 1) * (nib.Bottom - nib.Top + 1);
    if (map_.empty() && static_cast<long long>(on_.size() + gap_.size()) + count > Area()) StartMap();
    if (!map_.empty()) {
      const std::uint8_t mark = nib.On ? kOn : kGap;
      for (long long y = nib.Top; y <= nib.Bottom; ++y) {
        std::uint8_t* row = &Cell(nib.Left, y);
        for (long long x = 0; x <= nib.Right - nib.Left; ++x) row[x] |= mark;
      }
      return;
    }
    std::vector<TPoint>& into = nib.On ? on_ : gap_;
    for (long long y = nib.Top; y <= nib.Bottom; ++y) {
      for (long long x = nib.Left; x <= nib.Right; ++x) into.push_back({int(x), int(y)});
    }
  }
  // The pixels listed so far move into the map.
  void StartMap() {
    map_.assign(static_cast<std::size_t>(Area()), 0);
    for (const TPoint& p : on_) Cell(p.X, p.Y) |= kOn;
    for (const TPoint& p : gap_) Cell(p.X, p.Y) |= kGap;
    on_.clear();
    gap_.clear();
  }

  int w_;
  TRect image_;
  std::vector<TPoint>& on_;
  std::vector<TPoint>& gap_;
  std::optional<Nib> held_;
  std::vector<std::uint8_t> map_;  // kOn / kGap per pixel of the image, row by row, once in use
};

std::vector<TPoint> StrokePixels(const Strokes& strokes) {
  std::vector<TPoint> out;
  for (const raster::ClippedLine& s : strokes) out.insert(out.end(), s.Points.begin(), s.Points.end());
  return out;
}

}  // namespace

TColor TRasterCanvas::Combine(TColor dst, TColor src) const {
  dst &= kAllBits;
  src &= kAllBits;
  switch (Pen.Mode) {
    case pmBlack: return 0;
    case pmWhite: return kAllBits;
    case pmNop: return dst;
    case pmNot: return ~dst & kAllBits;
    case pmCopy: return src;
    case pmNotCopy: return ~src & kAllBits;
    case pmMergePenNot: return (src | ~dst) & kAllBits;
    case pmMaskPenNot: return src & ~dst & kAllBits;
    case pmMergeNotPen: return (~src | dst) & kAllBits;
    case pmMaskNotPen: return ~src & dst & kAllBits;
    case pmMerge: return src | dst;
    case pmNotMerge: return ~(src | dst) & kAllBits;
    case pmMask: return src & dst;
    case pmNotMask: return ~(src & dst) & kAllBits;
    case pmXor: return src ^ dst;
    case pmNotXor: return ~(src ^ dst) & kAllBits;
  }
  return src;
}

bool TRasterCanvas::BrushAt(int x, int y, TColor& c) const {
  if (Brush.Bitmap && !Brush.Bitmap->Empty()) {
    c = Brush.Bitmap->Pixel(Mod(x - BrushOrigin.X, Brush.Bitmap->Width()),
                            Mod(y - BrushOrigin.Y, Brush.Bitmap->Height()));
    return true;
  }
  if (Brush.Style == bsClear) return false;
  c = Brush.Color;
  return Brush.Style == bsSolid || HatchAt(Brush.Style, Mod(x - BrushOrigin.X, 8), Mod(y - BrushOrigin.Y, 8));
}

void TRasterCanvas::PaintBrush(const std::vector<TPoint>& pixels, bool useRop) {
  for (const TPoint& p : pixels) {
    TColor c;
    const TColor dst = bitmap_.Pixel(p.X, p.Y);
    if (dst == CLR_INVALID || !BrushAt(p.X, p.Y, c)) continue;
    bitmap_.SetPixel(p.X, p.Y, useRop ? Combine(dst, c) : c);
  }
}

void TRasterCanvas::PaintBrushSpan(std::span<TColor> row, int y, int from, int to, bool useRop) {
  // A pixel holding CLR_INVALID is left as it is, as PaintBrush leaves it.
  if (Brush.Style == bsSolid && !Brush.Bitmap && (!useRop || Pen.Mode == pmCopy)) {
    const TColor c = useRop ? Brush.Color & kAllBits : Brush.Color;
    for (int x = from; x < to; ++x) {
      if (row[x] != CLR_INVALID) row[x] = c;
    }
    return;
  }
  for (int x = from; x < to; ++x) {
    TColor c;
    const TColor dst = row[x];
    if (dst == CLR_INVALID || !BrushAt(x, y, c)) continue;
    row[x] = useRop ? Combine(dst, c) : c;
  }
}

void TRasterCanvas::PaintBrushRuns(const std::vector<raster::PixelRun>& runs, const std::vector<TPoint>& skip,
                                   bool useRop) {
  for (const raster::PixelRun& r : runs) {
    const std::span<TColor> row = bitmap_.Row(r.Row);
    const int left = std::max(r.Left, 0), right = std::min<long long>(r.Right, static_cast<long long>(row.size()));
    auto next = std::lower_bound(skip.begin(), skip.end(), TPoint{left, r.Row}, PixelLess);
    for (int x = left; x < right; ++next) {
      const bool skipped = next != skip.end() && next->Y == r.Row && next->X < right;
      const int stop = skipped ? next->X : right;
      PaintBrushSpan(row, r.Row, x, stop, useRop);
      if (!skipped) break;
      x = stop + 1;
    }
  }
}

TRasterCanvas::PenCoverage TRasterCanvas::CoverPen(const Strokes& strokes, bool styled) const {
  PenCoverage cover;
  if (Pen.Style == psClear) return cover;
  const int w = std::max(1, Pen.Width);
  const std::vector<int> dashes = (styled && w == 1) ? DashPattern(Pen.Style) : std::vector<int>{};
  int period = 0;
  for (int d : dashes) period += d;
  NibCover nibs(w, ClipRect(), cover.On, cover.Gap);
  long long base = 0;
  for (const raster::ClippedLine& stroke : strokes) {
    long long step = base + stroke.First;
    for (const TPoint& p : stroke.Points) {
      bool on = true;
      if (period > 0) {
        int pos = static_cast<int>(step++ % period), k = 0;
        while (pos >= dashes[k]) pos -= dashes[k++];
        on = k % 2 == 0;
      }
      nibs.Add(p, on);
    }
    base += stroke.Total;
  }
  nibs.Finish();
  raster::Normalize(cover.On);
  cover.Gap = Brush.Style == bsSolid && !Brush.Bitmap ? Subtract(cover.Gap, cover.On) : std::vector<TPoint>{};
  return cover;
}

TRasterCanvas::PenCoverage TRasterCanvas::CoverPoints(std::span<const TPoint> points) const {
  PenCoverage cover;
  if (Pen.Style == psClear) return cover;
  NibCover nibs(std::max(1, Pen.Width), ClipRect(), cover.On, cover.Gap);
  for (const TPoint& p : points) nibs.Add(p, true);
  nibs.Finish();
  raster::Normalize(cover.On);
  return cover;
}

void TRasterCanvas::PaintPen(const PenCoverage& pen) {
  for (const TPoint& p : pen.On) {
    const TColor dst = bitmap_.Pixel(p.X, p.Y);
    if (dst != CLR_INVALID) bitmap_.SetPixel(p.X, p.Y, Combine(dst, Pen.Color));
  }
  for (const TPoint& p : pen.Gap) {
    const TColor dst = bitmap_.Pixel(p.X, p.Y);
    if (dst != CLR_INVALID) bitmap_.SetPixel(p.X, p.Y, Combine(dst, Brush.Color));
  }
}

void TRasterCanvas::PaintShape(const Strokes& strokes, bool styled, const std::vector<raster::PixelRun>& interior) {
  PaintCovered(CoverPen(strokes, styled), Pen.Style == psClear ? StrokePixels(strokes) : std::vector<TPoint>{},
               interior);
}

void TRasterCanvas::PaintShape(std::span<const TPoint> outline, const std::vector<raster::PixelRun>& interior) {
  PaintCovered(CoverPoints(outline), outline, interior);
}

void TRasterCanvas::PaintCovered(const PenCoverage& pen, std::span<const TPoint> outline,
                                 const std::vector<raster::PixelRun>& interior) {
  if (Pen.Style == psClear) {
    // Without a pen the brush covers the outline too, each pixel once.
    std::vector<TPoint> shown;
    for (const TPoint& p : outline) {
      if (ClipRect().Contains(p.X, p.Y) && !raster::InRuns(interior, p)) shown.push_back(p);
    }
    raster::Normalize(shown);
    PaintBrushRuns(interior, {}, true);
    PaintBrush(shown, true);
  } else {
    // The pen's pixels are left to the pen.
    std::vector<TPoint> covered = pen.On;
    covered.insert(covered.end(), pen.Gap.begin(), pen.Gap.end());
    raster::Normalize(covered);
    PaintBrushRuns(interior, covered, true);
  }
  PaintPen(pen);
}

TRect TRasterCanvas::Window() const {
  // A nib reaches half the pen's width beyond its point: a point farther out leaves nothing in
  // the image, and a curve's outline there would only cost rows.
  const int m = std::min(std::max(Pen.Width, 1) / 2, 1 << 20) + 2;
  const TRect r = ClipRect();
  return {r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
}

raster::ClippedLine TRasterCanvas::Line(int x0, int y0, int x1, int y1, bool includeLast) const {
  return raster::ClipLinePixels(x0, y0, x1, y1, includeLast, Window());
}

void TRasterCanvas::LineTo(int x, int y) {
  PaintPen(CoverPen({Line(PenPos.X, PenPos.Y, x, y, false)}, true));
  PenPos = {x, y};
}

void TRasterCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (Pen.Style == psClear) {
    // Without a pen the brush leaves out the last column and row, where the pen's outline would
    // lie: a pen-less rectangle is one pixel narrower and lower than the same one with a pen.
    if (0LL + x2 - x1 < 2 || 0LL + y2 - y1 < 2) return;
    PaintBrushRuns(RectRuns(IntersectRect({x1, y1, x2 - 1, y2 - 1}, ClipRect())), {}, true);
    return;
  }
  if (0LL + x2 - x1 < 1 || 0LL + y2 - y1 < 1) return;
  PaintShape(BoxStrokes(x1, y1, x2 - 1, y2 - 1, Window()), true,
             RectRuns(IntersectRect({x1 + 1, y1 + 1, x2 - 1, y2 - 1}, ClipRect())));
}

void TRasterCanvas::FillRect(const TRect& r) { PaintBrushRuns(RectRuns(IntersectRect(r, ClipRect())), {}, false); }

void TRasterCanvas::FrameRect(const TRect& r) {
  if (r.IsEmpty()) return;
  std::vector<TPoint> frame;
  for (const raster::ClippedLine& s : BoxStrokes(r.Left, r.Top, r.Right - 1, r.Bottom - 1, ClipRect())) {
    frame.insert(frame.end(), s.Points.begin(), s.Points.end());
  }
  raster::Normalize(frame);
  PaintBrush(frame, false);
}

void TRasterCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  const raster::ShapeRuns shape = raster::RoundRectRuns(x1, y1, x2, y2, w, h, Window(), ClipRect());
  PaintShape(shape.Outline, shape.Interior);
}

void TRasterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const raster::ShapeRuns shape = raster::EllipseRuns(x1, y1, x2, y2, Window(), ClipRect());
  PaintShape(shape.Outline, shape.Interior);
}

void TRasterCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  Strokes strokes;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TPoint& a = points[i];
    const TPoint& b = points[(i + 1) % points.size()];
    strokes.push_back(Line(a.X, a.Y, b.X, b.Y, points.size() == 1));
  }
  PaintShape(strokes, true, raster::PolygonFillRuns(points, ClipRect()));
}

void TRasterCanvas::Polyline(std::span<const TPoint> points) {
  // A pen wider than a pixel draws no dashes, and a nib that holds the image at one line pixel leaves
  // the others nothing to add: thousands of pieces under a pen far wider than the image need not
  // each be walked pixel by pixel. A piece's first point is its first pixel unless the piece is
  // empty or the point lies beyond the reach the pieces are cut to.
  if (const int w = Pen.Width; w > 1 && Pen.Style != psClear) {
    const TRect image = ClipRect(), reach = Window();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const TPoint& p = points[i];
      if (p != points[i + 1] && reach.Contains(p.X, p.Y) && NibCover::Holds(w, p, image)) {
        if (!image.IsEmpty()) PaintPen({RectPixels(image), {}});
        return;
      }
    }
  }
  Strokes strokes;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    strokes.push_back(Line(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, false));
  }
  PaintPen(CoverPen(strokes, true));
}

// kind 0: arc, 1: chord, 2: pie.
void TRasterCanvas::PaintArcShape(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int kind) {
  if (kind == 0) {
    PaintPen(CoverPoints(raster::ArcPixels(x1, y1, x2, y2, x3, y3, x4, y4, Window())));
    return;
  }
  const raster::ShapePixels shape = raster::ArcShapePixels(kind, x1, y1, x2, y2, x3, y3, x4, y4, Window(), ClipRect());
  PaintShape(shape.Outline, PixelRuns(shape.Interior));
}

void TRasterCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  PaintArcShape(x1, y1, x2, y2, x3, y3, x4, y4, 0);
}

void TRasterCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  PaintArcShape(x1, y1, x2, y2, x3, y3, x4, y4, 1);
}

void TRasterCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  PaintArcShape(x1, y1, x2, y2, x3, y3, x4, y4, 2);
}

void TRasterCanvas::PaintText(const TRect* clip, int x, int y, std::string_view text, bool aligned) {
  // Text space and device positions are formed in 64 bits, with the text's whole width: the
  // measures of a large font reach the largest int, and a cell far along the text lies beyond.
  const int64_t cw = FixedCharWidth(Font), h = FixedTextHeight(Font), w = cw * Utf8Length(text);
  int64_t u0 = 0, v0 = 0;
  if (aligned) {
    if ((TextAlign & TA_CENTER) == TA_CENTER) {
      u0 = -w / 2;
    } else if (TextAlign & TA_RIGHT) {
      u0 = -w;
    }
    if ((TextAlign & TA_BASELINE) == TA_BASELINE) {
      v0 = -(h - h / 5);  // the descent is a fifth of the cell
    } else if (TextAlign & TA_BOTTOM) {
      v0 = -h;
    }
  }
  const int turn = Mod(Font.Orientation, 3600);
  const int quarter = turn == 900 ? 1 : turn == 1800 ? 2 : turn == 2700 ? 3 : 0;
  struct TWideRect {
    int64_t Left, Top, Right, Bottom;
  };
  // Text space (u along the text, v downwards across it) to device rectangle.
  auto toDevice = [&](int64_t u1, int64_t v1, int64_t u2, int64_t v2) -> TWideRect {
    switch (quarter) {
      case 1: return {x + v1, y - u2 + 1, x + v2, y - u1 + 1};
      case 2: return {x - u2 + 1, y - v2 + 1, x - u1 + 1, y - v1 + 1};
      case 3: return {x - v2 + 1, y + u1, x - v1 + 1, y + u2};
      default: return {x + u1, y + v1, x + u2, y + v2};
    }
  };
  const TRect limit = clip ? IntersectRect(*clip, ClipRect()) : ClipRect();
  auto fill = [&](const TWideRect& r, TColor c) {
    const int64_t left = std::max<int64_t>(r.Left, limit.Left), right = std::min<int64_t>(r.Right, limit.Right);
    const int64_t top = std::max<int64_t>(r.Top, limit.Top), bottom = std::min<int64_t>(r.Bottom, limit.Bottom);
    for (int64_t py = top; py < bottom; ++py) {
      for (int64_t px = left; px < right; ++px) bitmap_.SetPixel(static_cast<int>(px), static_cast<int>(py), c);
    }
  };
  if (Brush.Style == bsSolid && !Brush.Bitmap) fill(toDevice(u0, v0, u0 + w, v0 + h), Brush.Color);
  int64_t i = 0;
  for (std::size_t k = 0; k < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[k]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    const std::string_view ch = text.substr(k, len);
    k += Utf8Length(ch) == 1 ? len : 1;
    if (ch == " " || ch == "\t") continue;
    const int64_t u = u0 + i * cw;
    fill(toDevice(u + 1, v0 + 2, u + cw - 1, v0 + h - 2), Font.Color);
  }
}

void TRasterCanvas::TextOut(int x, int y, std::string_view text) { PaintText(nullptr, x, y, text, true); }

void TRasterCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
  if (Brush.Style != bsClear) PaintBrushRuns(RectRuns(IntersectRect(r, ClipRect())), {}, false);
  PaintText(&r, x, y, text, false);
}

int TRasterCanvas::TextWidth(std::string_view text) { return FixedTextWidth(Font, text); }

int TRasterCanvas::TextHeight(std::string_view) { return FixedTextHeight(Font); }

TColor TRasterCanvas::GetPixel(int x, int y) { return bitmap_.Pixel(x, y); }

void TRasterCanvas::SetPixel(int x, int y, TColor c) { bitmap_.SetPixel(x, y, c & kAllBits); }

void TRasterCanvas::FloodFill(int x, int y, TColor c, TFillStyle style) {
  c &= kAllBits;
  auto belongs = [&](int px, int py) {
    const TColor v = bitmap_.Pixel(px, py);
    return style == fsSurface ? v == c : v != c;
  };
  std::vector<raster::PixelRun> region;
  for (const TFloodRun& r : FloodRuns(x, y, bitmap_.Width(), bitmap_.Height(), belongs))
    region.push_back({r.Row, r.Left, r.Right});
  PaintBrushRuns(region, {}, false);
}

void TRasterCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (TRect place; BitmapPlace(x, y, bitmap, place)) StretchDraw(place, bitmap);
}

void TRasterCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  if (r.IsEmpty() || bitmap.Empty()) return;
  const int64_t w = int64_t{r.Right} - r.Left, h = int64_t{r.Bottom} - r.Top;
  const TRect a = IntersectRect(r, ClipRect());
  for (int py = a.Top; py < a.Bottom; ++py) {
    const int sy = StretchSource(py, r.Top, h, bitmap.Height());
    for (int px = a.Left; px < a.Right; ++px) {
      const int sx = StretchSource(px, r.Left, w, bitmap.Width());
      const TColor c = bitmap.Pixel(sx, sy);
      if (bitmap.Transparent && c == bitmap.TransparentColor) continue;
      bitmap_.SetPixel(px, py, c);
    }
  }
}

void TRasterCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  std::vector<TPoint> frame;
  for (const raster::ClippedLine& s : BoxStrokes(r.Left, r.Top, r.Right - 1, r.Bottom - 1, ClipRect())) {
    frame.insert(frame.end(), s.Points.begin(), s.Points.end());
  }
  raster::Normalize(frame);
  for (const TPoint& p : frame) {
    const TColor dst = bitmap_.Pixel(p.X, p.Y);
    if (dst != CLR_INVALID && ((p.X + p.Y) & 1) == 0) bitmap_.SetPixel(p.X, p.Y, dst ^ kAllBits);
  }
}

void TRasterCanvas::InvertRect(const TRect& r) {
  for (const TPoint& p : RectPixels(IntersectRect(r, ClipRect()))) {
    bitmap_.SetPixel(p.X, p.Y, bitmap_.Pixel(p.X, p.Y) ^ kAllBits);
  }
}

void TRasterCanvas::PatInvert(const TRect& r) {
  for (const TPoint& p : RectPixels(IntersectRect(r, ClipRect()))) {
    TColor c;
    if (BrushAt(p.X, p.Y, c)) bitmap_.SetPixel(p.X, p.Y, bitmap_.Pixel(p.X, p.Y) ^ (c & kAllBits));
  }
}

}  // namespace velix
