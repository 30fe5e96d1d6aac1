#pragma once
// Answers the next modal dialog the way a user would: the program's own save dialog gets a file
// name and is confirmed; any other modal dialog is noted and closed, so that a test sees which
// dialog a command opened and never waits on one.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::display::test {

struct TSaveDialogAnswer {
  bool Own = false;       // the program's save dialog was opened
  bool Other = false;     // another modal dialog was opened (and rejected)
  QString Filter;         // the first name filter of the save dialog
  QString StartName;      // the name it started at

  // Arms the answer for the next modal dialog; `name` is chosen in the program's save dialog.
  void Arm(const QString& name) {
    QTimer::singleShot(0, [this, name] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* own = dynamic_cast<velix::ui::TKXSaveDialog*>(modal)) {
        Own = true;
        Filter = own->nameFilters().value(0);
        StartName = own->selectedFiles().value(0);
        own->selectFile(name);
        own->accept();
      } else if (auto* other = qobject_cast<QDialog*>(modal)) {
        Other = true;
        other->reject();
      }
    });
  }
};

}  // namespace velix::display::test
