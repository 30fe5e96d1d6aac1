#pragma once
// What a button's open dialog was given: the dialog that comes up modally is looked at and
// closed again as cancelled, so that a test can check a "Suchen..." button without a user.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "foundation/ui/ProjectInfoDialog.h"

namespace velix::test {

struct TOpenDialogSeen {
  bool Shown = false;  // some modal dialog came up
  bool Own = false;    // it was the program's own open dialog
  bool AnyFile = false;  // it takes a name whose file does not exist yet
  std::string FileName, Filter;
};

// Looks for the modal dialog on each pass of the event loop until it is up (or until the click
// is over).
struct TOpenDialogLooker {
  std::shared_ptr<TOpenDialogSeen> Seen;
  std::shared_ptr<bool> Active;
  void operator()() const {
    if (!*Active) return;
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      QTimer::singleShot(0, *this);
      return;
    }
    *Active = false;
    Seen->Shown = true;
    if (auto* own = dynamic_cast<velix::ui::TKXOpenDialog*>(dialog)) {
      Seen->Own = true;
      Seen->FileName = own->FileName.toStdString();
      Seen->Filter = own->Filter.toStdString();
      Seen->AnyFile = own->fileMode() == QFileDialog::AnyFile;
    }
    dialog->reject();
  }
};

// Runs `click`; the first modal dialog it opens is looked at and cancelled.
inline TOpenDialogSeen SeeOpenDialog(const std::function<void()>& click) {
  const TOpenDialogLooker looker{std::make_shared<TOpenDialogSeen>(), std::make_shared<bool>(true)};
  QTimer::singleShot(0, looker);
  click();
  *looker.Active = false;
  return *looker.Seen;
}

}  // namespace velix::test
