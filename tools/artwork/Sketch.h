#pragma once
// The small drawing vocabulary every picture of the resource libraries is made of. A picture is
// designed on a square grid (24 units for block pictures, 18 for tool glyphs) and mapped uniformly
// onto its target rectangle, so the same drawing gives the palette picture and the block symbol.
// Drawing is aliased and uses only the 16 colours of the classic palette, so the images stay
// crisp at their small sizes and can be stored as 16-colour pictures.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <functional>
#include <string_view>

namespace velix::artwork {

enum class Ink { Black, Maroon, Green, Olive, Navy, Purple, Teal, Silver, Grey, Red, Lime, Yellow,
                 Blue, Fuchsia, Aqua, White, None };

QRgb Rgb(Ink ink);
QVector<QRgb> ColourTable();  // the 16 colours, in the order of Ink

// A fresh picture of the given size filled with one colour, in the 16-colour table.
QImage Canvas(int width, int height, Ink ground);

class Sketch {
 public:
  // grid units are mapped onto `target` (centred, uniform scale). mono: every stroke black and every
  // fill white, for print pictures that the printer reduces to one bit per pixel.
  Sketch(QImage& image, QRectF target, double grid, bool mono = false);

  double Scale() const { return scale_; }
  bool Mono() const { return mono_; }
  // The ground of a dark display screen: black, but white on print pictures, where the lit
  // figures on it turn black.
  Ink ScreenGround() const { return mono_ ? Ink::White : Ink::Black; }

  void Line(double x1, double y1, double x2, double y2, Ink ink = Ink::Black);
  void Poly(const QVector<QPointF>& points, Ink ink = Ink::Black);
  void Polygon(const QVector<QPointF>& points, Ink stroke, Ink fill);
  void Rect(double x, double y, double w, double h, Ink stroke, Ink fill = Ink::None);
  void Ellipse(double cx, double cy, double rx, double ry, Ink stroke, Ink fill = Ink::None);
  void Arc(double cx, double cy, double r, double startDeg, double spanDeg, Ink ink = Ink::Black);
  void Path(const QPainterPath& path, Ink stroke, Ink fill = Ink::None);
  void Dot(double x, double y, Ink ink = Ink::Black);  // one grid unit square
  // Arrow from (x1,y1) to (x2,y2) with a filled head of `head` units.
  void Arrow(double x1, double y1, double x2, double y2, Ink ink = Ink::Black, double head = 2.5);

  // f(t) for t in [0, 1] across `box`; the value range lo..hi spans the box from bottom to top.
  void Plot(QRectF box, double lo, double hi, const std::function<double(double)>& f,
            Ink ink = Ink::Blue);

  // Pixel-font text centred at (cx, cy). Letters are 5 font pixels high; a font pixel is
  // round(scale) image pixels times `magnify`.
  void Text(double cx, double cy, std::string_view text, Ink ink = Ink::Black, int magnify = 1);
  static int TextWidth(std::string_view text);  // in font pixels

 private:
  QPointF Map(double x, double y) const;
  Ink Stroke(Ink ink) const;
  Ink Fill(Ink ink) const;
  void UsePen(Ink ink);
  void UseBrush(Ink ink);

  QPainter painter_;
  double scale_ = 1;
  QPointF origin_;
  bool mono_ = false;
  int penWidth_ = 1;
};

}  // namespace velix::artwork
