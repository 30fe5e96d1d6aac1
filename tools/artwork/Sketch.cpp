/*
 * Draws pictures given in grid units onto a caller's QImage. The constructor fixes one uniform
 * scale and a centring offset, Map turns grid points into pixels, and each primitive maps its
 * points, sets the pen and brush it needs and draws with antialiasing off. Colours come only from
 * the 16-entry palette; on print pictures Stroke and Fill reduce them to black and white first.
 * Text does not use QPainter fonts but fills pixel squares from a built-in 5-row font. The painter
 * stays open on the image for the Sketch's whole life, so the image must outlive it.
 */
#include "tools/artwork/Sketch.h"

#include <QPen>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace velix::artwork {

namespace {

// The classic 16-colour palette, in the order of Ink.
const QRgb kColours[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

using Glyph = std::vector<const char*>;  // 5 rows, '#' = ink

// Built once, on the first call. Text and TextWidth take a glyph's width from its first row;
// widths run from 1 to 5 columns.
const std::map<char, Glyph>& Font() {
  static const std::map<char, Glyph> font = {
      {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
      {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
      {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
      {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
      {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
      {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
      {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
      {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
      {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'Q', {".#.", "#.#", "#.#", "##.", ".##"}},
      {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
      {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
      {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
      {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
      {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
      {'Z', {"###", "..#", ".#.", "#..", "###"}}, {'0', {"###", "#.#", "#.#", "#.#", "###"}},
      {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"##.", "..#", ".#.", "#..", "###"}},
      {'3', {"##.", "..#", ".#.", "..#", "##."}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
      {'5', {"###", "#..", "##.", "..#", "##."}}, {'6', {".##", "#..", "###", "#.#", "###"}},
      {'7', {"###", "..#", ".#.", ".#.", ".#."}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
      {'9', {"###", "#.#", "###", "..#", "##."}}, {'/', {"..#", "..#", ".#.", "#..", "#.."}},
      {'-', {"...", "...", "###", "...", "..."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
      {'=', {"...", "###", "...", "###", "..."}}, {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
      {'<', {"..#", ".#.", "#..", ".#.", "..#"}}, {'(', {".#", "#.", "#.", "#.", ".#"}},
      {')', {"#.", ".#", ".#", ".#", "#."}},     {'.', {".", ".", ".", ".", "#"}},
      {'\'', {"#", "#", ".", ".", "."}},         {'!', {"#", "#", "#", ".", "#"}},
      {'?', {"##.", "..#", ".#.", "...", ".#."}}, {':', {".", "#", ".", "#", "."}},
      {'&', {".#.", "#.#", ".#.", "#.#", ".##"}}, {'*', {"...", "#.#", ".#.", "#.#", "..."}},
      {'^', {".#.", "#.#", "...", "...", "..."}}, {'_', {"...", "...", "...", "...", "###"}},
      {'{', {".##", ".#.", "#..", ".#.", ".##"}}, {'}', {"##.", ".#.", "..#", ".#.", "##."}},
      {'[', {"##", "#.", "#.", "#.", "##"}},     {']', {"##", ".#", ".#", ".#", "##"}},
      {'%', {"#.#", "..#", ".#.", "#..", "#.#"}}, {' ', {"..", "..", "..", "..", ".."}},
      {',', {"..", "..", "..", ".#", "#."}},
      {'a', {"...", ".##", "#.#", "#.#", ".##"}}, {'b', {"#..", "##.", "#.#", "#.#", "##."}},
      {'c', {"...", ".##", "#..", "#..", ".##"}}, {'d', {"..#", ".##", "#.#", "#.#", ".##"}},
      {'e', {"...", ".#.", "###", "#..", ".##"}}, {'f', {".##", ".#.", "###", ".#.", ".#."}},
      {'i', {"#", ".", "#", "#", "#"}},          {'k', {"#..", "#.#", "##.", "#.#", "#.#"}},
      {'m', {".....", "##.#.", "#.#.#", "#.#.#", "#.#.#"}},
      {'n', {"...", "##.", "#.#", "#.#", "#.#"}}, {'o', {"...", ".#.", "#.#", "#.#", ".#."}},
      {'r', {"...", "#.#", "##.", "#..", "#.."}}, {'s', {"...", ".##", ".#.", "..#", "##."}},
      {'t', {".#.", "###", ".#.", ".#.", "..#"}}, {'u', {"...", "#.#", "#.#", "#.#", ".##"}},
      {'v', {"...", "...", "#.#", "#.#", ".#."}}, {'w', {"...", "...", "#...#", "#.#.#", ".#.#."}},
      {'x', {"...", "...", "#.#", ".#.", "#.#"}}, {'y', {"...", "#.#", "#.#", ".#.", "#.."}},
      {'z', {"...", "###", "..#", ".#.", "###"}}};
  return font;
}

const Glyph& GlyphOf(char c) {
  const auto& font = Font();
  auto it = font.find(c);
  // A character without its own glyph falls back to its upper-case form and then to '?', which is
  // in the table, so the returned reference always points into the font; 'g', for example, draws
  // as 'G'.
  if (it == font.end()) it = font.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (it == font.end()) it = font.find('?');
  return it->second;
}

}  // namespace

// Each colour ink indexes kColours by its position in Ink, so Ink's first 16 enumerators must stay
// in palette order; None gives fully transparent black.
QRgb Rgb(Ink ink) { return ink == Ink::None ? qRgba(0, 0, 0, 0) : kColours[static_cast<int>(ink)]; }

QVector<QRgb> ColourTable() { return QVector<QRgb>(std::begin(kColours), std::end(kColours)); }

QImage Canvas(int width, int height, Ink ground) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Rgb(ground));
  return image;
}

Sketch::Sketch(QImage& image, QRectF target, double grid, bool mono)
    : painter_(&image), mono_(mono) {
  // Example: a 32 x 24 target at (0, 0) with grid 24 gives scale 1 and origin (4, 0), so the 24 x
  // 24 drawing sits centred horizontally.
  scale_ = std::min(target.width(), target.height()) / grid;
  origin_ = QPointF(target.x() + (target.width() - grid * scale_) / 2,
                    target.y() + (target.height() - grid * scale_) / 2);
  // Pen width is 0.6 of a grid unit, rounded, and at least one pixel: scale 1 or 2 gives 1 pixel,
  // scale 3 gives 2.
  penWidth_ = std::max(1, static_cast<int>(std::lround(scale_ * 0.6)));
  // Aliased drawing keeps every pixel in a palette colour; antialiasing would add blended shades
  // outside the 16 colours.
  painter_.setRenderHint(QPainter::Antialiasing, false);
}

QPointF Sketch::Map(double x, double y) const {
  return QPointF(origin_.x() + x * scale_, origin_.y() + y * scale_);
}

// Print pictures are reduced to one bit per pixel: lines and letters turn black (white ones stay
// white, they sit on dark fills), fills turn black or white by their brightness.
Ink Sketch::Stroke(Ink ink) const {
  if (!mono_ || ink == Ink::None || ink == Ink::White) return ink;
  return Ink::Black;
}

Ink Sketch::Fill(Ink ink) const {
  if (!mono_ || ink == Ink::None) return ink;
  const QRgb c = Rgb(ink);
  // Weighted brightness with the 299/587/114 luma weights; below 115000 prints black. Grey (128
  // each) gives 128000 and turns white, Olive (128, 128, 0) gives 113408 and turns black, Red
  // gives 76245 and turns black.
  return 299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c) < 115000 ? Ink::Black : Ink::White;
}

void Sketch::UsePen(Ink ink) {
  if (ink == Ink::None) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  // The colour goes through Stroke, but the dotted style below tests the ink as given, because
  // Stroke has already turned grey into black.
  QPen pen{QColor(Rgb(Stroke(ink)))};
  pen.setWidth(penWidth_);
  // Grey helper lines (axes, grids) print dotted, so the curves stand out in black and white.
  if (mono_ && (ink == Ink::Grey || ink == Ink::Silver)) pen.setStyle(Qt::DotLine);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
}

void Sketch::UseBrush(Ink ink) {
  painter_.setBrush(ink == Ink::None ? QBrush(Qt::NoBrush) : QBrush(QColor(Rgb(ink))));
}

void Sketch::Line(double x1, double y1, double x2, double y2, Ink ink) {
  UsePen(ink);
  painter_.drawLine(Map(x1, y1), Map(x2, y2));
}

void Sketch::Poly(const QVector<QPointF>& points, Ink ink) {
  QVector<QPointF> mapped;
  for (const auto& p : points) mapped.push_back(Map(p.x(), p.y()));
  UsePen(ink);
  painter_.drawPolyline(mapped.data(), static_cast<int>(mapped.size()));
}

void Sketch::Polygon(const QVector<QPointF>& points, Ink stroke, Ink fill) {
  QVector<QPointF> mapped;
  for (const auto& p : points) mapped.push_back(Map(p.x(), p.y()));
  UsePen(stroke);
  UseBrush(Fill(fill));
  painter_.drawPolygon(mapped.data(), static_cast<int>(mapped.size()));
}

void Sketch::Rect(double x, double y, double w, double h, Ink stroke, Ink fill) {
  const QPointF a = Map(x, y);
  const QPointF b = Map(x + w, y + h);
  const int left = std::lround(a.x()), top = std::lround(a.y());
  // Both corners are rounded on their own, so rectangles sharing an edge in grid units meet
  // without gap or overlap even at fractional scales.
  const QRect r(left, top, std::lround(b.x()) - left, std::lround(b.y()) - top);
  if (fill != Ink::None) painter_.fillRect(r, QColor(Rgb(Fill(fill))));
  if (stroke != Ink::None) {
    UsePen(stroke);
    UseBrush(Ink::None);
    // A stroked QPainter rectangle covers its size plus the pen width, so shrinking it by
    // penWidth_ keeps the outline on the same pixels as the fill.
    painter_.drawRect(r.adjusted(0, 0, -penWidth_, -penWidth_));
  }
}

void Sketch::Ellipse(double cx, double cy, double rx, double ry, Ink stroke, Ink fill) {
  UsePen(stroke);
  UseBrush(Fill(fill));
  painter_.drawEllipse(Map(cx, cy), rx * scale_, ry * scale_);
}

void Sketch::Arc(double cx, double cy, double r, double startDeg, double spanDeg, Ink ink) {
  QVector<QPointF> points;
  // One segment per 6 degrees, at least 8: a 140° span gives 23 segments, a 20° span 8.
  const int n = std::max(8, static_cast<int>(std::abs(spanDeg) / 6));
  for (int i = 0; i <= n; ++i) {
    const double a = qDegreesToRadians(startDeg + spanDeg * i / n);
    points.push_back(QPointF(cx + r * std::cos(a), cy - r * std::sin(a)));
  }
  Poly(points, ink);
}

void Sketch::Path(const QPainterPath& path, Ink stroke, Ink fill) {
  QTransform t;
  t.translate(origin_.x(), origin_.y());
  // Translating then scaling maps a point p to origin_ + p * scale_, the same mapping as Map, so
  // paths are written in grid units.
  t.scale(scale_, scale_);
  UsePen(stroke);
  UseBrush(Fill(fill));
  painter_.drawPath(t.map(path));
}

void Sketch::Dot(double x, double y, Ink ink) { Rect(x, y, 1, 1, Ink::None, ink); }

void Sketch::Arrow(double x1, double y1, double x2, double y2, Ink ink, double head) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  if (len <= 0) return;
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  // The tip reaches half an image pixel past the end point; back is where the shaft stops, head
  // units before the end; side is half the head's width, 0.6 * head plus half a pixel.
  const QPointF tip(x2 + ux * 0.5 / scale_, y2 + uy * 0.5 / scale_);
  const QPointF back(x2 - ux * head, y2 - uy * head);
  const QPointF side(-uy * (head * 0.6 + 0.5 / scale_), ux * (head * 0.6 + 0.5 / scale_));
  Line(x1, y1, back.x(), back.y(), ink);
  // The head is filled without an outline (at a few pixels an outline turns it into a blob),
  // centred on the pixels the shaft's pen covers.
  QVector<QPointF> mapped;
  // Example: head 2.5 at scale 1 runs 3 pixels from back to tip and is 2 * (1.5 + 0.5) = 4 pixels
  // wide.
  for (const QPointF& p : {tip, back + side, back - side}) mapped.push_back(Map(p.x(), p.y()) + QPointF(0.5, 0.5));
  UsePen(Ink::None);
  // On print pictures the head is black for any ink, white included; Fill is not used here.
  UseBrush(mono_ ? Ink::Black : ink);
  painter_.drawPolygon(mapped.data(), static_cast<int>(mapped.size()));
}

void Sketch::Plot(QRectF box, double lo, double hi, const std::function<double(double)>& f, Ink ink) {
  QVector<QPointF> points;
  // About two samples per image pixel of the box's width, at least 16: width 18 at scale 1 gives
  // 36 segments.
  const int n = std::max(16, static_cast<int>(box.width() * scale_ * 2));
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    // t runs left to right; the value is normalised to 0..1 of the range and clamped to
    // -0.05..1.05, so a curve leaving the range runs just outside the box instead of off the
    // picture.
    const double v = std::clamp((f(t) - lo) / (hi - lo), -0.05, 1.05);
    points.push_back(QPointF(box.left() + t * box.width(), box.bottom() - v * box.height()));
  }
  Poly(points, ink);
}

int Sketch::TextWidth(std::string_view text) {
  int w = 0;
  // Each glyph's width plus one spacing column, minus the spacing after the last: "FFT" is 3 * 4 -
  // 1 = 11 font pixels; empty text gives 0.
  for (char c : text) w += static_cast<int>(std::string_view(GlyphOf(c)[0]).size()) + 1;
  return std::max(0, w - 1);
}

void Sketch::Text(double cx, double cy, std::string_view text, Ink ink, int magnify) {
  // Font pixels are whole image pixels, at least one: scale 1.33 gives 1, scale 2 gives 2, times
  // magnify.
  const int px = std::max(1, static_cast<int>(std::lround(scale_))) * magnify;
  const QPointF centre = Map(cx, cy);
  // Left edge and top are rounded once, so every glyph cell after them lands on whole pixels; the
  // 5 rows are centred on cy.
  int x = static_cast<int>(std::lround(centre.x() - TextWidth(text) * px / 2.0));
  const int y = static_cast<int>(std::lround(centre.y() - 5 * px / 2.0));
  const QColor colour(Rgb(Stroke(ink)));
  for (char c : text) {
    const Glyph& g = GlyphOf(c);
    const int w = static_cast<int>(std::string_view(g[0]).size());
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < w; ++col)
        if (g[row][col] == '#') painter_.fillRect(x + col * px, y + row * px, px, px, colour);
    x += (w + 1) * px;
  }
}

}  // namespace velix::artwork
