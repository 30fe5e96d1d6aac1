// The fuzzy debugger walked as a user walks it: the window and its dialogs shown offscreen and
// driven by key and mouse events through the windows themselves (the menu's access keys, the
// dialogs' buttons, Return and Esc, text typed into the file field), before, during and after a
// run. Every command is followed by what the window shows next.
//
// window                          | commands walked                                       | rows
// --------------------------------+-------------------------------------------------------+-----
// debugger window                 | the form's first rows; Alt+A and Alt+R menus; the       |   5
//                                 |   output menu off during a run, back after              |
// "Anzuzeigende FC-Ausgangsgröße" | untouched OK (Return, click), Abbrechen, Esc, Down +    |  14
//                                 |   Return, before and after a run; a second command at   |
//                                 |   once (the listing of the output just chosen)          |
// "Regelbasis"                    | Esc, OK, during a run, after another output is chosen   |   5
// "Fuzzy Controller" (block)      | untouched OK, Abbrechen, Esc, "&Suchen..." + Esc; names |  11
//                                 |   typed with an umlaut, naming no file, in another case |
//                                 |   than the file's (Return), bare in a search folder;    |
//                                 |   a run on the typed name; the debugger switch off      |
// The system's modified mark after an untouched OK of the block dialog is not looked at here: it
// is the display blocks' dialogs' rule, walked with them.
// Rows skipped (3): a file chosen through "&Suchen..." (the open dialog is walked only to its
// Esc here: choosing needs the program's file dialog driven through its own list); "&Bearbeiten..."
// (it starts the outside design program, which this machine does not have); typing into the
// output choice (a list without a text field) and into the rule listing's memo (nothing typed
// there is kept or read).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>

#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/coupling/fuzzy/ui/FuzzyWindow.h"
#include "blocks/coupling/fuzzy/ui/PaintedGrid.h"
#include "blocks/display/ui/DisplayViews.h"
#include "blocks/display/ui/PlotImageBox.h"
#include "tests/display/DisplayFixture.h"
#include "tests/platform/ui/QtTestApp.h"

namespace velix::fuzzy::test {
namespace {

using display::test::Add;
using display::test::Wire;

namespace fs = std::filesystem;

class TWatcher : public model::TBlock {
 public:
  explicit TWatcher(TMainForm* f) : TBlock(f, "WATCH", 9004, 1, 0, 0, 0, 72, 52, false, -1) {}
  std::function<void()> Act;
  void Simulate(long double, long double) override {
    if (Act) Act();
  }
};

struct WalkForm : display::test::TDisplayForm {
  TFC* Fc = nullptr;
  ui::TFCWindow* Window = nullptr;
  std::string File;
  WalkForm() {
    velix::test::TestApp();
    display::ui::InstallDisplayViews(Env);
    blocks::test::SetRun(Form, 0.1L, 12, 0);
    // The two-output file under a name with an umlaut.
    File = (Dir / "Regler_ä.FUZ").string();
    fs::copy_file(std::string(VELIX_TEST_DATA) + "/fuzzy/product_order.FUZ", File);
    Fc = Add(Form, new TFC(&Form));
    Fc->BlockName = "Regler";
    Fc->FuzzyFileName = File;
    Fc->NumInputs = 2;
    Fc->NumOutputs = 2;
    auto* a = Add(Form, new blocks::test::TSignal(&Form, [](long double t) { return t * 2; }));
    auto* b = Add(Form, new blocks::test::TSignal(&Form, [](long double t) { return 1 - t; }));
    Wire(Form, a, 1, Fc, 1);
    Wire(Form, b, 1, Fc, 2);
    Window = dynamic_cast<ui::TFCWindow*>(Fc->View());
    Window->showNormal();
    Window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window));
  }
};

// Runs `command` (events that open a modal dialog) and `inDialog` on the dialog once it is up;
// the dialog's caption, or "" when none opened.
QString WithDialog(const std::function<void()>& command, const std::function<void(QDialog&)>& inDialog) {
  QString caption;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !caption.isEmpty()) return;
    caption = d->windowTitle();
    poll.stop();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << "the dialog takes the keys";
    inDialog(*d);
  });
  poll.start();
  command();
  QApplication::processEvents();
  poll.stop();
  return caption;
}

// The menu item by its menu's access key and its own, as keys: Alt+menu key, then item key.
void MenuKeys(QWidget* window, Qt::Key menu, Qt::Key item) {
  // The keys go to the active window (a closed dialog gives the activation back to it).
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, menu, Qt::AltModifier);
  QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (popup == nullptr) return;  // the menu is off
  QTest::keyClick(popup, item);
}

// Types `text` key by key into `w`, umlauts too (each with its own key and text).
void TypeText(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    const Qt::KeyboardModifiers shift = ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, w, key, QString(ch), shift);
    QTest::sendKeyEvent(QTest::Release, w, key, QString(ch), shift);
  }
}

QPushButton* Button(QDialog& d, const QString& text) {
  for (auto* b : d.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(FuzzyWalk, DebuggerWindowAndOutputChoiceBeforeAndAfterARun) {
  WalkForm f;
  ui::TFCWindow* w = f.Window;
  // Before the first run: the form's numbered rows.
  EXPECT_EQ(w->RuleGrid->RowCount(), 351);
  EXPECT_EQ(w->RangeGrid->RowCount(), 51);

  struct TRow {
    const char* Command;
    std::function<void(QDialog&)> InDialog;
    uint8_t Shown;  // the output the plot shows afterwards
  };
  auto ok = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); };
  auto click = [](const char* text) { return [text](QDialog& d) { QTest::mouseClick(Button(d, text), Qt::LeftButton); }; };
  auto esc = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
  auto second = [](QDialog& d) {
    auto* combo = d.findChild<QComboBox*>();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
  };
  for (const bool afterRun : {false, true}) {
    SCOPED_TRACE(afterRun ? "after a run" : "before a run");
    if (afterRun) {
      f.Fc->Debugger.SelectedOutput = 1;
      ASSERT_TRUE(blocks::test::RunSystem(f.Form));
      EXPECT_EQ(w->RuleGrid->RowCount(), f.Fc->Debugger.RuleRows + 1) << "sized at the run start";
      EXPECT_EQ(w->RangeGrid->RowCount(), 3);
    }
    const TRow rows[] = {
        {"untouched OK (Return)", ok, 1},      {"untouched OK (click)", click("OK"), 1},
        {"Abbrechen", click("Abbrechen"), 1},  {"Esc", esc, 1},
        {"Down, Return", second, 2},           {"untouched OK on output 2", ok, 2},
        {"Esc on output 2", esc, 2},
    };
    for (const TRow& r : rows) {
      SCOPED_TRACE(r.Command);
      w->PaintBox1->Rebuild();
      const QImage before = w->PaintBox1->Image();
      const uint8_t was = f.Fc->Debugger.SelectedOutput;
      f.Form.Modified = false;
      int shownItem = -2;
      const QString caption = WithDialog([&] { MenuKeys(w, Qt::Key_A, Qt::Key_A); },
                                         [&](QDialog& d) {
                                           shownItem = d.findChild<QComboBox*>()->currentIndex();
                                           r.InDialog(d);
                                         });
      EXPECT_EQ(caption, "Anzuzeigende FC-Ausgangsgröße");
      EXPECT_EQ(shownItem, was - 1) << "opens on the output shown";
      EXPECT_EQ(f.Fc->Debugger.SelectedOutput, r.Shown);
      EXPECT_FALSE(f.Form.Modified) << "the shown output is no part of the system";
      if (afterRun) {
        if (r.Shown == was) {
          EXPECT_EQ(w->PaintBox1->Image(), before) << "the plot stays";
        } else {
          EXPECT_NE(w->PaintBox1->Image(), before) << "the plot follows at once";
        }
      }
    }
    // The rule listing for the output shown, then a second command at once: the output choice
    // taken and the listing opened in the same batch of keys lists the new output's rule ends.
    QString listing;
    EXPECT_EQ(WithDialog([&] { MenuKeys(w, Qt::Key_R, Qt::Key_R); },
                         [&](QDialog& d) {
                           listing = d.findChild<QPlainTextEdit*>()->toPlainText();
                           QTest::keyClick(&d, Qt::Key_Escape);
                         }),
              "Regelbasis");
    EXPECT_TRUE(listing.contains("\tu = ")) << listing.toStdString();
    f.Fc->Debugger.SelectedOutput = 1;
    QString after;
    WithDialog([&] { MenuKeys(w, Qt::Key_A, Qt::Key_A); },
               [&](QDialog& d) {
                 second(d);
                 QTimer::singleShot(0, [&] {
                   WithDialog([&] { MenuKeys(w, Qt::Key_R, Qt::Key_R); },
                              [&](QDialog& r) {
                                after = r.findChild<QPlainTextEdit*>()->toPlainText();
                                QTest::mouseClick(Button(r, "OK"), Qt::LeftButton);
                              });
                 });
               });
    QApplication::processEvents();
    EXPECT_EQ(f.Fc->Debugger.SelectedOutput, 2);
    EXPECT_TRUE(after.contains("\tu = ")) << after.toStdString();
    EXPECT_FALSE(after.contains("\ty = ")) << after.toStdString();
    f.Fc->Debugger.SelectedOutput = 1;
  }
}

// During a run the output menu is off: its access key opens nothing; the rule listing opens.
TEST(FuzzyWalk, DuringARunTheOutputMenuIsOff) {
  WalkForm f;
  auto* watch = Add(f.Form, new TWatcher(&f.Form));
  Wire(f.Form, f.Fc, 1, watch, 1);
  int steps = 0;
  QString outputCaption = "-", rulesCaption = "-";
  watch->Act = [&] {
    if (++steps != 5) return;
    outputCaption = WithDialog([&] { MenuKeys(f.Window, Qt::Key_A, Qt::Key_A); },
                               [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    if (auto* popup = QApplication::activePopupWidget()) popup->close();
    rulesCaption = WithDialog([&] { MenuKeys(f.Window, Qt::Key_R, Qt::Key_R); },
                              [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  };
  ASSERT_TRUE(blocks::test::RunSystem(f.Form));
  EXPECT_EQ(outputCaption, "") << "no output choice during a run";
  EXPECT_EQ(rulesCaption, "Regelbasis");
  EXPECT_TRUE(f.Window->Ausgangsgroesse1->isEnabled()) << "back at the run's end";
}

// The block dialog reached from the debugger window: untouched OK, Abbrechen and Esc change
// nothing of the block; a name typed without an extension and with an umlaut
// stands as typed (".FUZ" appended), also where its letters' case differs from the file's or the
// file lies in a search folder; one that names no file is refused and the old name comes back;
// the debugger switch hides the window.
TEST(FuzzyWalk, BlockDialogKeepsWhatWasNotChangedAndTypedNamesAsTyped) {
  WalkForm f;
  const fs::path other = f.Dir / "ZWEI_Ü.FUZ";
  fs::copy_file(f.File, other);
  struct TRow {
    const char* Command;
    std::function<void(ui::TFCDialog&)> Act;
    std::string Name;  // the block's file name afterwards
    int Modified;      // the system's mark afterwards; -1: not looked at here
  } rows[] = {
      {"untouched OK", [](ui::TFCDialog& d) { QTest::mouseClick(d.OKBtn, Qt::LeftButton); }, f.File, -1},
      {"Abbrechen", [](ui::TFCDialog& d) { QTest::mouseClick(Button(d, "Abbrechen"), Qt::LeftButton); }, f.File, 0},
      {"Esc", [](ui::TFCDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, f.File, 0},
      {"Suchen, Esc",
       [](ui::TFCDialog& d) {
         const QString open = WithDialog([&] { QTest::mouseClick(d.Button1, Qt::LeftButton); },
                                         [](QDialog& o) { QTest::keyClick(&o, Qt::Key_Escape); });
         EXPECT_FALSE(open.isEmpty()) << "the open dialog came";
         QTest::keyClick(&d, Qt::Key_Escape);
       },
       f.File, 0},
      {"typed with an umlaut, no extension",
       [&](ui::TFCDialog& d) {
         d.FilenameEdit->selectAll();
         TypeText(d.FilenameEdit, QString::fromStdString((f.Dir / "ZWEI_Ü").string()));
         QTest::mouseClick(d.OKBtn, Qt::LeftButton);
       },
       (f.Dir / "ZWEI_Ü.FUZ").string(), 1},
      {"typed a name no file has",
       [&](ui::TFCDialog& d) {
         d.FilenameEdit->selectAll();
         TypeText(d.FilenameEdit, QString::fromStdString((f.Dir / "fehlt_ä").string()));
         QTest::mouseClick(d.OKBtn, Qt::LeftButton);
         EXPECT_TRUE(d.isVisible()) << "refused: the dialog stays";
         EXPECT_EQ(d.FilenameEdit->text().toStdString(), (f.Dir / "ZWEI_Ü.FUZ").string()) << "the old name back";
         QTest::keyClick(&d, Qt::Key_Escape);
       },
       (f.Dir / "ZWEI_Ü.FUZ").string(), -1},
      // The search finds a file whatever the case of the typed letters; the name stays as typed.
      {"typed in another case, umlaut too",
       [&](ui::TFCDialog& d) {
         d.FilenameEdit->selectAll();
         TypeText(d.FilenameEdit, QString::fromStdString((f.Dir / "rEGLER_Ä.fuz").string()));
         QTest::keyClick(d.FilenameEdit, Qt::Key_Return);
       },
       (f.Dir / "rEGLER_Ä.fuz").string(), 1},
      {"untouched OK on the typed case", [](ui::TFCDialog& d) { QTest::keyClick(&d, Qt::Key_Return); },
       (f.Dir / "rEGLER_Ä.fuz").string(), -1},
      // A bare name found in a search folder: the folder comes before the name's own letters.
      {"typed bare, lower case, found in a search folder",
       [&](ui::TFCDialog& d) {
         d.FilenameEdit->selectAll();
         TypeText(d.FilenameEdit, QString::fromUtf8("zwei_ü"));
         QTest::mouseClick(d.OKBtn, Qt::LeftButton);
       },
       (f.Dir / "zwei_ü.FUZ").string(), 1},
  };
  f.Form.SearchPaths = {f.Dir.string()};
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Command);
    f.Form.Modified = false;
    const QString caption = WithDialog([&] { QTest::mouseDClick(f.Window, Qt::LeftButton, {}, f.Window->rect().center()); },
                                       [&](QDialog& d) { r.Act(dynamic_cast<ui::TFCDialog&>(d)); });
    EXPECT_EQ(caption, "Fuzzy Controller");
    EXPECT_EQ(f.Fc->FuzzyFileName, r.Name);
    if (r.Modified >= 0) {
      EXPECT_EQ(f.Form.Modified, r.Modified == 1);
    }
    EXPECT_EQ(f.Fc->DebuggerActive, 1);
    EXPECT_EQ(f.Fc->NumOutputs, 2);
  }
  // The run finds the file through the typed name and leaves the name as it stands.
  ASSERT_TRUE(blocks::test::RunSystem(f.Form));
  EXPECT_EQ(f.Fc->FuzzyFileName, (f.Dir / "zwei_ü.FUZ").string());
  // A click on "F&uzzy Debugger aktiv" turns the debugger off: OK hides the window.
  WithDialog([&] { QTest::mouseDClick(f.Window, Qt::LeftButton, {}, f.Window->rect().center()); },
             [](QDialog& d) {
               auto& fc = dynamic_cast<ui::TFCDialog&>(d);
               QTest::mouseClick(fc.CheckBox1, Qt::LeftButton, {}, QPoint(8, fc.CheckBox1->height() / 2));
               EXPECT_FALSE(fc.CheckBox1->isChecked());
               QTest::mouseClick(fc.OKBtn, Qt::LeftButton);
             });
  EXPECT_EQ(f.Fc->DebuggerActive, 0);
  EXPECT_FALSE(f.Window->isVisible());
}

}  // namespace
}  // namespace velix::fuzzy::test
