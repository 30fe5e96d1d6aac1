#pragma once
// Qt's own texts (the buttons and labels of the standard file, print and colour dialogs) in
// German, to match the program's own texts: Qt's German translations as the system installs
// them (Debian's Qt translation package), loaded into the application at start-up.
#include <QString>

namespace velix::ui {

// Loads and installs "qtbase_de" from Qt's translation folder (or `folder` when given) and
// switches the default locale to German, so dialogs also format dates and numbers in German.
// False when the translation is not installed: Qt's texts then stay English.
bool InstallQtTranslations(const QString& folder = QString());

}  // namespace velix::ui
