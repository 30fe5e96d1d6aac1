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
#include <memory>
#include <string>
#include <vector>
#include <string_view>

class QPaintDevice;

namespace velix::ui {

struct TLineMetrics {
  int Height = 0;
  int Ascent = 0;
};

// A canvas font in its Qt form on one device, with its line metrics and the key its texts are
// kept under (face, pixel height, style and the device's resolution).
struct TQtFont {
  QFont Font;
  std::string Key;
  bool Decorated = false;  // underlined or struck out
  TLineMetrics Line;
};

// The pixels the glyphs of a text set, run by run, relative to the start of its baseline.
struct TTextPixels {
  struct TRun {
    int Row, Left, Right;  // Right is exclusive
  };
  std::vector<TRun> Runs;
};

class TTextMeasures {
 public:
  // The Qt form of a canvas font on device: face, pixel height (the classic height's
  // magnitude), style; aliased, as every canvas draws.
  static TQtFont Font(const TFont& font, const QPaintDevice* device);
  // Advance width of text in font.
  static int Width(const TQtFont& font, const QPaintDevice* device, std::string_view text);
  // The shaped glyphs of text in font, from x = 0 with the baseline at y = 0, as
  // QPainter::drawText places them; empty for a text drawText would lay out or decorate
  // otherwise (control characters, tabs; underline, strike-out), which the caller then hands to
  // drawText.
  static QList<QGlyphRun> Glyphs(const TQtFont& font, QPaintDevice* device, std::string_view text);
  // The pixels Glyphs draws for text in one colour without antialiasing; null where Glyphs is
  // empty. Glyphs drawn at whole-pixel places set the same pixels wherever they are drawn, so a
  // label drawn again is copied from them.
  static std::shared_ptr<const TTextPixels> Pixels(const TQtFont& font, QPaintDevice* device, std::string_view text);
  // Drops what is kept, after font substitutions changed: fonts are looked up again.
  static void Forget();
};

}  // namespace velix::ui
