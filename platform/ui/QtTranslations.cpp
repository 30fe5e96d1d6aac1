#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velix::ui {

bool InstallQtTranslations(const QString& folder) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  auto* translator = new QTranslator(app);  // lives as long as the application
  if (!translator->load(QStringLiteral("qtbase_de"), where)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  return true;
}

}  // namespace velix::ui
