// Draws every picture of the three resource libraries and writes, per library, a folder of
// 16-colour PNG files and the .qrc list that rcc turns into the binary resource file:
//   KXTOOL6: bitmap/<id>.png for the palette pictures and tool glyphs, strings.txt (names, hints)
//   KXBBIT:  bitmap/<NAME>.png screen block symbols, pin boxes and the passive hatch
//   KXPBIT:  bitmap/<NAME>.png print block symbols
//   KXPICT:  bitmap/<NAME>.png the program's own pictures: display window backgrounds and icons
//   ANXPAL:  bitmap/BITMAP_<n>.png the animation plug-in's element palette
//   ANXBMPLIB: bitmap/<n>.png the animation plug-in's standard bitmap library (valve symbols,
//            frames of the predefined animations)
// Usage: velix_artwork <output folder> <strings table>
//        velix_artwork --anx-knob <include file>   the animation plug-in's knob picture as C++
#include "tools/artwork/AnxKnobPicture.h"
#include "tools/artwork/AnxLibraryPictures.h"
#include "tools/artwork/AnxPalettePictures.h"
#include "tools/artwork/FuzzyPictures.h"
#include "tools/artwork/Catalogue.h"
#include "tools/artwork/DisplayPictures.h"
#include "tools/artwork/OperatorPictures.h"
#include "tools/artwork/StatusPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velix::artwork;

class Library {
 public:
  Library(const QString& root, const QString& name) : dir_(root + "/" + name), name_(name) {
    QDir(dir_ + "/bitmap").removeRecursively();
    QDir().mkpath(dir_ + "/bitmap");
  }

  // Resource names are stored upper-case (the look-up ignores case); a name that is not plain
  // ASCII gets a file name made of its code points, the resource keeps the real name as alias.
  void Add(const QString& resourceName, const QImage& image) {
    QString file;
    for (const QChar c : resourceName)
      file += (c.unicode() < 128 && (c.isLetterOrNumber() || c == '_')) ? QString(c)
                                                                         : QString("_u%1").arg(c.unicode(), 4, 16, QChar('0'));
    const QString path = "bitmap/" + file + ".png";
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, ColourTable(),
                                                 Qt::ThresholdDither | Qt::AvoidDither);
    if (!indexed.save(dir_ + "/" + path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
    entries_.append({"bitmap/" + resourceName + ".png", name_ + "/" + path});
  }

  void AddFile(const QString& alias, const QString& absolutePath) { entries_.append({alias, absolutePath}); }

  void WriteQrc() const {
    QFile f(dir_ + ".qrc");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write qrc");
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const auto& [alias, file] : entries_)
      out << "  <file alias=\"" << alias.toHtmlEscaped() << "\">" << file.toHtmlEscaped() << "</file>\n";
    out << "</qresource>\n</RCC>\n";
  }

 private:
  QString dir_, name_;
  QList<QPair<QString, QString>> entries_;
};

void Generate(const QString& out, const QString& strings) {
  Library tool(out, "KXTOOL6");
  for (int id : PaletteIds()) tool.Add(QString::number(id), PalettePicture(id));
  for (int id : ToolIds()) tool.Add(QString::number(id), ToolGlyph(id));
  tool.AddFile("strings.txt", QFileInfo(strings).absoluteFilePath());
  tool.WriteQrc();

  Library screen(out, "KXBBIT"), print(out, "KXPBIT");
  for (const SymbolEntry& e : Symbols()) {
    const QString name = QString::fromUtf8(e.name.c_str()).toUpper();
    screen.Add(name, ScreenSymbol(e));
    print.Add(name, PrintSymbol(e));
  }
  const struct { const char* suffix; int size; } boxes[] = {{"", 12}, {"2", 10}, {"3", 8}};
  for (const auto& b : boxes) {
    screen.Add(QString("BOX_UP") + b.suffix, PinBox(b.size, false));
    screen.Add(QString("BOX_DOWN") + b.suffix, PinBox(b.size, true));
  }
  screen.Add("PASSIVEBLOCK_BITMAP", PassiveHatch());
  screen.WriteQrc();
  print.WriteQrc();

  Library pictures(out, "KXPICT");
  pictures.Add("BARGRAPHWINDOW", BargraphWindowPicture());
  for (const QString& name : WindowIconNames()) pictures.Add(name, WindowIcon(name));
  pictures.Add("Z_FC", FuzzyWindowIcon());
  for (const QString& name : OperatorPictureNames()) pictures.Add(name, OperatorPicture(name));
  for (const QString& name : StatusPictureNames()) pictures.Add(name, StatusPicture(name));
  pictures.WriteQrc();

  Library anx(out, "ANXPAL");
  for (int n : AnxPaletteNumbers()) anx.Add(QString("BITMAP_%1").arg(n), AnxPalettePicture(n));
  anx.WriteQrc();

  Library anxBitmaps(out, "ANXBMPLIB");
  for (int n : AnxLibraryNumbers()) anxBitmaps.Add(QString::number(n), AnxLibraryPicture(n));
  anxBitmaps.WriteQrc();
}

}  // namespace

void WriteKnobInclude(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write " + path.toStdString());
  f.write(AnxKnobInclude(AnxKnobPicture()).toUtf8());
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velix_artwork <output folder> <strings table>\n"
                         "       velix_artwork --anx-knob <include file>\n");
    return 2;
  }
  try {
    if (std::string(argv[1]) == "--anx-knob") {
      WriteKnobInclude(QString::fromLocal8Bit(argv[2]));
      return 0;
    }
    Generate(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velix_artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
