#pragma once
// What the password dialogs share: a masked edit with its label, and showing a refused entry
// (the error box, then the focus on the edit it names with its text selected).
#include <QLabel>
#include <QLineEdit>

#include "shell/FileProtection.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

// An edit that shows "*" for every character.
QLineEdit* MaskedPasswordEdit(QWidget* owner);

// True when `check` passed; else its message in an error box and the focus on its edit.
bool AcceptPasswordCheck(TMainForm& form, const shell::TPasswordCheck& check, QLineEdit* password,
                         QLineEdit* confirmation);

}  // namespace velix::ui
