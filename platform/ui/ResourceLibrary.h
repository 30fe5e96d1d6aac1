#pragma once
// A resource library loaded by name at run time: our stand-in for a resource-only DLL such as
// KXTOOL6, KXBBIT or KXPBIT. The library is a Qt binary resource file "<name>.rcc" in the program
// folder holding
//   bitmap/<id>.png or bitmap/<NAME>.png   pictures by number or by name (names stored upper-case)
//   strings.txt                           texts by number, one "id<TAB>text" a line, UTF-8
// Each loaded instance is mapped under a root of its own, so a library can be loaded several times
// at once and freed in any order without disturbing the others.
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace velix::ui {

class TResourceLibrary {
 public:
  TResourceLibrary() = default;
  ~TResourceLibrary() { Free(); }
  TResourceLibrary(const TResourceLibrary&) = delete;
  TResourceLibrary& operator=(const TResourceLibrary&) = delete;

  // Loads "<name>.rcc" from `folder` (the program folder when empty). A Windows file name such as
  // "KXTOOL6.DLL" is accepted: its extension is replaced. The file name is matched without regard
  // to case when no exact match exists. Frees a library loaded before. False when missing or broken.
  bool Load(const QString& name, const QString& folder = QString());
  bool IsLoaded() const { return !root_.isEmpty(); }
  void Free();

  QImage Bitmap(int id) const;                // null image when the library or bitmap is missing
  QImage Bitmap(const QString& name) const;   // by resource name, case-insensitive
  QString String(int id) const;               // empty when missing
  QStringList BitmapNames() const;            // every bitmap's name (numbers as decimal text)

  static QString ProgramFolder();

 private:
  QString rccFile_;
  QString root_;  // map root of this instance, e.g. "/velixlib3"
  QHash<int, QString> strings_;
};

}  // namespace velix::ui
