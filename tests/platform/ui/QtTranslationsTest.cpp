// Qt's own dialogs speak German once the program has loaded Qt's German translations.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/ui/QtTranslations.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

TEST(QtTranslations, StandardFileDialogSpeaksGerman) {
  velix::test::TestApp();
  EXPECT_EQ(InstallQtTranslations(QStringLiteral("/nonexistent")), nullptr);
  QTranslator* translator = InstallQtTranslations();
  if (!translator) GTEST_SKIP() << "Qt's German translations are not installed";
  {
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("Systemdateien (*.BSY)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList labels;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Suchen in:"))) << labels.join('|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Dateiname:")) || labels.contains(QStringLiteral("Datei&name:")))
        << labels.join('|').toStdString();
  }
  // The other tests of this program expect Qt as it comes.
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace
}  // namespace velix::ui
