#pragma once
// What a "Suchen..." button (or any command) opened: the program's own open or save dialog,
// looked at on the event loop's next turn and then cancelled, or answered with a file when one
// is given.
#include <QApplication>
#include <QDialog>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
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
  QStringList Listed;            // the names the dialog's list shows in the folder asked for, sorted
  QString Title, AcceptLabel;    // the window's caption and the text of its OK button
  QString LookInLabel;           // the caption of the folder box
  QString DefaultSuffix;         // the extension a name typed without one gets
  bool OverwriteQuestion = false;  // an existing file is replaced only after a question
};

// The names the dialog's list shows once it has read `folder` (the dialog goes there first).
inline QStringList ListedIn(QFileDialog& dialog, const QString& folder) {
  auto* files = dialog.findChild<QFileSystemModel*>();
  auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (files == nullptr || view == nullptr) return {"(no list)"};
  bool loaded = false;
  const QMetaObject::Connection c = QObject::connect(files, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
    if (QDir(path) == QDir(folder)) loaded = true;
  });
  dialog.setDirectory(folder);
  // The folder is read in the background; its names arrive as events (a fault is ended by the
  // suite's own time limit).
  while (!loaded) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QObject::disconnect(c);
  QCoreApplication::processEvents();
  QStringList names;
  const QAbstractItemModel* shown = view->model();
  for (int r = 0; r < shown->rowCount(view->rootIndex()); ++r)
    names << shown->index(r, 0, view->rootIndex()).data().toString();
  names.sort();
  return names;
}

// Runs `open`, which is to show a modal file dialog, and reports what it showed; with `listIn`,
// what its list shows in that folder.
inline TSearchSeen SeeFileDialog(const std::function<void()>& open, const QString& choose = QString(),
                                 const QString& listIn = QString()) {
  auto seen = std::make_shared<TSearchSeen>();
  auto active = std::make_shared<bool>(true);
  std::function<void()> look = [seen, active, choose, listIn, &look] {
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
    if (!listIn.isEmpty()) seen->Listed = ListedIn(*dialog, listIn);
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

inline TSearchSeen ClickSearch(QPushButton* button, const QString& choose = QString(),
                               const QString& listIn = QString()) {
  return SeeFileDialog([button] { button->click(); }, choose, listIn);
}

}  // namespace velix::codegen::test
