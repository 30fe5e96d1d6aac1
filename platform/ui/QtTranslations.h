#pragma once
// Qt's own texts (the buttons and labels of the standard file, print and colour dialogs) in
// German, to match the program's own texts: Qt's German translations as the system installs
// them (Debian's Qt translation package), loaded into the application at start-up.
#include <QString>

class QTranslator;

namespace velix::ui {

// Loads and installs "qtbase_de" from Qt's translation folder (or `folder` when given).
// The installed translator (owned by the application); null when the translation is not
// installed, and Qt's texts stay English.
QTranslator* InstallQtTranslations(const QString& folder = QString());

}  // namespace velix::ui
