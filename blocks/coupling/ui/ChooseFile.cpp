/*
 * Runs the program's open dialog preset with the given name and filter, and writes the chosen file
 * back into name only when the user confirms.
 */
#include "blocks/coupling/ui/ChooseFile.h"

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::coupling::ui {

bool ChooseFile(QWidget* owner, std::string& name, const std::string& filter) {
  velix::ui::TKXOpenDialog dialog(owner, 0);
  dialog.FileName = QString::fromStdString(name);
  dialog.Filter = QString::fromStdString(filter);
  if (!dialog.Execute()) return false;
  name = dialog.FileName.toStdString();
  return true;
}

}  // namespace velix::coupling::ui
