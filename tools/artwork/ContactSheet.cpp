// Renders one picture of everything the resource libraries hold, read back through
// TResourceLibrary exactly as the program reads them: the palette pictures and tool glyphs
// (magnified, labelled with their ids, each with the disabled copy of the tool bars beside it)
// and every block symbol on a mock block face with pin boxes, next to its print picture.
// Usage: contact_sheet <folder with the .rcc files> <output.png>
#include "platform/ui/ResourceLibrary.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using velix::ui::TResourceLibrary;

namespace {

constexpr int kMargin = 10;

// The tool bars' disabled copy: light pixels transparent (silver), dark ones grey.
QImage Disabled(const QImage& glyph) {
  QImage out = glyph.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      out.setPixel(x, y, qRed(p) + qGreen(p) + qBlue(p) >= 390 ? qRgb(192, 192, 192) : qRgb(128, 128, 128));
    }
  return out;
}

int Grid(QPainter& p, int top, const QString& title, const QList<int>& ids, const TResourceLibrary& lib,
         int zoom, bool withDisabled) {
  p.setPen(Qt::black);
  p.drawText(kMargin, top + 14, title);
  top += 22;
  const int cellW = withDisabled ? 2 * 18 * zoom + 12 : 26 * zoom + 8;
  const int cellH = (withDisabled ? 18 : 26) * zoom + 16;
  const int perRow = 16;
  for (int i = 0; i < ids.size(); ++i) {
    const int x = kMargin + (i % perRow) * cellW, y = top + (i / perRow) * cellH;
    const QImage img = lib.Bitmap(ids[i]);
    if (img.isNull()) {
      p.fillRect(x, y, 20, 20, Qt::red);
    } else {
      p.drawImage(QRect(x, y, img.width() * zoom, img.height() * zoom), img);
      if (withDisabled)
        p.drawImage(QRect(x + img.width() * zoom + 4, y, img.width() * zoom, img.height() * zoom), Disabled(img));
    }
    p.drawText(x, y + cellH - 4, QString::number(ids[i]));
  }
  return top + ((ids.size() + perRow - 1) / perRow) * cellH + 10;
}

// A block face as the program paints it: silver ground, the symbol centred, frame, header with
// the name, pin boxes on both sides.
void Face(QPainter& p, int x, int y, const QImage& symbol, const QString& name, const TResourceLibrary& screen) {
  const int w = symbol.isNull() ? 72 : symbol.width(), h = symbol.isNull() ? 52 : symbol.height();
  p.fillRect(x, y, w, h, QColor(192, 192, 192));
  if (!symbol.isNull()) p.drawImage(x + (w - symbol.width()) / 2, y + (h - symbol.height()) / 2, symbol);
  p.setPen(Qt::black);
  p.drawRect(x, y, w - 1, h - 1);
  p.drawLine(x, y + 10, x + w - 1, y + 10);
  QFont small = p.font();
  small.setPixelSize(8);
  p.save();
  p.setFont(small);
  p.drawText(QRect(x + 1, y + 1, w - 2, 9), Qt::AlignCenter, name.left(name.size() - 7));
  p.restore();
  const QImage box = screen.Bitmap("BOX_UP"), boxDown = screen.Bitmap("BOX_DOWN");
  p.drawImage(x + 1, y + h / 2 - 6, box);
  p.drawImage(x + w - 13, y + h / 2 - 6, boxDown);
}

int Symbols(QPainter& p, int top, const TResourceLibrary& screen, const TResourceLibrary& print) {
  p.drawText(kMargin, top + 14, "KXBBIT / KXPBIT: block symbols on a face (screen) and the print picture");
  top += 22;
  QStringList names = screen.BitmapNames();
  names.removeIf([](const QString& n) { return !n.endsWith("_BITMAP") || n == "PASSIVEBLOCK_BITMAP"; });
  const int cellW = 72 + 4 + 72 + 14, cellH = 52 + 20, perRow = 8;
  for (int i = 0; i < names.size(); ++i) {
    const int x = kMargin + (i % perRow) * cellW, y = top + (i / perRow) * cellH;
    Face(p, x, y, screen.Bitmap(names[i]), names[i], screen);
    const QImage pr = print.Bitmap(names[i]);
    if (pr.isNull())
      p.fillRect(x + 76, y, 20, 20, Qt::red);
    else
      p.drawImage(x + 76, y + 10, pr);
    p.setPen(Qt::black);
    p.drawText(x, y + cellH - 6, names[i].left(names[i].size() - 7));
  }
  return top + ((names.size() + perRow - 1) / perRow) * cellH + 10;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact_sheet <folder with the .rcc files> <output.png>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  TResourceLibrary tool, screen, print;
  if (!tool.Load("KXTOOL6", folder) || !screen.Load("KXBBIT", folder) || !print.Load("KXPBIT", folder)) {
    std::fprintf(stderr, "contact_sheet: resource files missing in %s\n", argv[1]);
    return 1;
  }
  QList<int> palette, tools;
  for (int id = 301; id <= 424; ++id) palette << id;
  palette << 451;
  for (int id = 1001; id <= 1141; ++id) tools << id;

  QImage sheet(1380, 2600, QImage::Format_RGB32);
  sheet.fill(QColor(230, 230, 230));
  int bottom = 0;
  {
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    int y = Grid(p, kMargin, "KXTOOL6: palette pictures 301-424, 451 (x2)", palette, tool, 2, false);
    y = Grid(p, y, "KXTOOL6: tool glyphs 1001-1141 (x2) and their disabled copies", tools, tool, 2, true);
    bottom = Symbols(p, y, screen, print);
  }
  sheet = sheet.copy(0, 0, sheet.width(), bottom);
  if (!sheet.save(QString::fromLocal8Bit(argv[2]))) return 1;
  std::printf("%s\n", argv[2]);
  return 0;
}
