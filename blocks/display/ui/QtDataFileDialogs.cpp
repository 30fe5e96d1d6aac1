/*
 * Runs Qt's standard save and open file dialogs, starting from the caller's name and filtering
 * with the first part of a classic filter string.
 */
#include "blocks/display/ui/QtDataFileDialogs.h"

#include <QFileDialog>

namespace velix::display::ui {
namespace {
// "Name (*.x)|*.x|" as the classic filters are written -> "Name (*.x)".
QString QtFilter(const std::string& filter) {
  const QString f = QString::fromStdString(filter);
  // Keeps the text before the first '|': "SIM-Dateien (*.SIM)|*.SIM|" becomes "SIM-Dateien
  // (*.SIM)". An empty filter gives no filter.
  return f.section('|', 0, 0);
}
}  // namespace

bool TQtDataFileDialogs::ExecuteSave(std::string& fileName, const std::string& filter) {
  const QString name = QFileDialog::getSaveFileName(owner_, QString(), QString::fromStdString(fileName), QtFilter(filter));
  // A cancelled dialog returns an empty name; fileName is left untouched.
  if (name.isEmpty()) return false;
  fileName = name.toStdString();
  return true;
}

bool TQtDataFileDialogs::ExecuteOpen(std::string& fileName, const std::string& filter) {
  const QString name = QFileDialog::getOpenFileName(owner_, QString(), QString::fromStdString(fileName), QtFilter(filter));
  if (name.isEmpty()) return false;
  fileName = name.toStdString();
  return true;
}

}  // namespace velix::display::ui
