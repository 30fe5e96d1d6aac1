// A dialog shown while a stay-on-top window is on the screen stays on top itself, so it never
// comes up behind that window; without such a window it stays an ordinary window. A modal window
// the window manager minimises comes back, restored and active, and answers its Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/ui/PTNDialog.h"
#include "foundation/ProjectInfo.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogStacking.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/UserWait.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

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

// ---- a modal window minimised by the window manager ------------------------------------------

// The state the window manager keeps for a window (WM_STATE): "Normal", "Iconic", or empty.
std::string WmState(const QWidget& w) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QStringLiteral("WM_STATE")});
  p.waitForFinished(10000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  const qsizetype at = text.indexOf(QStringLiteral("window state:"));
  return at < 0 ? std::string() : text.mid(at + 13).section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

// What a row saw of its window while it was open.
struct TSeen {
  bool Shown = false;      // the modal window came up on the screen
  bool Minimised = false;  // the window manager minimised it
  bool Back = false;       // it stands again as a normal, active window
  bool EndedByTest = false;  // Esc did not close it: the test closed it to end the row
};

// Notes each time its window is reported minimised, however short it stays so.
class TMinimisedNoted : public QObject {
 public:
  explicit TMinimisedNoted(bool& noted) : noted_(noted) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized()) noted_ = true;
    return false;
  }

 private:
  bool& noted_;
};

// Watches the modal window as it comes up: minimises it as the window manager's minimise box
// does, waits until it is back, and answers it with Esc. The limits only end a wait that would
// otherwise never end; a row passes by what it saw.
void MinimiseAndEscape(TSeen& seen) {
  QTimer::singleShot(0, [&seen] {
    QPointer<QWidget> w;
    seen.Shown = velix::test::WaitUntil([&] {
      w = QApplication::activeModalWidget();
      return w && w->windowHandle() && w->windowHandle()->isExposed() && w->isActiveWindow();
    }, 10000);
    if (!seen.Shown) {
      if (w) w->close();
      return;
    }
    TMinimisedNoted noted(seen.Minimised);
    w->installEventFilter(&noted);
    if (!velix::test::XDoTool({"windowminimize", QString::number(w->winId())})) {
      seen.EndedByTest = true;
      w->close();
      return;
    }
    // Qt reports the window manager's change; then the window stands normal and active again.
    velix::test::WaitUntil([&] { return !w || seen.Minimised; }, 10000);
    seen.Back = velix::test::WaitUntil(
        [&] { return w && seen.Minimised && !w->isMinimized() && WmState(*w) == "Normal" && w->isActiveWindow(); },
        5000);
    if (!w) return;
    w->removeEventFilter(&noted);
    if (!seen.Back) {
      seen.EndedByTest = true;
      w->close();
      return;
    }
    EXPECT_TRUE(velix::test::XDoTool({"key", "Escape"}));
    // Esc is served by the window's own wait once this returns; a window it did not close is
    // ended here after a while, which the row reports.
    QTimer::singleShot(10000, w, [w, &seen] {
      if (w && w->isVisible()) {
        seen.EndedByTest = true;
        w->close();
      }
    });
  });
}

struct TModalRow {
  const char* Name;
  // Opens the window through the program's wait and gives its answer.
  std::function<int()> Open;
  int EscAnswer;
};

// Run by the next test on a private virtual X server with a window manager.
TEST(ModalMinimised, ComesBackAndAnswersEscUnderAWindowManager) {
  velix::test::TestApp();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"));
  InstallDialogStacking();
  TQtUiServices services;
  SetAppUiServices(&services);
  TMainForm form;
  form.Ui = &services;
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";

  const TModalRow rows[] = {
      {"project information",
       [] {
         TProjectInfo info;
         return EditProjectInfo(nullptr, info) ? 1 : 0;
       },
       0},
      {"question box",
       [] {
         return AppUiServices().MessageBox("Datei existiert bereits. Überschreiben?", "Speichern unter",
                                           MB_YESNOCANCEL | MB_ICONQUESTION);
       },
       IDCANCEL},
      {"block parameter dialog",
       [&form] {
         blocks::TPTN block(&form);
         TPTNDialog dialog(nullptr, block);
         return ExecModal(dialog);
       },
       QDialog::Rejected},
      // A window the program waits on outside a dialog's own loop (as an editor shown modally).
      {"modal window held by the wait",
       [] {
         QDialog window;
         window.setWindowTitle(QStringLiteral("Editor"));
         window.resize(300, 200);
         window.setWindowModality(Qt::ApplicationModal);
         window.show();
         WaitUntil([&window] { return !window.isVisible(); });
         return window.result();
       },
       QDialog::Rejected},
  };
  for (const TModalRow& row : rows) {
    TSeen seen;
    MinimiseAndEscape(seen);
    const int answer = row.Open();
    EXPECT_TRUE(seen.Shown) << row.Name << ": never came up";
    EXPECT_TRUE(seen.Minimised) << row.Name << ": the window manager did not minimise it";
    EXPECT_TRUE(seen.Back) << row.Name << ": stays minimised, nothing can reach the program";
    EXPECT_FALSE(seen.EndedByTest) << row.Name << ": Esc did not close it";
    EXPECT_EQ(answer, row.EscAnswer) << row.Name;
  }
  velix::test::StopWindowManager(manager);
  form.Ui = nullptr;
  SetAppUiServices(nullptr);
}

TEST(ModalMinimisedOnX11, ComesBackAndAnswersEsc) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ModalMinimised.ComesBackAndAnswersEscUnderAWindowManager");
}

}  // namespace
}  // namespace velix::ui
