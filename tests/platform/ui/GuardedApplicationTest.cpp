// An exception that escapes an event handler ends at the event dispatch: it is reported with
// its text and the program goes on handling events. (Only the last line of defence: Qt's widget
// code is built without exception support, so a fault unwinding through it skips its clean-ups;
// the program's own handlers catch what they can raise.)
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/RunTimeErrors.h"
#include "platform/UiServices.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

TEST(GuardedApplication, FaultOfAnEventHandlerIsReportedAndTheProgramGoesOn) {
  auto* app = dynamic_cast<TGuardedApplication*>(&velix::test::TestApp());
  ASSERT_NE(app, nullptr);
  const int before = app->CaughtFaults();
  // Without a reporter of its own the fault becomes the program's error box.
  TScriptedUiServices ui;
  SetAppUiServices(&ui);
  bool laterRan = false;
  QTimer::singleShot(0, [] { throw EInOutError("E/A-Fehler: Datei \"x.sim\" kann nicht angelegt werden"); });
  QTimer::singleShot(0, [] { throw 42; });  // not even an exception class
  QTimer::singleShot(5, [&] { laterRan = true; });
  QElapsedTimer waited;
  waited.start();
  // The limit only keeps a fault from hanging the suite.
  while (!laterRan && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  SetAppUiServices(nullptr);
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(app->CaughtFaults(), before + 2);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].Text, "E/A-Fehler: Datei \"x.sim\" kann nicht angelegt werden");
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes()[1].Text, "Unbekannter Fehler");
}

}  // namespace
}  // namespace velix::ui
