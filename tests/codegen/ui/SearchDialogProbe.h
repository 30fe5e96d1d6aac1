#pragma once
// What a "Suchen..." button (or any command) opened: the program's own open or save dialog,
// looked at on the event loop's next turn and then cancelled, or answered with a file when one
// is given.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::codegen::test {

struct TSearchSeen {
  std::string Kind;  // "open", "save", or the class of another dialog
  std::string FileName, Filter;
  QStringList NameFilters;      // the patterns the dialog offers
  bool ExecutablesOnly = false;  // the view lists only files the user may execute
  QString Title, AcceptLabel;    // the window's caption and the text of its OK button
  QString LookInLabel;           // the caption of the folder box
  QString DefaultSuffix;         // the extension a name typed without one gets
  bool OverwriteQuestion = false;  // an existing file is replaced only after a question
};

// Runs `open`, which is to show a modal file dialog, and reports what it showed.
inline TSearchSeen SeeFileDialog(const std::function<void()>& open, const QString& choose = QString()) {
  auto seen = std::make_shared<TSearchSeen>();
  auto active = std::make_shared<bool>(true);
  std::function<void()> look = [seen, active, choose, &look] {
    if (!*active) return;
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        *active = false;
        seen->Kind = other->metaObject()->className();
        other->reject();
        return;
      }
      QTimer::singleShot(0, look);
      return;
    }
    *active = false;
    if (auto* o = dynamic_cast<velix::ui::TKXOpenDialog*>(dialog)) {
      seen->Kind = "open", seen->FileName = o->FileName.toStdString(), seen->Filter = o->Filter.toStdString();
    } else if (auto* s = dynamic_cast<velix::ui::TKXSaveDialog*>(dialog)) {
      seen->Kind = "save", seen->FileName = s->FileName.toStdString(), seen->Filter = s->Filter.toStdString();
    } else {
      seen->Kind = dialog->metaObject()->className();
    }
    seen->NameFilters = dialog->nameFilters();
    seen->ExecutablesOnly = (dialog->filter() & QDir::Executable) != 0;
    seen->Title = dialog->windowTitle();
    seen->AcceptLabel = dialog->labelText(QFileDialog::Accept);
    seen->LookInLabel = dialog->labelText(QFileDialog::LookIn);
    seen->DefaultSuffix = dialog->defaultSuffix();
    seen->OverwriteQuestion =
        dialog->acceptMode() == QFileDialog::AcceptSave && !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (choose.isEmpty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(choose);
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept, through the public slot
  };
  QTimer::singleShot(0, look);
  open();
  *active = false;
  return *seen;
}

inline TSearchSeen ClickSearch(QPushButton* button, const QString& choose = QString()) {
  return SeeFileDialog([button] { button->click(); }, choose);
}

}  // namespace velix::codegen::test
