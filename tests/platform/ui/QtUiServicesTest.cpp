/*
 * Checks the Qt message and progress service on the offscreen platform. Boxes answer their default
 * without blocking and log that answer. A busy scope shows the wait cursor across nested scopes,
 * and shows none when unattended. A built box carries German buttons, its icon and its default. An
 * unattended service answers by itself even after the app-wide service has been swapped for a
 * scripted one. Each test first calls TestApp, because widgets and cursors need the one shared
 * application.
 */
#include "platform/ui/QtUiServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <sstream>

#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

TEST(QtUiServices, OffscreenBoxesAnswerTheirDefaultWithoutBlocking) {
  test::TestApp();
  ASSERT_FALSE(TQtUiServices::HasDisplay());  // the suite runs on the offscreen platform
  std::ostringstream log;
  // The second argument receives one log line per box answered without a user.
  TQtUiServices ui(nullptr, &log);
  EXPECT_FALSE(ui.Interactive());
  struct Case {
    unsigned flags;
    int answer;
  };
  // Each row pairs a flag set with the answer its default button gives. Without a DEFBUTTON flag
  // the first button answers; MB_DEFBUTTON2 on yes/no/cancel picks the second, IDNO.
  const Case cases[] = {{MB_OK, IDOK},
                        {MB_YESNO | MB_ICONQUESTION, IDYES},
                        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
                        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK}};  // no third button: the first
  for (const Case& c : cases) EXPECT_EQ(ui.MessageBox("Datei speichern?", "Frage", c.flags), c.answer) << c.flags;
  // The log line is written as "caption: text [-> button name]"; the IDNO row wrote the button
  // name Nein.
  EXPECT_NE(log.str().find("Frage: Datei speichern? [-> Nein]"), std::string::npos) << log.str();
  ui.ProgressStart("Laden", 10);  // silent without a display
  ui.ProgressStep(5);
  ui.ProgressEnd();
}

TEST(QtUiServices, BusyShowsTheWaitCursorUntilTheLastScopeEndsAndNothingUnattended) {
  test::TestApp();
  // The nesting checks below start from no override cursor, so an earlier test must not have left
  // one set.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  TQtUiServices ui;
  {
    TBusyScope outer(&ui);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      TBusyScope inner(&ui);
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);  // the outer scope still holds it
  }
  // Both scopes have ended, so the cursor is gone; the inner scope's end alone did not remove it.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // An end without a beginning takes nobody else's cursor away.
  QGuiApplication::setOverrideCursor(Qt::CrossCursor);
  ui.EndBusy();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  QGuiApplication::restoreOverrideCursor();

  // An unattended service shows no cursor at all, even inside a busy scope.
  TQtUiServices batch;
  batch.SetUnattended(true);
  {
    TBusyScope busy(&batch);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtUiServices, BoxHasGermanButtonsDefaultAndIcon) {
  test::TestApp();
  TQtUiServices ui;
  std::map<QAbstractButton*, int> ids;
  // The "\n\r" pair arrives in the box as one "\n". The ids map receives each created button with
  // the answer it stands for.
  std::unique_ptr<QMessageBox> box =
      ui.BuildBox("Zeile 1\n\rZeile 2", "Fehler", MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, ids);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Fehler"));
  EXPECT_EQ(box->text(), QStringLiteral("Zeile 1\nZeile 2"));
  EXPECT_EQ(box->icon(), QMessageBox::Warning);
  ASSERT_EQ(box->buttons().size(), 3);
  QStringList names;
  for (QAbstractButton* b : box->buttons()) names << b->text();
  names.sort();  // the button box may lay them out by platform rules; all three must be there
  EXPECT_EQ(names, (QStringList{"Abbrechen", "Ja", "Nein"}));
  ASSERT_NE(box->defaultButton(), nullptr);
  // MB_DEFBUTTON2 makes the second button, Nein, the default, so its id is IDNO.
  EXPECT_EQ(ids.at(static_cast<QAbstractButton*>(box->defaultButton())), IDNO);

  // Enter in the shown box chooses the default button.
  QTimer::singleShot(0, box.get(), [&box] {
    // A zero-delay timer fires only after exec below has started the box's loop, so the key
    // reaches the shown box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box.get(), &press);
  });
  box->exec();
  ASSERT_NE(box->clickedButton(), nullptr);
  EXPECT_EQ(ids.at(box->clickedButton()), IDNO);

  // MB_ICONSTOP maps to the Critical icon, and MB_OK yields a single OK button.
  const std::unique_ptr<QMessageBox> stop = ui.BuildBox("x", "y", MB_OK | MB_ICONSTOP, ids);
  EXPECT_EQ(stop->icon(), QMessageBox::Critical);
  EXPECT_EQ(stop->buttons().size(), 1);
  EXPECT_EQ(stop->buttons().front()->text(), QStringLiteral("OK"));
}

TEST(QtUiServices, UnattendedWinsEvenWithAppServicesSwapped) {
  test::TestApp();
  TScriptedUiServices scripted;
  // While it is installed, AppUiServices routes boxes to the scripted service, which returns the
  // queued answer and records the box.
  SetAppUiServices(&scripted);
  scripted.QueueAnswer(IDNO);
  EXPECT_EQ(AppUiServices().MessageBox("a", "b", MB_YESNO), IDNO);
  EXPECT_EQ(scripted.Boxes().size(), 1u);
  SetAppUiServices(nullptr);
  std::ostringstream log;
  TQtUiServices ui(nullptr, &log);
  // Unattended, the box is not shown. MB_DEFBUTTON2 on retry/cancel picks Abbrechen, the second
  // button, and the log names it.
  ui.SetUnattended(true);
  EXPECT_EQ(ui.MessageBox("c", "d", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(log.str(), "d: c [-> Abbrechen]\n");
}

}  // namespace
}  // namespace velix::ui
