// Access keys that lead somewhere. A label whose caption holds an access key ("&Ordnung n:")
// hands the focus to its field when Alt and the key are pressed; Qt does that only when the
// label's field takes the focus itself, so a field built as a cell (an edit with its arrows or
// unit beside it) that takes none leaves the key dead. Walked: every block's parameter dialog
// as GetParameter shows it (the types of the factory's table), the dialogs and windows of the
// main menu's commands, and the display windows' own dialogs. Each label with an access key
// must have a field that takes the focus (through its focus proxies), and each button with one
// must take the focus. A failure lists every dead key with its window.
//
// The PTn dialog's order field with the real key: Alt+O on a German keyboard under a window
// manager puts the focus into the order edit, and a digit typed then changes the order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "blocks/display/TimePlot.h"
#include "blocks/display/ui/MeasureDialogs.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/ui/PTNDialog.h"
#include "codegen/CCodeConfig.h"
#include "codegen/ui/CCodeIODialogs.h"
#include "codegen/ui/CCodeOptionsDlg.h"
#include "codegen/ui/GeneratorDialogs.h"
#include "foundation/StringLibrary.h"
#include "foundation/ui/NumberEdits.h"
#include "model/Block.h"
#include "model/ui/DialogControls.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "shell/BlockFactory.h"
#include "shell/EditCommands.h"
#include "shell/MainForm.h"
#include "shell/ui/DocumentDialog.h"
#include "shell/ui/DupBlockNameDialog.h"
#include "shell/ui/GetFilePwdDialog.h"
#include "shell/ui/GetPwdDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PictureExportDialogs.h"
#include "shell/ui/RevisionDialogs.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::ui::test {
namespace {

// Whether a caption marks an access key: an "&" before anything but a second "&".
bool HasAccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return true;
    ++i;
  }
  return false;
}

// The widget that ends up with the focus when `w` is given it.
QWidget* FocusEnd(QWidget* w) {
  while (w->focusProxy() != nullptr) w = w->focusProxy();
  return w;
}

// The class a widget was made as.
std::string ClassOf(const QObject* o) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
  const std::string text = status == 0 && name != nullptr ? name : typeid(*o).name();
  std::free(name);
  return text;
}

// The access keys of a window that reach no widget taking the focus, one line each.
std::vector<std::string> DeadAccessKeys(QWidget& window) {
  std::vector<std::string> dead;
  for (QLabel* l : window.findChildren<QLabel*>()) {
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rich || !HasAccessKey(l->text())) continue;
    std::string why;
    QWidget* buddy = l->buddy();
    if (buddy == nullptr) why = "no field";
    else if (buddy->focusPolicy() == Qt::NoFocus) why = "its " + ClassOf(buddy) + " takes no focus";
    else if (FocusEnd(buddy)->focusPolicy() == Qt::NoFocus)
      why = "the " + ClassOf(FocusEnd(buddy)) + " its " + ClassOf(buddy) + " passes the focus to takes none";
    if (!why.empty()) dead.push_back("label \"" + l->text().toStdString() + "\": " + why);
  }
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
    if (HasAccessKey(b->text()) && b->focusPolicy() == Qt::NoFocus)
      dead.push_back(ClassOf(b) + " \"" + b->text().toStdString() + "\": takes no focus");
  return dead;
}

// The program's own windows; Qt's dialogs (colours, fonts, printers) are not the program's.
bool Ours(QWidget& w) { return std::string(typeid(w).name()).find("velix") != std::string::npos; }

// Collects the dead keys of every window of the program that comes up.
struct TWalk {
  std::ostringstream Table;
  int Windows = 0;
  std::set<std::string> Classes;
  void Inspect(QWidget& w, const std::string& where) {
    if (!Ours(w)) return;
    ++Windows;
    Classes.insert(ClassOf(&w));
    for (const std::string& d : DeadAccessKeys(w)) Table << where << " | " << ClassOf(&w) << " | " << d << "\n";
  }
};

// Runs `open`, which may show modal windows; each is inspected and then cancelled. The windows
// that `open` leaves on the screen (not modal) are inspected and closed after it.
void ShowAndInspect(const std::function<void()>& open, const std::string& where, TWalk& walk) {
  std::set<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) shown.insert(w);
  std::set<QWidget*> seen;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (w == nullptr || !w->isVisible()) return;
    if (seen.insert(w).second) walk.Inspect(*w, where);
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
  });
  timer.start();
  open();
  timer.stop();
  QCoreApplication::processEvents();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (shown.count(w) || !w->isVisible() || seen.count(w)) continue;
    walk.Inspect(*w, where);
    w->close();
  }
}

// The main menu's commands that open a dialog or a window of their own, on a system of one
// exported and selected PT1 in a frame. Commands that leave the program, start a run, open a
// browser, a printer or a file chooser of the platform are not among them.
const char* const kCommands[] = {
    "Projekt-&Info...", "O&ffene Ein-/Ausgänge...", "Dateiver&knüpfungen...", "&Zugriffsschutz...",
    "&Revisionskontrolle...", "Druck-&Optionen...", "E&xportieren...", "Block s&uchen...", "Block-&Info",
    "&Bearbeiten...", "Rahmen &bearbeiten", "&Pegel...", "&Parameter...",
    "B&lock-Reihenfolge...", "&Info zu letztem Lauf...", "&Breakpoint setzen...", "&Parameter-Tabelle...",
    "&Optimierungsparameter...", "&Steuerparameter...", "&Kommandozeile eingeben...",
    "&Code-Generierungs-Einstellungen...", "&Blockgrößen-Fenster", "&Strukturübersicht", "&Überwachte Blöcke",
    "&Verriegeln...", "A&npassen...", "&Systemblocktoolbar konfigurieren...",
    "Gruppieren &zu Superblock...",
};

class AccessKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    velix::test::TestApp();
    static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
    ASSERT_TRUE(loaded);
    TMainWindow::TOptions o;
    o.ShowSplash = false;
    o.Ui = &ui_;
    o.ReadSettings = false;
    main_ = std::make_unique<TMainWindow>(o);
    SetAppUiServices(&ui_);
  }
  void TearDown() override {
    SetAppUiServices(nullptr);
    main_.reset();
  }
  TMainForm& Form() { return main_->Form(); }
  model::TBlock* Make(int32_t typeId) { return Form().CreateBlock(typeId, false, false, true, -1, false); }

  TScriptedUiServices ui_;
  std::unique_ptr<TMainWindow> main_;
};

TEST_F(AccessKeys, EveryLabelAndButtonWithAnAccessKeyReachesAWidgetThatTakesTheFocus) {
  TWalk walk;
  int blockDialogs = 0;
  for (const shell::TBlockClassInfo& info : shell::BlockClassTable()) {
    if (!info.Create) continue;
    model::TBlock* block = Make(info.TypeId);
    ASSERT_NE(block, nullptr) << info.TypeId;
    const int before = walk.Windows;
    ShowAndInspect([block] { block->GetParameter(); }, std::to_string(info.TypeId) + " " + info.TypeName, walk);
    if (walk.Windows > before) ++blockDialogs;
    Form().ClearModel();
  }

  // The display windows' own dialogs.
  {
    auto* plot = dynamic_cast<display::TZeitverlauf*>(Make(display::TZeitverlauf::kTypeId));
    ASSERT_NE(plot, nullptr);
    ShowAndInspect([&] { display::ui::TVeToleranceDlg(main_.get(), plot->Plot).exec(); }, "tolerance bands", walk);
    ShowAndInspect([&] { display::ui::OpenPidDesign(main_.get(), *plot); }, "PID design", walk);
    ShowAndInspect([&] { display::ui::TCurveTitleDlg(main_.get(), "Kurve").exec(); }, "curve title", walk);
    Form().ClearModel();
  }

  // Dialogs the commands below reach only behind a file chooser, a stored password or a run.
  {
    TMainForm& f = Form();
    codegen::TCCodeConfigObject config;
    auto exec = [&](auto&& make, const std::string& where) {
      ShowAndInspect([&] { make()->exec(); }, where, walk);
    };
    exec([&] { return std::make_unique<TBMPOptionsDialog>(f, main_.get()); }, "bitmap export options");
    exec([&] { return std::make_unique<TWMFOptionsDialog>(f, main_.get()); }, "metafile export options");
    exec([&] { return std::make_unique<TCreateDocDlg>(f, ui_, main_.get()); }, "document file");
    exec([&] { return std::make_unique<TGetFilePwdDialog>(main_.get(), f, "System.BSY", 0, "geheim"); },
         "file password");
    exec([&] { return std::make_unique<TGetPwdDialog>(main_.get(), f); }, "password");
    exec([&] { return std::make_unique<TRevControlCommDialog>(main_.get()); }, "revision comment");
    exec([&] { return std::make_unique<TRevControlGetPwdDialog>(main_.get(), f, "geheim"); }, "revision password");
    exec([&] { return std::make_unique<TRevControlSetPwdDialog>(main_.get(), f); }, "revision new password");
    exec([&] { return std::make_unique<TDupBlockNameDialog>(main_.get(), std::vector<std::string>{"PT1"}); },
         "duplicate names");
    exec([&] { return std::make_unique<codegen::ui::TSelectIODescribeFileDlg>(main_.get(), config); },
         "I/O description file");
    exec([&] { return std::make_unique<codegen::ui::TParamIdentDlg>(main_.get(), config); }, "parameter identifiers");
    exec([&] { return std::make_unique<codegen::ui::TCallBatchDlg>(main_.get(), config); }, "command line");
    exec([&] { return std::make_unique<codegen::ui::TCCodeOptionsDlg>(main_.get(), config); }, "code options");
  }

  // The main menu's commands.
  model::TBlock* pt1 = Make(314);
  ASSERT_NE(pt1, nullptr);
  pt1->Selected = true;
  pt1->Exported = true;
  shell::InsertFrame(Form());
  Form().CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>();
  for (const char* command : kCommands) {
    for (int i = 0; i < Form().BlockList.Count(); ++i) Form().BlockList.Get(i)->Selected = true;
    main_->UpdateControls();
    const int before = walk.Windows;
    bool ran = false;
    ShowAndInspect([&] { ran = main_->RunCommand(command); }, command, walk);
    EXPECT_TRUE(ran) << command << " is not enabled";
    EXPECT_GT(walk.Windows, before) << command << " showed no window of its own";
  }

  if (std::getenv("VELIX_ACCESS_KEYS_WINDOWS"))
    for (const std::string& c : walk.Classes) std::cout << c << "\n";
  EXPECT_EQ(walk.Table.str(), "") << "access keys that reach no widget taking the focus";
  EXPECT_GE(blockDialogs, 115);
  EXPECT_GE(walk.Classes.size(), 100u);
}

// ---- the real key ---------------------------------------------------------------------------------

// Run by the test below on a private virtual X server; the dialog alone, with a form of its own
// (the main window's tool pictures are not needed).
TEST(AccessKeysReal, AltOOnAGermanKeyboardPutsTheFocusIntoThePtnOrder) {
  velix::test::TestApp();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  ASSERT_TRUE(LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt"));
  TScriptedUiServices ui;
  SetAppUiServices(&ui);
  TMainForm form;
  form.Ui = &ui;
  const bool german = std::system("setxkbmap de >/dev/null 2>&1; xmodmap -pke 2>/dev/null | grep -qw adiaeresis") == 0;
  EXPECT_TRUE(german) << "the display server keeps its keyboard map";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  {
    blocks::TPTN block(&form);
    block.N = 6;
    TPTNDialog dialog(nullptr, block);
    dialog.show();
    ASSERT_TRUE(velix::test::WaitUntil([&] { return dialog.isVisible() && dialog.windowHandle()->isExposed(); }));
    ASSERT_TRUE(velix::test::ClickInto(&dialog));
    dialog.BlocknameEdit->setFocus();
    ASSERT_TRUE(velix::test::WaitUntil([&] { return dialog.BlocknameEdit->hasFocus(); }));
    ASSERT_TRUE(velix::test::XDoTool({"key", "alt+o"}));
    EXPECT_TRUE(velix::test::WaitUntil([&] { return dialog.nEdit->hasFocus(); }, 10000))
        << "the focus is in " << (QApplication::focusWidget() ? ClassOf(QApplication::focusWidget()) : "nothing");
    ASSERT_TRUE(velix::test::XDoTool({"key", "ctrl+a", "7"}));
    EXPECT_TRUE(velix::test::WaitUntil([&] { return dialog.nEdit->text().trimmed() == QStringLiteral("7"); }, 10000))
        << dialog.nEdit->text().toStdString();
    EXPECT_EQ(dialog.UpDown1->Position(), 7);
    EXPECT_EQ(dialog.BlocknameEdit->text().toStdString(), block.BlockName) << "the digit went into the name";
    dialog.reject();
  }
  velix::test::StopWindowManager(manager);
  form.Ui = nullptr;
  SetAppUiServices(nullptr);
}

TEST(AccessKeysOnX11, AltOOnAGermanKeyboardPutsTheFocusIntoThePtnOrder) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("AccessKeysReal.AltOOnAGermanKeyboardPutsTheFocusIntoThePtnOrder");
}

}  // namespace
}  // namespace velix::ui::test
