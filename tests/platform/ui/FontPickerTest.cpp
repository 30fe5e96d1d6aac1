// The program's font picker (every font button of its dialogs goes through it): an untouched OK
// hands back the font it was given, also where the picker can show only a font near it (a
// family that is not installed, a style the installed family names otherwise), by Return and by
// a click on OK; a font the user picks is handed back; Esc hands back nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>

#include "platform/ui/UserWait.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

// Runs the picker on `initial`; `act` gets the picker once it is up.
QFont Pick(const QFont& initial, bool& ok, const std::function<void(QFontDialog&)>& act) {
  bool acted = false;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible() || acted) return;
    acted = true;
    act(*d);
  });
  timer.start();
  return ChooseFont(&ok, initial, nullptr);
}

void PressKey(QWidget& target, Qt::Key key) {
  QWidget* to = QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == target.window()
                    ? QApplication::focusWidget()
                    : &target;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(to, &release);
  QCoreApplication::processEvents();
}

QPushButton* OkOf(QFontDialog& d) {
  auto* box = d.findChild<QDialogButtonBox*>();
  return box != nullptr ? qobject_cast<QPushButton*>(box->button(QDialogButtonBox::Ok)) : nullptr;
}

QFont WithSize(const char* family, int points) {
  QFont f{QString::fromUtf8(family)};
  if (points > 0) f.setPointSize(points);
  return f;
}

TEST(FontPicker, AnUntouchedOkHandsBackTheFontItWasGiven) {
  test::TestApp();
  const QString installed = QFontDatabase::families().value(0);
  ASSERT_FALSE(installed.isEmpty()) << "no font installed";
  QFont styled(installed, 11);
  styled.setBold(true);
  const struct {
    const char* What;
    QFont Initial;
  } starts[] = {
      {"annotation's ARIAL", WithSize("ARIAL", 0)},
      {"settings' Small Fonts at 6 points", WithSize("Small Fonts", 6)},
      {"documentation's MS Sans Serif at 8 points", WithSize("MS Sans Serif", 8)},
      {"an installed family, bold", styled},
  };
  for (const auto& s : starts) {
    for (const bool byReturn : {true, false}) {
      SCOPED_TRACE(std::string(s.What) + (byReturn ? ", Return" : ", OK clicked"));
      bool ok = false;
      const QFont back = Pick(s.Initial, ok, [byReturn](QFontDialog& d) {
        if (byReturn) {
          PressKey(d, Qt::Key_Return);
        } else if (QPushButton* okButton = OkOf(d)) {
          test::ClickAsMouse(*okButton);
        }
      });
      EXPECT_TRUE(ok);
      EXPECT_EQ(back, s.Initial) << back.toString().toStdString();
      EXPECT_EQ(back.family(), s.Initial.family());
    }
  }
  // Esc: nothing chosen.
  bool ok = true;
  EXPECT_EQ(Pick(WithSize("ARIAL", 0), ok, [](QFontDialog& d) { PressKey(d, Qt::Key_Escape); }), WithSize("ARIAL", 0));
  EXPECT_FALSE(ok);
}

TEST(FontPicker, AFontTheUserPicksIsHandedBack) {
  test::TestApp();
  const QStringList families = QFontDatabase::families();
  if (families.size() < 2) GTEST_SKIP() << "fewer than two font families installed";
  bool ok = false;
  QString picked;
  const QFont back = Pick(WithSize("ARIAL", 10), ok, [&](QFontDialog& d) {
    // The picker's list of families (the one that names the installed families): the row after
    // the one it landed on.
    QListView* list = nullptr;
    for (QListView* l : d.findChildren<QListView*>())
      if (l->model() != nullptr && l->model()->rowCount() > 0 && families.contains(l->model()->index(0, 0).data().toString()))
        list = l;
    ASSERT_NE(list, nullptr);
    const int row = (list->currentIndex().row() + 1) % list->model()->rowCount();
    list->setCurrentIndex(list->model()->index(row, 0));
    picked = list->model()->index(row, 0).data().toString();
    if (QPushButton* okButton = OkOf(d)) test::ClickAsMouse(*okButton);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(back.family(), picked);
}

}  // namespace
}  // namespace velix::ui
