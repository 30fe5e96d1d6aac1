#pragma once
// Qt fonts, line metrics and text widths kept beyond one canvas. A picture window makes a
// canvas for every frame; a QFont made anew finds its font engine through the font database
// again, and a width measured anew shapes its text again, which made text the larger part of a
// frame of labelled instruments. Kept for the application's GUI thread and dropped when the
// application ends; elsewhere every call measures afresh.
#include "platform/Canvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <string_view>

class QPaintDevice;

namespace velix::ui {

struct TLineMetrics {
  int Height = 0;
  int Ascent = 0;
};

class TTextMeasures {
 public:
  // The Qt form of a canvas font: face, pixel height (the classic height's magnitude), style;
  // aliased, as every canvas draws.
  static QFont Font(const TFont& font);
  // Line height and ascent of qfont (the Qt form of font) on device.
  static TLineMetrics Line(const TFont& font, const QFont& qfont, const QPaintDevice* device);
  // Advance width of text in qfont (the Qt form of font) on device.
  static int Width(const TFont& font, const QFont& qfont, const QPaintDevice* device, std::string_view text);
  // The shaped glyphs of text in qfont (the Qt form of font) on device, from x = 0 with the
  // baseline at y = 0, as QPainter::drawText places them; empty for a text drawText would lay out
  // or decorate otherwise (control characters, tabs; underline, strike-out), which the caller
  // then hands to drawText.
  static QList<QGlyphRun> Glyphs(const TFont& font, const QFont& qfont, QPaintDevice* device, std::string_view text);
  // Drops what is kept, after font substitutions changed: fonts are looked up again.
  static void Forget();
};

}  // namespace velix::ui
