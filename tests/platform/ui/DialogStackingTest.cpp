// A dialog shown while a stay-on-top window is on the screen stays on top itself, so it never
// comes up behind that window; without such a window it stays an ordinary window.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "platform/ui/DialogStacking.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::ui {
namespace {

bool ShownOnTop(QDialog& dialog) {
  dialog.show();
  const bool onTop = dialog.windowHandle() && dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
  dialog.hide();
  return onTop;
}

TEST(DialogStacking, DialogsComeUpAboveStayOnTopWindows) {
  velix::test::TestApp();
  InstallDialogStacking();
  QDialog before;
  EXPECT_FALSE(ShownOnTop(before));
  QWidget plot(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);  // as a time plot's window
  plot.show();
  QDialog dialog;
  QMessageBox box(QMessageBox::Critical, "RT-VELIX", QString::fromUtf8("Während der Simulation nicht möglich!"));
  EXPECT_TRUE(ShownOnTop(dialog));
  EXPECT_TRUE(ShownOnTop(box));
  // A modal box too, while its own event loop runs.
  bool modalOnTop = false;
  QMessageBox modal(QMessageBox::Information, "RT-VELIX", "Hinweis");
  QTimer::singleShot(0, [&] {
    modalOnTop = modal.windowHandle() && modal.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    modal.done(0);
  });
  modal.exec();
  EXPECT_TRUE(modalOnTop);
  plot.hide();
  QDialog after;
  EXPECT_FALSE(ShownOnTop(after));
}

}  // namespace
}  // namespace velix::ui
