#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velix::ui {

QTranslator* InstallQtTranslations(const QString& folder) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  auto* translator = new QTranslator(app);  // lives as long as the application
  if (!translator->load(QStringLiteral("qtbase_de"), where)) {
    delete translator;
    return nullptr;
  }
  // Only the texts: numbers in the program's dialogs keep the form the files use.
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace velix::ui
