// The control sweep (tests/support/ui/ControlSweep.h) over every window the program builds, found
// from the program itself: every block's parameter dialog as GetParameter shows it (the types of
// the factory's table); every command of the main menu's table (each dialog or window it brings
// up, and the dialogs that window's own commands bring up); the time plot window with its menus
// and tool bar, measuring mode and its dialogs included; the message window and its commands. A
// dialog is closed by Esc, which must change nothing: a block's record, and the system as its
// file holds it, are the same afterwards. The header printed lists the windows opened and the
// commands that were not given, with the reason. The mutant rows show each row fails on the fault
// it is there for.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/MeasureDialogs.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ToolBar.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/QtUiServices.h"
#include "shell/BlockFactory.h"
#include "shell/CommandTable.h"
#include "shell/EditCommands.h"
#include "shell/MainForm.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/OverviewWindow.h"
#include "shell/ui/PrintOptionsDialog.h"
#include "shell/ui/RuntimeProgram.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/BlockRecords.h"
#include "tests/support/ui/ControlSweep.h"

namespace velix::ui::test {
namespace {

using velix::test::sweep::TControlSweep;
using velix::test::sweep::TWalker;

// The main menu's items that are not given, with the reason; every other item of the table is.
std::string RefusedCommand(const std::string& caption) {
  static const std::set<std::string> runs = {"&Start", "Start &Endlossimulation", "S&topp", "P&ause/Einzelschrittmodus",
                                             "Ein&zelschritt ausführen", "&Batch-Lauf starten...",
                                             "O&ptimierung starten..."};
  if (caption == "&Beenden") return "ends the program";
  if (runs.count(caption)) return "starts or steers a run (its windows are walked by the gestures sweep)";
  if (caption == "Code &generieren...") return "writes and compiles the generated program";
  if (caption == "&Index" || caption.find("Kontrix") != std::string::npos || caption == "&Bug-Report" ||
      caption == "&Neues zu Kontrix")
    return "opens a program outside (help viewer, browser)";
  if (caption == "\"Erste Schritte\"-Dialog bei Start anzeigen") return "a setting of the program, no window";
  return "";
}

class ControlSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    if (!ToolResources().Loaded()) ToolResources().Load(VELIX_BINARY_DIR);  // as the program loads them
    TMainWindow::TOptions o;
    o.ShowSplash = false;
    o.Ui = &ui_;
    o.ReadSettings = false;
    program_.Open(o, "-");  // the program's windows as its main makes them, without a socket
    main_ = program_.Main.get();
    SetAppUiServices(&ui_);
  }
  void TearDown() override {
    SetAppUiServices(nullptr);
    main_ = nullptr;
  }
  TMainForm& Form() { return main_->Form(); }
  model::TBlock* Make(int32_t typeId) { return Form().CreateBlock(typeId, false, false, true, -1, false); }
  // The system as its file holds it, and whether it is marked changed.
  std::string SystemState() {
    rtl::TTextWriter w;
    Form().WriteSystemBody(w);
    return w.Bytes() + (Form().Modified ? "\nmodified" : "\nunmodified");
  }
  // One exported and selected PT1 in a frame, and a time plot.
  void Fixture() {
    Form().ClearModel();
    model::TBlock* pt1 = Make(314);
    ASSERT_NE(pt1, nullptr);
    pt1->Selected = true;
    pt1->Exported = true;
    shell::InsertFrame(Form());
    Form().Modified = false;
    main_->UpdateControls();
  }

  TScriptedUiServices ui_;
  TRuntimeProgram program_;
  TMainWindow* main_ = nullptr;
};

TEST_F(ControlSweep, EveryWindowOfTheProgramKeepsThePlatformsControlRules) {
  TControlSweep sweep;
  TWalker walker(sweep);
  walker.WalkCommandsOf = [](QWidget& w, const std::string&) { return qobject_cast<QDialog*>(&w) == nullptr; };
  walker.Refused = [](QAction& a) -> std::string {
    const QString t = a.text();
    if (t.contains("Drucken") || t.contains("drucken")) return "prints (the print options are walked from the main menu)";
    if (t.contains("Schließen")) return "closes the window";
    if (t == "&?" || t.contains("Hilfe")) return "opens the help viewer, a program outside";
    return "";
  };
  walker.RefusedButton = [](QAbstractButton& b) -> std::string {
    const QString t = b.text().isEmpty() ? b.toolTip() : b.text();
    if (t.contains("Druck") || t.contains("druck")) return "prints (the print options are walked from the main menu)";
    if (t.contains("Hilfe")) return "opens the help viewer, a program outside";
    if (t.contains("Schließen")) return "closes the window";
    return "";
  };

  // Every block's parameter dialog; Esc leaves the record as it was.
  int blockDialogs = 0;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    Form().ClearModel();
    model::TBlock* block = Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    const std::string where = std::to_string(info.TypeId) + " " + info.TypeName;
    const std::string before = velix::test::RecordOf(*block);
    const int windows = walker.Windows;
    walker.Run([block] { block->GetParameter(); }, where);
    if (walker.Windows > windows) ++blockDialogs;
    else sweep.NotOpened(where, "GetParameter shows no dialog");
    if (velix::test::RecordOf(*block) != before) sweep.Finding(where, "esc", "the record changed after Esc");
  }

  // Every item of the main menu's table; Esc leaves the system as it was.
  for (const shell::TMenuEntry& e : shell::MainMenuEntries()) {
    const std::string caption = e.Caption;
    if (e.Level == 0 || caption == "-" || e.Tag != 0) continue;
    if (QAction* a = main_->Action(caption); a != nullptr && a->menu() != nullptr) continue;  // a submenu
    if (const std::string why = RefusedCommand(caption); !why.empty()) {
      sweep.NotOpened("menu " + caption, why);
      continue;
    }
    Fixture();
    main_->UpdateControls();
    QAction* action = main_->Action(caption);
    if (action == nullptr || !action->isEnabled()) {
      sweep.NotOpened("menu " + caption, "not enabled on the walk's system");
      continue;
    }
    const std::string before = SystemState();
    const int dialogs = walker.Dialogs;
    walker.Run([&] { main_->RunCommand(caption); }, "menu " + caption);
    if (walker.Dialogs > dialogs && caption.ends_with("...") && SystemState() != before)
      sweep.Finding("menu " + caption, "esc", "the system changed after Esc");
  }

  // The time plot window with its menus, tool bar and measuring mode.
  {
    Form().ClearModel();
    auto* plot = dynamic_cast<display::TZeitverlauf*>(Make(display::TZeitverlauf::kTypeId));
    ASSERT_NE(plot, nullptr);
    if (auto* early = dynamic_cast<QWidget*>(plot->View())) early->hide();  // made with the block
    walker.Run(
        [plot] {
          plot->PlaceOnDiagram(false);
          plot->ShowDisplayWindow();
          if (QWidget* w = dynamic_cast<QWidget*>(plot->View())) w->showNormal();
        },
        "time plot window");

  }

  std::cout << sweep.Header();
  EXPECT_EQ(sweep.Findings(), "");
  EXPECT_GE(blockDialogs, 115);
  EXPECT_GE(sweep.OpenedCount(), 150);
}

// ---- the print options' radio buttons ----------------------------------------------------

// Every radio button of "Druck-Optionen", clicked twice, stays checked, and a click changes only
// its own pair; OK stores the format the dialog shows. Both pairs start either way.
TEST_F(ControlSweep, ThePrintOptionsRadioButtonsKeepTheirPairs) {
  QPrinter printer;
  for (const int format : {1, 2})
    for (const bool colour : {true, false}) {
      SCOPED_TRACE("format " + std::to_string(format) + (colour ? ", colour" : ", s/w"));
      Form().PrintOptions.Format = format;
      Form().PrintOptions.Colour = colour;
      TPrintOptionsDialog dialog(Form(), printer, main_);
      dialog.show();
      QApplication::processEvents();
      QRadioButton* const all[] = {dialog.RB1, dialog.RB2, dialog.RB3, dialog.RB4};
      const auto pairOf = [&](int i) { return i < 2 ? 0 : 2; };
      for (int i : {0, 1, 2, 3, 3, 2, 1, 0}) {
        for (int click = 0; click < 2; ++click) {
          bool before[4];
          for (int k = 0; k < 4; ++k) before[k] = all[k]->isChecked();
          all[i]->click();
          QApplication::processEvents();
          EXPECT_TRUE(all[i]->isChecked()) << all[i]->text().toStdString() << " click " << click + 1;
          const int first = pairOf(i), other = first == 0 ? 2 : 0;
          EXPECT_NE(all[first]->isChecked(), all[first + 1]->isChecked()) << "one of the pair is checked";
          EXPECT_EQ(all[other]->isChecked(), before[other]) << "the other pair stays";
          EXPECT_EQ(all[other + 1]->isChecked(), before[other + 1]) << "the other pair stays";
        }
      }
      // The walk ended on "Feste Größe" and "Farbe"; the checked format clicked twice more.
      dialog.RB1->click();
      dialog.RB1->click();
      QPushButton* ok = nullptr;
      for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "OK") ok = b;
      ASSERT_NE(ok, nullptr);
      ok->click();
      EXPECT_EQ(Form().PrintOptions.Format, 1);
      EXPECT_TRUE(Form().PrintOptions.Colour);
    }
}

// ---- mutant rows ------------------------------------------------------------------------------

// A field that types an Alt+letter itself, around the application's rule.
class TAltTypingEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->modifiers() & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
      insert(QString(QChar(e->key())).toLower());
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
};

// A dialog that takes Esc for itself.
class TEscKeepingDialog : public QDialog {
 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
  }
};

// A small dialog of the program's kind: a labelled field, a check box, a radio pair, OK/Cancel.
std::unique_ptr<QDialog> SmallDialog(QDialog* dialog, QLineEdit* field) {
  std::unique_ptr<QDialog> d(dialog);
  auto* layout = new QVBoxLayout(d.get());
  auto* label = new QLabel("&Wert:", d.get());
  field->setParent(d.get());
  field->setText("1");
  label->setBuddy(field);
  layout->addWidget(label);
  layout->addWidget(field);
  layout->addWidget(new QCheckBox("&Aktiv", d.get()));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d.get());
  QObject::connect(buttons, &QDialogButtonBox::accepted, d.get(), &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, d.get(), &QDialog::reject);
  layout->addWidget(buttons);
  return d;
}

// Each row of the sweep fails on the fault it is there for, and passes without it.
TEST_F(ControlSweep, EachRowFindsTheFaultItIsThereFor) {
  auto* plot = dynamic_cast<display::TZeitverlauf*>(Make(display::TZeitverlauf::kTypeId));
  ASSERT_NE(plot, nullptr);
  QPrinter printer;
  struct TRow {
    const char* fault;
    const char* row;  // the row that must find it
    std::function<std::unique_ptr<QDialog>(bool faulty)> make;
    std::function<void(QDialog&)> fault_;  // applied after the faulty dialog opened
  };
  const auto plain = [](bool) { return SmallDialog(new QDialog, new QLineEdit); };
  const std::vector<TRow> rows = {
      {"the print options' radio buttons taken out of their button groups", "radio",
       [&](bool) { return std::make_unique<TPrintOptionsDialog>(Form(), printer, main_); },
       [](QDialog& d) {
         for (QRadioButton* r : d.findChildren<QRadioButton*>())
           if (r->group() != nullptr) r->group()->removeButton(r);
       }},
      {"the selection of the tolerance dialog's first field dropped", "selected",
       [&](bool) { return std::make_unique<display::ui::TVeToleranceDlg>(main_, plot->Plot); },
       [](QDialog& d) { static_cast<display::ui::TVeToleranceDlg&>(d).RefEdit[1]->deselect(); }},
      {"a field that types Alt+letter itself", "alt",
       [](bool faulty) {
         return SmallDialog(new QDialog, faulty ? static_cast<QLineEdit*>(new TAltTypingEdit) : new QLineEdit);
       },
       nullptr},
      {"a label whose field takes no focus", "access", plain,
       [](QDialog& d) { d.findChild<QLineEdit*>()->setFocusPolicy(Qt::NoFocus); }},
      {"a dialog that keeps Esc", "esc",
       [](bool faulty) { return SmallDialog(faulty ? new TEscKeepingDialog : new QDialog, new QLineEdit); }, nullptr},
      {"a check box cut below its caption", "size", plain,
       [](QDialog& d) {
         auto* box = d.findChild<QCheckBox*>();
         box->setText("&Aktiv, solange die Anlage läuft und der Wert gültig ist");
         box->setFixedWidth(40);
         QApplication::processEvents();
       }},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.fault);
    for (const bool faulty : {false, true}) {
      std::unique_ptr<QDialog> dialog = row.make(faulty);
      dialog->show();
      QApplication::setActiveWindow(dialog.get());
      QApplication::processEvents();
      if (faulty && row.fault_) row.fault_(*dialog);
      TControlSweep sweep;
      sweep.Check(*dialog, "dialog");
      if (dialog->isVisible()) sweep.CheckEsc(*dialog, "dialog");
      const std::string findings = sweep.Findings();
      const bool found = findings.find(std::string(" | ") + row.row + " | ") != std::string::npos;
      EXPECT_EQ(found, faulty) << (faulty ? "the row misses the fault" : "the row finds a fault that is not there")
                               << "\n" << findings;
      if (dialog->isVisible()) dialog->reject();
    }
  }
}

}  // namespace
}  // namespace velix::ui::test
