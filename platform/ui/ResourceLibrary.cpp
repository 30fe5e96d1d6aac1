/*
 * Finds a Qt binary resource file, registers it under a map root unique to each load, and serves
 * its pictures and numbered texts. Load reads strings.txt into a table at once; Bitmap and
 * BitmapNames read the mapped tree on each call, so they work only until Free unregisters the
 * root.
 */
#include "platform/ui/ResourceLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <atomic>

namespace velix::ui {

namespace {

// Shared by all instances, so each load gets a new root, e.g. "/velixlib1", then "/velixlib2".
std::atomic<int> nextRoot{1};

// An exact name wins; otherwise the first directory entry equal to it ignoring case, empty when
// none.
QString FindFile(const QString& folder, const QString& fileName) {
  const QDir dir(folder);
  if (dir.exists(fileName)) return dir.filePath(fileName);
  const QStringList all = dir.entryList(QDir::Files);
  for (const QString& entry : all)
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return QString();
}

QHash<int, QString> ReadStrings(const QString& path) {
  QHash<int, QString> table;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return table;
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    const qsizetype tab = line.indexOf('\t');
    // Skips lines without a tab or with nothing before it, and comments; a later line with the
    // same id replaces an earlier one.
    if (tab <= 0 || line.startsWith('#')) continue;
    bool ok = false;
    const int id = line.left(tab).toInt(&ok);
    if (ok) table.insert(id, line.mid(tab + 1));
  }
  return table;
}

}  // namespace

QString TResourceLibrary::ProgramFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

bool TResourceLibrary::Load(const QString& name, const QString& folder) {
  Free();
  // "KXTOOL6.DLL" gives "KXTOOL6"; "a.b.dll" gives "a.b".
  const QString base = QFileInfo(name).completeBaseName();
  const QString path = FindFile(folder.isEmpty() ? ProgramFolder() : folder, base + ".rcc");
  if (path.isEmpty()) return false;
  const QString root = QStringLiteral("/velixlib%1").arg(nextRoot++);
  if (!QResource::registerResource(path, root)) return false;
  rccFile_ = path;
  root_ = root;
  strings_ = ReadStrings(":" + root_ + "/strings.txt");
  return true;
}

void TResourceLibrary::Free() {
  if (!IsLoaded()) return;
  QResource::unregisterResource(rccFile_, root_);
  rccFile_.clear();
  root_.clear();
  strings_.clear();
}

QImage TResourceLibrary::Bitmap(int id) const { return Bitmap(QString::number(id)); }

QImage TResourceLibrary::Bitmap(const QString& name) const {
  if (!IsLoaded() || name.isEmpty()) return QImage();
  // Names are stored upper-case, so "tool" finds bitmap/TOOL.png.
  const QString path = ":" + root_ + "/bitmap/" + name.toUpper() + ".png";
  if (!QFile::exists(path)) return QImage();
  return QImage(path);
}

QString TResourceLibrary::String(int id) const { return strings_.value(id); }

QStringList TResourceLibrary::BitmapNames() const {
  if (!IsLoaded()) return {};
  QStringList names = QDir(":" + root_ + "/bitmap").entryList(QDir::Files, QDir::Name);
  for (QString& n : names) n.chop(4);  // ".png"
  return names;
}

}  // namespace velix::ui
