// An exception that escapes an event handler ends at the event dispatch: it is reported with
// its text and the program goes on handling events.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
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
  while (!laterRan && waited.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // A button whose click handler fails, clicked with the mouse.
  QPushButton button("Speichern");
  QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("Knopf"); });
  button.resize(80, 30);
  button.show();
  const QPointF centre(40, 15);
  QMouseEvent press(QEvent::MouseButtonPress, centre, button.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, button.mapToGlobal(centre), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  QCoreApplication::sendEvent(&button, &release);
  SetAppUiServices(nullptr);
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(app->CaughtFaults(), before + 3);
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[0].Text, "E/A-Fehler: Datei \"x.sim\" kann nicht angelegt werden");
  EXPECT_EQ(ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(ui.Boxes()[1].Text, "Unbekannter Fehler");
  EXPECT_EQ(ui.Boxes()[2].Text, "Knopf");
}

}  // namespace
}  // namespace velix::ui
