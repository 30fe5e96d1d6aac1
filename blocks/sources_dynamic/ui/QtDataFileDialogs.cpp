/*
 * Implements the data-file dialogs with Qt's standard file dialogs and the project-information
 * dialog. Each method returns false when the user cancels and leaves its argument unchanged in
 * that case. Each dialog is owned by the given widget, or by the active window when none was
 * given.
 */
#include "blocks/sources_dynamic/ui/QtDataFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::ui {
namespace {

// "*.UFK" -> "UFK-Dateien (*.UFK *.ufk)"; the names on disk may be in either case.
QString NameFilter(const std::string& filter) {
  // An empty filter stands for all files, and the text after the last dot names the type: "*.*"
  // gives "*-Dateien (*.* *.*)".
  const QString f = QString::fromStdString(filter.empty() ? std::string("*.*") : filter);
  const QString ext = f.section('.', -1);
  return QStringLiteral("%1-Dateien (%2 %3)").arg(ext.toUpper(), f, f.toLower());
}

// The active window may itself be null, and the dialog then has no owner.
QWidget* Owner(QWidget* owner) { return owner ? owner : QApplication::activeWindow(); }

}  // namespace

bool TQtDataFileDialogs::ExecuteSave(std::string& fileName, const std::string& filter) {
  // A name containing '*' is a pattern, not a start file, so the dialog opens without a name
  // filled in.
  const QString start = fileName.find('*') == std::string::npos ? QString::fromStdString(fileName) : QString();
  const QString chosen = QFileDialog::getSaveFileName(Owner(owner_), QString::fromUtf8("Speichern unter"), start,
                                                      NameFilter(filter));
  // An empty result means the user cancelled; fileName keeps what it held.
  if (chosen.isEmpty()) return false;
  fileName = chosen.toStdString();
  return true;
}

bool TQtDataFileDialogs::ExecuteOpen(std::string& fileName, const std::string& filter) {
  const QString chosen = QFileDialog::getOpenFileName(Owner(owner_), QString::fromUtf8("Öffnen"),
                                                      QString::fromStdString(fileName), NameFilter(filter));
  if (chosen.isEmpty()) return false;
  fileName = chosen.toStdString();
  return true;
}

bool TQtDataFileDialogs::EditProjectInfo(TProjectInfo& info) {
  TProjectInfoLines lines;
  // TProjectInfo numbers its lines from 1, while the dialog's array counts from 0.
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) lines[i - 1] = info.Line(i);
  TProjectInfoDialog dialog(Owner(owner_), lines);
  // The dialog edits only the local copy, so on cancel info is left as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  for (int i = 1; i <= TProjectInfo::kLineCount; ++i) info.SetLine(i, lines[i - 1]);
  return true;
}

}  // namespace velix::ui
