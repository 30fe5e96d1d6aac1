#pragma once
// Figures whose pixels Qt's own rasteriser decides (ellipses, polygons, wide lines and arcs), kept
// by their geometry once a picture keeps drawing the same figure: a process picture repaints its
// vessels, pumps and valves at the same places every step, and only their colours follow the
// values. The pixels Qt sets for the figure are found by letting Qt draw it once into a scratch
// image of the device's size with marker colours for brush and pen; later drawings write those
// runs in the colours of the moment, which is what Qt's aliased drawing in copy mode gives with
// opaque colours: the outline over the inside, every other pixel untouched.
//
// The runs are a function of the key alone (the figure and its coordinates, the pen's width and
// style, whether it has a pen and a brush, the device's size), so nothing goes stale. A figure is
// kept only once it has been asked for a few times: a figure that moves every step would pay for
// the scratch drawing without ever being drawn from it again. Per thread; two generations of
// bounded size.
#include <QPen>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QPainter;

namespace velix::ui {

struct TFigureRun {
  int Row, Left, Right;  // pixels Left .. Right - 1 of the row
};

struct TFigurePixels {
  std::vector<TFigureRun> Inside;   // brush only
  std::vector<TFigureRun> Outline;  // pen (over the brush where both reach)
};

// How often a figure is drawn by Qt before its pixels are kept.
inline constexpr int kFigureSightings = 3;

// The kept pixels of the figure `key` on a device of `device` size, or null while it has been
// asked for fewer than kFigureSightings times (the caller then draws it itself). On the asking
// that keeps it, `draw` paints the figure on a scratch painter whose pen is `pen` in a marker
// colour (Qt::NoPen for none) and whose brush is solid or none as `withBrush` says; `reach` is a
// rectangle that holds every pixel the figure may set (the whole device is searched when pixels
// reach its edge).
std::shared_ptr<const TFigurePixels> KeptFigure(std::span<const int> key, const QSize& device, const QPen& pen,
                                                bool withBrush, const QRect& reach,
                                                const std::function<void(QPainter&)>& draw);

// Off for the checks that compare the kept pixels with Qt's own drawing.
void SetFigureKeeping(bool on);
// How many times this thread was handed kept pixels (for the checks that they are used).
long long KeptFiguresHanded();

}  // namespace velix::ui
