// The editor window's tool windows, search and replace, completion, help, dialogs, printing
// and export, offscreen with key events sent to the real controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWindow>
#include <Qsci/qscilexer.h>

#include <algorithm>
#include <array>

#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/KlammerStackForm.h"
#include "plc/editor/ui/MemEditor.h"
#include "plc/editor/ui/SearchDialogs.h"
#include "plc/editor/ui/WatchDlg.h"
#include "foundation/ui/NumberEdits.h"
#include "plc/engine/RelvoClass.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "tests/plc_editor/ui/UiEvents.h"
#include "tests/platform/ui/OkGestures.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/sources_dynamic/ui/Screenshot.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::plc::editor {
namespace {

using test::Key;
using test::Type;
using C = EditorCommand;

// Lines: 1 PROGRAM, 2 VAR, 3 A, B, 4 F, 5 T1, 6 END_VAR, 7 comment, 8 LD, 9 ADD(, 10 MUL,
// 11 ), 12 ST, 13 LD F, 14 ST F.
const char kProgram[] =
    "PROGRAM P\n"
    "VAR\n"
    "    A, B : INT;\n"
    "    F : BOOL;\n"
    "    T1 : TON;\n"
    "END_VAR\n"
    "(* Klammern *)\n"
    "Start:   LD    A\n"
    "         ADD(  16#0F\n"
    "         MUL   B\n"
    "         )\n"
    "         ST    A\n"
    "         LD    F\n"
    "         ST    F";

// Under a real X server (xvfb-run with QT_QPA_PLATFORM=xcb) the whole screen is saved as well,
// so the tool windows can be seen beside the editor; offscreen runs skip it.
void ScreenShot(const char* name) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  for (int i = 0; i < 50; ++i) {
    QApplication::processEvents();
    QThread::msleep(10);
  }
  QDir().mkpath(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots"));
  QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(VELIX_BINARY_DIR) + "/screenshots/%1.png").arg(QLatin1String(name)));
}

// Under a real X server the focus comes with the window system's activation of the window, some
// time after show(): waits for that event (the window mapped, then active with the focus in `w`),
// asking again while it has not come. Events come in order, so a window manager's reparenting and
// placement of the window have arrived by then too. The limit only ends a wait that would never end.
void WaitForFocus(QWidget& w) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
  QWidget& window = *w.window();
  ASSERT_TRUE(velix::test::WaitUntil([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }))
      << "the window was never mapped";
  const bool focused = velix::test::WaitUntil([&] {
    if (!window.isActiveWindow()) window.activateWindow();
    else if (!w.hasFocus()) w.setFocus();
    return w.hasFocus();
  });
  ASSERT_TRUE(focused) << "the window system never activated the window (active: " << window.isActiveWindow() << ")";
}

// While it lives, every box of the program is answered by a script that keeps its text.
struct ScriptedBoxes {
  ScriptedBoxes() { ui::SetAppUiServices(&script); }
  ~ScriptedBoxes() { ui::SetAppUiServices(nullptr); }
  velix::TScriptedUiServices script;
};

struct AppFirst {
  AppFirst() { velix::test::TestApp(); }
};

struct ToolsFixture : ::testing::Test, AppFirst {
  void SetUp() override {
    window.SetText(kProgram);
    window.SetModified(false);
    window.setGeometry(100, 100, 739, 561);
    window.show();
    window.activateWindow();
    edit.setFocus();
    QApplication::processEvents();
  }
  QTemporaryDir side;
  AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
  AwlEdit& edit = window.Edit();
  void CaretTo(int line, int column) { edit.setCursorPosition(line - 1, column - 1); }
};

TEST_F(ToolsFixture, ToolWindowsToggleSnapAndFollowTheEditor) {
  MemEditor& memory = window.MemoryWindow();
  QAction* toggle = window.Action(C::ViewMemory);
  EXPECT_FALSE(memory.isVisible());
  toggle->trigger();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_TRUE(memory.isVisible());
  // Dragged to 5 px right of the editor's right edge: snaps flush.
  const QRect editor = window.frameGeometry();
  const QPoint grip(editor.right() + 20, editor.top() + 30);
  memory.SnapMove(QRect(editor.right() + 6, editor.top() + 20, 347, 303), grip);
  EXPECT_EQ(memory.frameGeometry().left(), editor.right() + 1);
  EXPECT_EQ(memory.DockState() & 0x004, 0x004);
  // The editor moves: the window keeps its place at the right edge.
  const int below = memory.frameGeometry().top() - window.frameGeometry().top();
  window.move(window.x() + 30, window.y() + 20);
  QApplication::processEvents();
  EXPECT_EQ(memory.frameGeometry().left(), window.frameGeometry().right() + 1);
  EXPECT_EQ(memory.frameGeometry().top() - window.frameGeometry().top(), below);
  window.resize(window.width() + 50, window.height());
  EXPECT_EQ(memory.frameGeometry().left(), window.frameGeometry().right() + 1);
  // Its own close box releases the toggle.
  memory.close();
  EXPECT_FALSE(memory.isVisible());
  EXPECT_FALSE(toggle->isChecked());
  // Alt+2 / Alt+3: the same toggles as the buttons.
  window.Action(C::ViewBracketStack)->trigger();
  window.Action(C::ViewWatch)->trigger();
  EXPECT_TRUE(window.StackWindow().isVisible());
  EXPECT_TRUE(window.WatchWindow().isVisible());
  // Hiding the editor hides its tool windows; showing it brings the switched-on ones back.
  window.HideWindow();
  EXPECT_FALSE(window.StackWindow().isVisible());
  window.ShowWindow();
  EXPECT_TRUE(window.StackWindow().isVisible());
  EXPECT_FALSE(window.MemoryWindow().isVisible());
  // The layout text keeps the tool windows and their dock states.
  TExtStringStream layout;
  window.Core().SaveLayout(layout);
  EXPECT_NE(layout.DataString().find("[CPU-KL-STACK]"), std::string::npos);
}

TEST_F(ToolsFixture, MemoryGridTakesTypedDigitsIntoTheMarkers) {
  window.Action(C::ViewMemory)->trigger();
  MemEditor& memory = window.MemoryWindow();
  TSPS_Memory_Class& markers = window.Core().RunPlc().Memories().GetMarkerArea();
  EXPECT_EQ(memory.View().Grid().LineText(0).substr(0, 6), "MB  0 ");
  BinaryGridWidget& grid = memory.Grid();
  grid.setFocus();
  Key(&grid, Qt::Key_1, QStringLiteral("1"));  // bit 7 of byte 0
  EXPECT_EQ(markers.Memory()[0], 0x80);
  Key(&grid, Qt::Key_2, QStringLiteral("2"));  // no base-2 digit: nothing
  Key(&grid, Qt::Key_Delete);
  EXPECT_EQ(markers.Memory()[0], 0x80);
  EXPECT_EQ(memory.View().Grid().LineText(0).substr(6, 8), "10000000");
  memory.SetDisplayMode(1);
  EXPECT_EQ(memory.View().Grid().LineText(0).substr(6, 2), "80");
  EXPECT_EQ(memory.HeadingText().count(QLatin1Char('\n')), 0);
}

TEST_F(ToolsFixture, MemoryGridScrollsToTheCaretInASmallWindow) {
  window.Action(C::ViewMemory)->trigger();
  MemEditor& memory = window.MemoryWindow();
  memory.resize(120, 120);
  QApplication::processEvents();
  BinaryGridWidget& grid = memory.Grid();
  const TBinaryEdit& model = memory.View().Grid();
  ASSERT_GT(model.LineCount() * grid.fontMetrics().height(), 120) << "more lines than the window shows";
  grid.setFocus();
  const auto caretShown = [&] {
    const int h = grid.fontMetrics().height();
    const QPoint middle(model.CaretColumn() * grid.CharWidth() + 1, model.CaretLine() * h + h / 2);
    return grid.visibleRegion().contains(middle);
  };
  // Page keys move the caret by the lines the window shows, as a text control's do: one press
  // does not jump over the lines in between.
  const int page = memory.findChild<QScrollArea*>()->viewport()->height() / grid.fontMetrics().height();
  ASSERT_GE(page, 1);
  ASSERT_GT(model.LineCount(), page + 1);
  Key(&grid, Qt::Key_PageDown);
  EXPECT_EQ(model.CaretLine(), page);
  EXPECT_TRUE(caretShown());
  for (int k = 0; k < model.LineCount(); ++k) Key(&grid, Qt::Key_PageDown);
  EXPECT_EQ(model.CaretLine(), model.LineCount() - 1);
  EXPECT_TRUE(caretShown());
  Key(&grid, Qt::Key_PageUp);
  EXPECT_EQ(model.CaretLine(), model.LineCount() - 1 - page);
  EXPECT_TRUE(caretShown());
  for (int k = 0; k < model.LineCount(); ++k) Key(&grid, Qt::Key_PageUp);
  EXPECT_EQ(model.CaretLine(), 0);
  EXPECT_TRUE(caretShown());
}

// The memory window starts with the caption it is given; a block's name goes before its
// designed caption. Stored bounds are taken as they stand.
TEST_F(ToolsFixture, ToolWindowCaptionsAndStoredBounds) {
  MemEditor& memory = window.MemoryWindow();
  EXPECT_EQ(memory.windowTitle(), QStringLiteral("Merker"));
  window.Core().SetBlockName("SPS1");
  EXPECT_EQ(memory.windowTitle(), QStringLiteral("SPS1: Speicher"));
  EXPECT_EQ(window.WatchWindow().windowTitle(), QStringLiteral("SPS1: Beobachten/Ändern"));
  ToolWindowLayout stored;
  stored.valid = true;
  stored.bounds = {40, 30, 0, 0};
  memory.ApplyLayout(stored);
  EXPECT_EQ(memory.geometry().topLeft(), QPoint(30, 40));
}

TEST_F(ToolsFixture, WatchWindowRadixItemsAndValueChanges) {
  window.Core().Compile();
  ASSERT_TRUE(window.Core().IsCompiled());
  TWatchEntryList& watches = window.Core().Watches();
  TSPSNamedVars& symbols = window.Core().RunPlc().AllSymbols();
  watches.AddEntry("A", symbols);
  watches.AddEntry("F", symbols);
  WatchDlg& watch = window.WatchWindow();
  ASSERT_EQ(watch.List().topLevelItemCount(), 2);
  watch.List().topLevelItem(0)->setSelected(true);
  watch.PreparePopup();
  EXPECT_TRUE(watch.PopupItem(WatchDlg::kHex)->isEnabled());
  EXPECT_TRUE(watch.PopupItem(WatchDlg::kModify)->isEnabled());
  watch.List().topLevelItem(1)->setSelected(true);  // BOOL and INT together
  watch.PreparePopup();
  for (auto item : {WatchDlg::kBinary, WatchDlg::kOctal, WatchDlg::kDecimal, WatchDlg::kHex})
    EXPECT_FALSE(watch.PopupItem(item)->isEnabled());
  EXPECT_FALSE(watch.PopupItem(WatchDlg::kModify)->isEnabled());
  // A text that is no literal keeps the dialog open after the parser's message.
  VarModifyDlg modify(&watch, watches.Get(0));
  EXPECT_EQ(modify.LabelText(), "A:INT:=");
  QStringList reports;
  std::vector<unsigned> flags;
  modify.Report = [&](const QString& caption, const QString& text, unsigned f) {
    reports << caption + "|" + text;
    flags.push_back(f);
  };
  modify.Edit().setText(QStringLiteral("hallo"));
  modify.Confirm();
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Fehler"))) << reports[0].toStdString();
  EXPECT_EQ(flags[0], static_cast<unsigned>(MB_OK)) << "the parser's message: OK only";
  EXPECT_NE(modify.result(), QDialog::Accepted);
  // A literal with more behind it (a decimal comma, a second number) is not cut to its first
  // part: the dialog names what it expected and the variable keeps its value.
  const int16_t before = symbols.FindVar("A")->GetInt();
  for (const char* typed : {"4,2", "4 2"}) {
    SCOPED_TRACE(typed);
    modify.Edit().setText(QString::fromUtf8(typed));
    modify.Confirm();
    EXPECT_EQ(reports.back(), QStringLiteral("Fehler: 800| EOF erwarted"));
    EXPECT_NE(modify.result(), QDialog::Accepted);
    EXPECT_EQ(symbols.FindVar("A")->GetInt(), before);
  }
  EXPECT_EQ(reports.size(), 3);
  modify.Edit().setText(QStringLiteral(" 42 "));
  modify.Confirm();
  EXPECT_EQ(modify.result(), QDialog::Accepted);
  EXPECT_EQ(symbols.FindVar("A")->GetInt(), 42);
  EXPECT_EQ(watch.List().topLevelItem(0)->text(2), QStringLiteral("42")) << "the row follows the variable";
  for (int c = 0; c < 3; ++c)  // and so does its tip, over the whole row
    EXPECT_EQ(watch.List().topLevelItem(0)->toolTip(c).toStdString(), watches.Get(0).InfoTip());
  EXPECT_NE(watches.Get(0).InfoTip().find("16#002A"), std::string::npos);
  // A constant's row has the colour of a button face.
  watches.AddEntry("_PI", symbols);
  EXPECT_EQ(watch.List().topLevelItem(2)->background(0).color(), QApplication::palette().color(QPalette::Button));
  watches.DeleteEntry(2);
  // Any other failure of the write: its message with the error icon, and the dialog closes.
  symbols.FindVar("A")->SetChangeEvent([](TSPSVar&) { throw std::runtime_error("Schreibfehler"); });
  VarModifyDlg failing(&watch, watches.Get(0));
  failing.Report = modify.Report;
  failing.Edit().setText(QStringLiteral("43"));
  failing.Confirm();
  ASSERT_EQ(reports.size(), 4);
  EXPECT_EQ(reports[3], QStringLiteral("Fehler|Schreibfehler"));
  EXPECT_EQ(flags[3], static_cast<unsigned>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(failing.result(), QDialog::Accepted);
  symbols.FindVar("A")->SetChangeEvent(nullptr);
  // OK on the text the dialog offers takes it back in every base of the entry, the value as it was.
  symbols.FindVar("A")->SetInt(-300);
  for (const int radix : {2, 8, 10, 16}) {
    watches.Get(0).SetRadix(radix);
    VarModifyDlg untouched(&watch, watches.Get(0));
    untouched.Report = modify.Report;
    untouched.Confirm();
    EXPECT_EQ(untouched.result(), QDialog::Accepted) << radix << " " << untouched.Edit().text().toStdString();
    EXPECT_EQ(symbols.FindVar("A")->GetInt(), -300) << radix;
  }
  EXPECT_EQ(reports.size(), 4);
  // Deleting both entries, then writing the variable, leaves no handler behind.
  watch.DeleteSelection();
  EXPECT_EQ(watch.List().topLevelItemCount(), 0);
  symbols.FindVar("A")->SetInt(7);
}

void ClickWith(QWidget* w, QPoint at, Qt::KeyboardModifiers mods) {
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, mods);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(w, &release);
}

TEST_F(ToolsFixture, AddDialogSelectsLikeTheWatchWindow) {
  window.Core().Compile();
  TWatchEntryList& watches = window.Core().Watches();
  TSPSNamedVars& symbols = window.Core().RunPlc().AllSymbols();
  AddWatchDlg add(&window.WatchWindow(), watches, symbols);
  add.show();
  QApplication::processEvents();
  QListWidget& vars = add.Vars();
  ASSERT_GE(vars.count(), 3);
  const auto centre = [&vars](int row) { return vars.visualItemRect(vars.item(row)).center(); };
  const auto selected = [&vars] {
    QStringList names;
    for (int i = 0; i < vars.count(); ++i)
      if (vars.item(i)->isSelected()) names << vars.item(i)->text();
    return names;
  };
  const struct {
    int Row;
    Qt::KeyboardModifiers Mods;
    QStringList Selected;
  } clicks[] = {
      {0, Qt::NoModifier, {vars.item(0)->text()}},
      {1, Qt::NoModifier, {vars.item(1)->text()}},  // a plain click selects that row only
      {2, Qt::ControlModifier, {vars.item(1)->text(), vars.item(2)->text()}},
      {1, Qt::ControlModifier, {vars.item(2)->text()}},
  };
  for (const auto& c : clicks) {
    ClickWith(vars.viewport(), centre(c.Row), c.Mods);
    EXPECT_EQ(selected(), c.Selected) << c.Row;
  }
  // A press beside the rows' text while none is selected takes the row at that height.
  vars.clearSelection();
  add.resize(760, add.height());
  QApplication::processEvents();
  ClickWith(vars.viewport(), QPoint(650, centre(1).y()), Qt::NoModifier);
  EXPECT_EQ(selected(), QStringList{vars.item(1)->text()});
  add.AddSelected();
  EXPECT_EQ(watches.Count(), 1);
}

TEST_F(ToolsFixture, WatchListsDrawTheirGridAndKeepTheMinimumColumnWidth) {
  window.Core().Compile();
  TWatchEntryList& watches = window.Core().Watches();
  TSPSNamedVars& symbols = window.Core().RunPlc().AllSymbols();
  watches.AddEntry("A", symbols);
  watches.AddEntry("B", symbols);
  WatchDlg& watch = window.WatchWindow();
  watch.show();
  QApplication::processEvents();
  QTreeWidget& list = watch.List();
  const QImage rows = list.viewport()->grab().toImage();
  const QRect first = list.visualItemRect(list.topLevelItem(0));
  const qreal ratio = rows.devicePixelRatio();
  const auto at = [&](const QImage& img, int x, int y) {
    return QColor(img.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
  };
  EXPECT_EQ(at(rows, 40, first.bottom()), WatchGridColour()) << "below the first row";
  EXPECT_EQ(at(rows, list.columnWidth(0) - 1, first.center().y()), WatchGridColour()) << "right of the name";
  // The add dialog: one column 500 wide with its grid.
  AddWatchDlg add(&watch, watches, symbols);
  add.show();
  QApplication::processEvents();
  QListWidget& vars = add.Vars();
  ASSERT_GE(vars.count(), 1);
  const QRect row = vars.visualItemRect(vars.item(0));
  EXPECT_EQ(row.width(), 500);
  const QImage shown = vars.viewport()->grab().toImage();
  EXPECT_EQ(at(shown, 20, row.bottom()), WatchGridColour()) << "below the first variable";
  // Stored widths below the minimum show the column at the minimum.
  // (The last column also fills what the window has left.)
  watch.SetColumnWidths({5, 9, 3});
  std::array<int, 3> widths = watch.ColumnWidths();
  EXPECT_EQ(widths[0], 10);
  EXPECT_EQ(widths[1], 10);
  EXPECT_GE(widths[2], 10);
  watch.SetColumnWidths({80, 60, 100});
  widths = watch.ColumnWidths();
  EXPECT_EQ(widths[0], 80);
  EXPECT_EQ(widths[1], 60);
  EXPECT_GE(widths[2], 100);
}

TEST_F(ToolsFixture, AddDialogOffersOnlyUnwatchedSymbolsAndLayoutSwitchesWindowsOn) {
  window.Core().Compile();
  TWatchEntryList& watches = window.Core().Watches();
  TSPSNamedVars& symbols = window.Core().RunPlc().AllSymbols();
  watches.AddEntry("A", symbols);
  AddWatchDlg add(&window.WatchWindow(), watches, symbols);
  QStringList offered;
  for (int i = 0; i < add.Vars().count(); ++i) offered << add.Vars().item(i)->text();
  EXPECT_FALSE(offered.contains(QStringLiteral("A")));
  ASSERT_TRUE(offered.contains(QStringLiteral("B")));
  add.Vars().findItems(QStringLiteral("B"), Qt::MatchExactly).first()->setSelected(true);
  add.AddSelected();
  add.Refill();
  EXPECT_EQ(watches.Count(), 2);
  EXPECT_TRUE(add.Vars().findItems(QStringLiteral("B"), Qt::MatchExactly).isEmpty());
  // A stored layout with the memory window shown in base 16 switches it on in that base.
  window.Action(C::ViewMemory)->trigger();
  window.MemoryWindow().SetDisplayMode(1);
  TExtStringStream layout;
  window.Core().SaveLayout(layout);
  window.Action(C::ViewMemory)->trigger();
  window.MemoryWindow().SetDisplayMode(0);
  ASSERT_FALSE(window.MemoryWindow().isVisible());
  layout.SetPosition(0);
  window.Core().LoadLayout(layout);
  EXPECT_TRUE(window.MemoryWindow().isVisible());
  EXPECT_TRUE(window.Action(C::ViewMemory)->isChecked());
  EXPECT_EQ(window.MemoryWindow().DisplayMode(), 1);
}

TEST_F(ToolsFixture, BracketStackWindowShowsEveryLevel) {
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  window.Action(C::ViewBracketStack)->trigger();
  emit edit.gutterClicked(9, true);
  plc.InitSimulation(0.01);
  window.Core().BeginRun();
  plc.StartCycle();
  window.Core().ContinueCycle(0, 0.01);  // LD A, paused before ADD(
  window.Core().SingleInstructionClick();
  window.Core().ContinueCycle(0, 0.01);  // ADD( opens a level
  KlammerStackForm& stack = window.StackWindow();
  ASSERT_EQ(stack.List().topLevelItemCount(), 2);
  EXPECT_EQ(stack.List().topLevelItem(1)->text(2), QStringLiteral("ADD"));
  stack.SetRadix(16);
  EXPECT_EQ(stack.List().topLevelItem(1)->text(1).toStdString(), plc.Alu().Stack().GetElement(1).Value->ValueToText(16));
  for (int i = 0; i < 2; ++i) {  // MUL B, then ")" closes the level
    window.Core().SingleInstructionClick();
    window.Core().ContinueCycle(0, 0.01);
  }
  EXPECT_EQ(stack.List().topLevelItemCount(), 1);
}

TEST_F(ToolsFixture, SearchProposesTheWordAndKeepsItsHistory) {
  QStringList proposed;
  int confirmations = 0;
  QStringList told;
  edit.Inform = [&](const QString& text) { told << text; };
  edit.ExecDialog = [&](QDialog& d) {
    if (auto* s = qobject_cast<TextSearchDialog*>(&d)) {
      proposed << s->cbSearchText->currentText();
      return static_cast<int>(QDialog::Accepted);
    }
    if (qobject_cast<ConfirmReplaceDialog*>(&d)) ++confirmations;
    return static_cast<int>(ConfirmReplaceDialog::kYes);
  };
  CaretTo(10, 16);  // inside "B" of "MUL   B"
  Key(&edit, Qt::Key_F, {}, Qt::ControlModifier);
  window.Action(C::Find)->trigger();
  ASSERT_FALSE(proposed.isEmpty());
  EXPECT_EQ(proposed.back(), QStringLiteral("B"));
  // A selection within one line is proposed as it stands.
  edit.setSelection(7, 9, 7, 15);  // "LD    "
  window.Action(C::Find)->trigger();
  EXPECT_EQ(proposed.back(), QStringLiteral("LD    "));
  CaretTo(12, 10);
  window.Action(C::Find)->trigger();  // "ST" twice: once in the history, on top
  window.Action(C::Find)->trigger();
  const auto& history = edit.Search().searchHistory;
  EXPECT_EQ(history.front(), "ST");
  EXPECT_EQ(std::count(history.begin(), history.end(), "ST"), 1);
  // F3 goes on from the caret: from line 12 the next "ST" is on line 14.
  told.clear();
  CaretTo(12, 12);  // after "ST" of line 12
  window.Action(C::FindNext)->trigger();
  int line = 0, index = 0;
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 13);
  EXPECT_TRUE(told.isEmpty());
  window.Action(C::FindNext)->trigger();
  EXPECT_EQ(told.size(), 1);
  EXPECT_EQ(told.back(), QStringLiteral("Keine (weiteren) Vorkommen gefunden!"));
  // Backwards from the end of line 14: its own "ST", then the one on line 12.
  edit.Search().backwards = true;
  CaretTo(14, 17);
  window.Action(C::FindNext)->trigger();
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 13);
  window.Action(C::FindNext)->trigger();
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 11);
  edit.Search().backwards = false;
  // Replacing a text by itself never asks.
  edit.Search().searchText = "LD";
  edit.Search().replaceText = "LD";
  edit.Search().fromCaret = false;
  EXPECT_TRUE(edit.DoSearchReplace(true, false));
  EXPECT_EQ(confirmations, 0);
  edit.Search().replaceText = "LDN";
  edit.DoSearchReplace(true, false);
  EXPECT_EQ(confirmations, 2);
  EXPECT_EQ(edit.text(12).trimmed(), QStringLiteral("LDN    F"));
}

TEST_F(ToolsFixture, SearchInTheSelectionGoesTheChosenWay) {
  QStringList told;
  edit.Inform = [&](const QString& text) { told << text; };
  const struct {
    bool Backwards;
    int Line;  // where the first hit stands (from 0)
  } cases[] = {{false, 0}, {true, 4}};
  for (const auto& c : cases) {
    window.SetText("LD A\nST B\nLD A\nST C\nLD A\nST D");
    edit.setSelection(0, 0, 5, 4);
    SearchState& st = edit.Search();
    st.searchText = "LD A";
    st.selectionOnly = true;
    st.fromCaret = true;
    st.backwards = c.Backwards;
    ASSERT_TRUE(edit.DoSearchReplace(false, c.Backwards)) << c.Backwards;
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    edit.getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(l1, c.Line) << c.Backwards;
    EXPECT_EQ(i1, 0) << c.Backwards;
    EXPECT_EQ(l2, c.Line) << c.Backwards;
    EXPECT_EQ(i2, 4) << c.Backwards;
  }
  EXPECT_TRUE(told.isEmpty());
  edit.Search() = SearchState();
}

TEST_F(ToolsFixture, OkPutsBothEnteredTextsOnTopOfTheirHistoriesEvenWhenEmpty) {
  SearchState start;
  start.searchHistory = {"LD", "ST"};
  start.replaceHistory = {"A", "B"};
  const struct {
    const char* Search;
    const char* Replace;
    std::vector<std::string> Searches, Replaces;
  } cases[] = {
      {"ST", "B", {"ST", "LD"}, {"B", "A"}},
      {"", "", {"", "LD", "ST"}, {"", "A", "B"}},
      {"X", "", {"X", "LD", "ST"}, {"", "A", "B"}},
  };
  for (const auto& c : cases) {
    TextSearchDialog d(&window, true, start, std::string());
    d.cbSearchText->setEditText(QString::fromUtf8(c.Search));
    d.cbReplaceText->setEditText(QString::fromUtf8(c.Replace));
    const SearchState after = d.Result();
    EXPECT_EQ(after.searchHistory, c.Searches) << c.Search;
    EXPECT_EQ(after.replaceHistory, c.Replaces) << c.Replace;
  }
}

TEST_F(ToolsFixture, CompletionListsTheInstructionsOfThePartialWord) {
  edit.setFocus();
  WaitForFocus(edit);
  ASSERT_TRUE(edit.hasFocus());
  CaretTo(14, 20);
  Key(&edit, Qt::Key_Return);  // the new line takes the indentation of the last one
  Type(&edit, QStringLiteral("LD"));
  EXPECT_TRUE(edit.CompletionTimerActive()) << "typing starts the completion timer";
  edit.GuessTick();
  ASSERT_TRUE(edit.GuessVisible());
  QListWidget& list = edit.GuessList();
  ASSERT_GE(list.count(), 2);
  for (int i = 0; i < list.count(); ++i) EXPECT_TRUE(list.item(i)->text().startsWith(QStringLiteral("LD")));
  EXPECT_EQ(list.currentRow(), 0);
  Key(&edit, Qt::Key_Up);
  EXPECT_EQ(list.currentRow(), 0);
  for (int i = 0; i < list.count() + 2; ++i) Key(&edit, Qt::Key_Down);
  EXPECT_EQ(list.currentRow(), list.count() - 1);
  const QString chosen = list.currentItem()->text();
  Key(&edit, Qt::Key_Return);
  EXPECT_FALSE(edit.GuessVisible());
  EXPECT_EQ(edit.text(14), QStringLiteral("         ") + chosen);
  EXPECT_FALSE(window.Core().IsCompiled());
  Key(&edit, Qt::Key_Return);
  Type(&edit, QStringLiteral("ST"));
  edit.GuessTick();
  EXPECT_TRUE(edit.GuessVisible());
  // Entries are 13 pixels high; a double-click only selects one, Enter is what accepts it.
  EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 13);
  const QString typed = edit.text(edit.CaretLine() - 1);
  emit list.itemDoubleClicked(list.item(list.count() - 1));
  EXPECT_EQ(edit.text(edit.CaretLine() - 1), typed);
  ScreenShot("plc_editor_completion_x");
}

// The pop-up takes the edit control's font, also one set from the options, and its width is the
// longest entry's length in that font's character width plus 20.
TEST_F(ToolsFixture, CompletionPopupTakesTheEditorsFont) {
  edit.SetEditorFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
  window.SetText("PROGRAM P\n\n");
  edit.setFocus();
  WaitForFocus(edit);
  ASSERT_TRUE(edit.hasFocus());
  CaretTo(2, 1);
  edit.ShowGuess({"LDN", "LD"});
  ASSERT_TRUE(edit.GuessVisible());
  QListWidget& list = edit.GuessList();
  EXPECT_EQ(list.font().family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(list.font().pointSize(), 14);
  const QFont shown = edit.lexer()->font(1);
  EXPECT_EQ(list.width(), 3 * QFontMetrics(shown).horizontalAdvance(QLatin1Char('M')) + 20);
  edit.HideGuess();
}

TEST_F(ToolsFixture, HelpForTheWordAndForAMessageNumber) {
  QStringList topics;
  window.HelpViewer = [&](const QString& topic) { topics << topic; };
  CaretTo(9, 12);  // in "ADD("
  Key(&edit, Qt::Key_F1);
  window.SetText(std::string(kProgram) + "\n         JMP   nirgends");
  window.Core().TextChanged();
  window.Core().Compile();
  QListWidget& messages = window.MessageList();
  ASSERT_GE(messages.count(), 1);
  messages.setCurrentRow(0);
  EXPECT_TRUE(messages.item(0)->text().startsWith(QStringLiteral("[Fehler: 1005]"))) << messages.item(0)->text().toStdString();
  Key(&messages, Qt::Key_F1);
  ASSERT_EQ(topics.size(), 2);
  EXPECT_EQ(topics[0], QStringLiteral("ADD"));
  EXPECT_EQ(topics[1], QStringLiteral("1005"));
}

TEST_F(ToolsFixture, TheHelpFileIsNamedAfterThePlugIn) {
  EXPECT_EQ(window.HelpFilePath(), QStringLiteral("/opt/velix/RELVO.chm"));
  ScriptedBoxes boxes;
  window.HelpViewer(QString());  // no such file here
  window.HelpViewer(QStringLiteral("ADD"));
  const auto& shown = boxes.script.Boxes();
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& box : shown) {
    EXPECT_EQ(box.Text, "Die Hilfedatei \"/opt/velix/RELVO.chm\" wurde nicht gefunden!");
    EXPECT_EQ(box.Caption, "Fehler");
  }
}

TEST_F(ToolsFixture, DialogsOfTheEditor) {
  // Properties: 0.5 sec is stored as 500 ms; a jump without a label is refused.
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  {
    PropertiesDlg dialog(&window, plc);
    QStringList reports;
    dialog.Report = [&](const QString&, const QString& text) { reports << text; };
    dialog.EqualGivenTBox->setChecked(true);
    EXPECT_TRUE(dialog.CycleTimeEdit->isEnabled());
    dialog.CycleTimeEdit->setText(QStringLiteral("0.5"));
    dialog.ExJmpBox->setChecked(true);
    dialog.JmpLabelBox->setCurrentIndex(-1);
    dialog.OkClicked();
    EXPECT_EQ(reports.size(), 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(plc.Watchdog().CycleTime(), 1000);
    {
      // The refusal itself is a plain box: caption "Fehler", OK, no icon.
      ScriptedBoxes boxes;
      PropertiesDlg plain(&window, plc);
      plain.ExJmpBox->setChecked(true);
      plain.JmpLabelBox->setCurrentIndex(-1);
      plain.OkClicked();
      ASSERT_EQ(boxes.script.Boxes().size(), 1u);
      EXPECT_EQ(boxes.script.Boxes()[0].Caption, "Fehler");
      EXPECT_EQ(boxes.script.Boxes()[0].Flags, static_cast<unsigned>(MB_OK));
    }
    dialog.JmpLabelBox->setCurrentIndex(0);
    dialog.OkClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(plc.Watchdog().CycleTime(), 500);
    EXPECT_EQ(plc.ErrorJumpLabel(), "Start");  // as the label is written
  }
  // Breakpoints: deleting a row removes its gutter mark at once; closing restores the caret.
  plc.AddBreakpoint(8);
  plc.AddBreakpoint(12);
  EXPECT_EQ(edit.GutterImage(12), 0);
  CaretTo(3, 2);
  {
    BreakPointDlg dialog(&window, edit, plc);
    ASSERT_EQ(dialog.List().topLevelItemCount(), 2);
    EXPECT_EQ(dialog.List().topLevelItem(1)->text(1), QStringLiteral("ST    A"));
    dialog.SelectRow(1);
    EXPECT_EQ(edit.CaretLine(), 12);
    dialog.DeleteRow(1);
    EXPECT_EQ(edit.GutterImage(12), -1);
  }
  EXPECT_EQ(edit.CaretLine(), 3);
  // Search folders: a folder is listed once.
  SearchPathDlg paths(&window, {"/tmp"});
  paths.AddFolder(QStringLiteral("/tmp"));
  paths.AddFolder(QStringLiteral("/usr"));
  EXPECT_EQ(paths.Folders(), (std::vector<std::string>{"/tmp", "/usr"}));
  SPSInfoDialog info(&window);
  EXPECT_FALSE(info.VersionText().isEmpty());
}

// "Suchen", "Suchen und Ersetzen" and "Suchverzeichnisse" open centred on the host's main
// window, "Info" on the screen, with the module's icon beside its texts.
TEST_F(ToolsFixture, DialogsOpenOnTheHostsMainWindowOrTheScreen) {
  QWidget host;
  host.setObjectName(QStringLiteral("TMainForm"));
  host.setWindowTitle(QStringLiteral("RT-VELIX"));
  host.setGeometry(250, 300, 300, 200);  // centred on it, even the editor fits on the screen
  host.show();
  QApplication::processEvents();
  const QPoint hostCentre = host.frameGeometry().center();
  // The window frame is only known once a dialog is up: a few pixels either way.
  const auto near = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() <= 6; };
  std::vector<std::unique_ptr<QDialog>> onHost;
  onHost.push_back(std::make_unique<TextSearchDialog>(&edit, false, SearchState(), std::string()));
  onHost.push_back(std::make_unique<TextSearchDialog>(&edit, true, SearchState(), std::string()));
  onHost.push_back(std::make_unique<SearchPathDlg>(&window, std::vector<std::string>{}));
  for (const auto& d : onHost) {
    SCOPED_TRACE(d->windowTitle().toStdString());
    d->show();
    QApplication::processEvents();
    EXPECT_TRUE(near(d->frameGeometry().center(), hostCentre))
        << d->frameGeometry().center().x() << "," << d->frameGeometry().center().y();
    d->close();
  }
  // The editor window itself opens centred on the host's main window as well.
  AwlEditorWindow another("/opt/velix/RELVO.so", side.path().toStdString());
  another.show();
  QApplication::processEvents();
  EXPECT_TRUE(near(another.frameGeometry().center(), hostCentre))
      << another.frameGeometry().center().x() << "," << another.frameGeometry().center().y();
  another.close();
  SPSInfoDialog info(&window);
  info.show();
  QApplication::processEvents();
  EXPECT_TRUE(near(info.frameGeometry().center(), info.screen()->availableGeometry().center()));
  EXPECT_FALSE(info.IconImage->pixmap().isNull());
  EXPECT_FALSE(ui::test::Shot(info, "plc_editor_info").isNull());
}

// The runtime program never shows its main window, which keeps Qt's default place (640 x 480
// at the screen's corner): the editor and its dialogs then open centred on the screen. Centred
// on a main window near the screen's edge, they are moved onto the screen, title bar and all.
TEST_F(ToolsFixture, WindowsCentredOnTheMainWindowStayOnTheScreen) {
  const QRect screen = window.screen()->availableGeometry();
  struct THostCase {
    const char* Name;
    bool Shown;
    QRect Place;
    bool CentredOnScreen;
  };
  for (const THostCase& c : {THostCase{"hidden main window", false, QRect(0, 0, 640, 480), true},
                             THostCase{"main window in the corner", true, QRect(0, 0, 300, 200), false}}) {
    SCOPED_TRACE(c.Name);
    QWidget host;
    host.setObjectName(QStringLiteral("TMainForm"));
    host.setWindowTitle(QStringLiteral("VELIX"));
    host.setGeometry(c.Place);
    if (c.Shown) host.show();
    QApplication::processEvents();
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TextSearchDialog>(&edit, true, SearchState(), std::string()));
    windows.push_back(std::make_unique<SearchPathDlg>(&window, std::vector<std::string>{}));
    windows.push_back(std::make_unique<AwlEditorWindow>("/opt/velix/RELVO.so", side.path().toStdString()));
    for (const auto& w : windows) {
      SCOPED_TRACE(w->windowTitle().toStdString());
      w->show();
      QApplication::processEvents();
      const QRect frame = w->frameGeometry();
      EXPECT_TRUE(screen.contains(frame.topLeft()))
          << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
      if (frame.width() <= screen.width() && frame.height() <= screen.height()) {
        EXPECT_TRUE(screen.contains(frame.bottomRight())) << frame.right() << "," << frame.bottom();
      }
      if (c.CentredOnScreen) {
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 6)
            << frame.center().x() << "," << frame.center().y();
      }
      w->close();
    }
  }
}

TEST_F(ToolsFixture, DesktopsAndHistoryInTheWindow) {
  window.AskDesktopName = [] { return std::optional<QString>(QStringLiteral("Debug")); };
  window.Action(C::ViewWatch)->trigger();
  window.Action(C::SaveDesktop)->trigger();
  QComboBox& combo = window.DesktopCombo();
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("Debug"));
  EXPECT_EQ(combo.itemText(1), QStringLiteral("<kein>"));
  EXPECT_EQ(combo.currentIndex(), 0);
  // Opening two files puts them into the "&Datei" menu with one separator above them.
  for (const char* name : {"a.AWL", "b.AWL"}) {
    const std::string path = side.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << "[AWL]\r\nPROGRAM P\r\n         LD 1\r\n[<<<END-OF-AWL>>>]\r\n";
    window.Core().OpenAWLFile(path);
    window.Core().History().Add(path);
  }
  QStringList captions;
  for (QAction* a : window.FileMenu().actions()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
  const int print = static_cast<int>(captions.indexOf(QStringLiteral("&Drucken...")));
  ASSERT_GE(print, 0);
  EXPECT_EQ(captions.mid(print + 1, 4).count(QStringLiteral("-")), 2);
  EXPECT_TRUE(captions[print + 2].startsWith(QStringLiteral("&2 "))) << captions.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(captions[print + 2].endsWith(QStringLiteral("b.AWL")));
  EXPECT_EQ(window.HistoryPopup().actions().size(), 2);
}

// A desktop may be named by the empty text; the combo box selects it only by its name: after a
// delete, and in a window whose desktop file selects none, nothing is selected.
TEST_F(ToolsFixture, TheEmptyDesktopNameIsNoneOnlyWhenChosen) {
  QString typed;
  window.AskDesktopName = [&typed] { return std::optional<QString>(typed); };
  for (const char* name : {"", "Debug"}) {
    typed = QString::fromUtf8(name);
    window.Action(C::SaveDesktop)->trigger();
  }
  QComboBox& combo = window.DesktopCombo();
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), QStringLiteral("Debug"));
  ScriptedBoxes boxes;
  boxes.script.QueueAnswer(IDYES);
  window.Action(C::DeleteDesktop)->trigger();
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentIndex(), -1);
  // The file now selects none: a new window shows both items unselected.
  AwlEditorWindow again("/opt/velix/RELVO.so", side.path().toStdString());
  ASSERT_EQ(again.DesktopCombo().count(), 2);
  EXPECT_EQ(again.DesktopCombo().currentIndex(), -1);
  typed.clear();
  window.Action(C::SaveDesktop)->trigger();  // saving under the empty name selects it
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ToolsFixture, DesktopSaveDialogTakesWhatIsTypedAfterOk) {
  const struct {
    const char* Typed;
    bool Ok;
    std::vector<std::string> Names;
  } cases[] = {{"Eins", true, {"Eins"}}, {"", true, {""}}, {"Zwei", false, {}}};
  for (const auto& c : cases) {
    QTemporaryDir folder;
    AwlEditorWindow w("/opt/velix/RELVO.so", folder.path().toStdString());
    w.ExecModal = [&c](QDialog& d) {
      QComboBox* box = d.findChild<QComboBox*>();
      if (box == nullptr) return static_cast<int>(QDialog::Rejected);
      box->setEditText(QString::fromUtf8(c.Typed));
      return static_cast<int>(c.Ok ? QDialog::Accepted : QDialog::Rejected);
    };
    w.Action(C::SaveDesktop)->trigger();
    EXPECT_EQ(w.Core().Desktops().Names(), c.Names) << c.Typed << " " << c.Ok;
  }
}

TEST_F(ToolsFixture, DialogSizesAndAccessKeys) {
  window.Core().Compile();
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    QSize size;
    const char* shot;
  };
  TRelvo_Class& plc = window.Core().RunPlc();
  const Case cases[] = {
      {"Suchen", [&] { return std::make_unique<TextSearchDialog>(&window, false, SearchState(), std::string()); }, {332, 180}, "plc_editor_search"},
      {"Suchen und Ersetzen", [&] { return std::make_unique<TextSearchDialog>(&window, true, SearchState(), std::string()); },
       {332, 210}, "plc_editor_replace"},
      {"Haltepunkte", [&] { return std::make_unique<BreakPointDlg>(&window, edit, plc); }, {418, 210}, "plc_editor_breakpoints"},
      {"Bestätigung", [&] { return std::make_unique<ConfirmReplaceDialog>(&window, QStringLiteral("MUL")); }, {328, 98},
       "plc_editor_confirm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto dialog = c.make();
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->size(), c.size);
    EXPECT_GE(c.size.height(), dialog->minimumSizeHint().height()) << "the controls fit";
    EXPECT_FALSE(ui::test::Shot(*dialog, c.shot).isNull());
    // Every label with an access key leads to its field.
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text().contains(QLatin1Char('&'))) {
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
      }
    dialog->close();
  }
  // The replace dialog's groups stand at 70, its buttons at 179, the controls still fitting.
  TextSearchDialog replace(&window, true, SearchState(), std::string());
  replace.show();
  QApplication::processEvents();
  const auto groups = replace.findChildren<QGroupBox*>();
  ASSERT_EQ(groups.size(), 2);
  for (QGroupBox* g : groups) EXPECT_EQ(g->geometry().top(), 70) << g->title().toStdString();
  ASSERT_NE(replace.findChild<QDialogButtonBox*>(), nullptr);
  EXPECT_EQ(replace.findChild<QDialogButtonBox*>()->geometry().top(), 179);
  EXPECT_GE(replace.height(), replace.minimumSizeHint().height());
  replace.close();
  // "Desktop speichern": the label leads to the name's combo box.
  QWidget* buddy = nullptr;
  QComboBox* names = nullptr;
  window.ExecModal = [&](QDialog& d) {
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->text() == QStringLiteral("Aktuellen &Desktop speichern unter:")) buddy = label->buddy();
    names = d.findChild<QComboBox*>();
    return static_cast<int>(QDialog::Rejected);
  };
  EXPECT_FALSE(window.AskDesktopName());
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(buddy, names);
}

// The check box and the state image share the "Zeile" column with the line number: the column
// is wide enough for all three, for numbers of one to three digits.
TEST_F(ToolsFixture, BreakpointLineNumbersFitTheirColumn) {
  std::string text = kProgram;
  for (int i = 0; i < 110; ++i) text += "\n         LD    A";
  window.SetText(text);
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  for (const int line : {8, 12, 123}) plc.AddBreakpoint(line);
  BreakPointDlg dialog(&window, edit, plc);
  dialog.show();
  QApplication::processEvents();
  QTreeWidget& rows = dialog.List();
  ASSERT_EQ(rows.topLevelItemCount(), 3);
  // The room a cell needs, measured by the view's own item painter with the view's icon size.
  QStyleOptionViewItem option;
  option.initFrom(rows.viewport());
  const int icon = rows.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &rows);
  option.decorationSize = rows.iconSize().isValid() ? rows.iconSize() : QSize(icon, icon);
  for (int r = 0; r < rows.topLevelItemCount(); ++r) {
    SCOPED_TRACE(rows.topLevelItem(r)->text(0).toStdString());
    const int needed = rows.itemDelegate()->sizeHint(option, rows.model()->index(r, 0)).width();
    EXPECT_GE(rows.columnWidth(0), needed);
  }
  EXPECT_GE(rows.columnWidth(0), 40);
  const int listed = rows.columnWidth(0) + rows.columnWidth(1) + rows.columnWidth(2);
  EXPECT_LE(listed, rows.viewport()->width()) << "\"Bedingung\" pushed out of the list";
}

TEST_F(ToolsFixture, BreakpointRowsShowValidityAndFollowTheKeys) {
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  plc.AddBreakpoint(7);  // the comment: no instruction
  plc.AddBreakpoint(10);
  plc.AddBreakpoint(12);
  BreakPointDlg dialog(&window, edit, plc);
  QTreeWidget& rows = dialog.List();
  ASSERT_EQ(rows.topLevelItemCount(), 3);
  const QIcon invalid = rows.topLevelItem(0)->icon(0), valid = rows.topLevelItem(1)->icon(0);
  ASSERT_FALSE(invalid.isNull());
  ASSERT_FALSE(valid.isNull());
  EXPECT_NE(invalid.pixmap(12).toImage(), valid.pixmap(12).toImage());
  EXPECT_EQ(rows.topLevelItem(2)->icon(0).pixmap(12).toImage(), valid.pixmap(12).toImage());
  dialog.show();
  rows.setFocus();
  rows.setCurrentItem(rows.topLevelItem(0));
  Key(&rows, Qt::Key_Down);
  EXPECT_EQ(edit.CaretLine(), 10);
  Key(&rows, Qt::Key_Down);
  EXPECT_EQ(edit.CaretLine(), 12);
}

TEST_F(ToolsFixture, CycleTimeFieldRefusesValuesOutOfItsRange) {
  ScriptedBoxes boxes;
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  PropertiesDlg dialog(&window, plc);
  ui::TRealEdit& field = *dialog.CycleTimeEdit;
  EXPECT_EQ(field.text(), QStringLiteral("1"));
  struct Case {
    const char* typed;
    bool taken;
  };
  const Case cases[] = {{"25", false}, {"abc", false}, {"0.005", false}, {"20", true}, {"0.25", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString before = field.text();
    const size_t shown = boxes.script.Boxes().size();
    field.setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(field.ValidateOnExit(), c.taken);
    QApplication::processEvents();
    EXPECT_EQ(boxes.script.Boxes().size(), shown + (c.taken ? 0 : 1));
    EXPECT_EQ(field.text(), c.taken ? QString::fromLatin1(c.typed) : before);
  }
  dialog.OkClicked();
  EXPECT_EQ(plc.Watchdog().CycleTime(), 250);
}

// OK with a cycle time the field refuses, on Enter in the field and on a click of OK: the field's
// box, the focus back in the field, the dialog open and nothing taken; a valid value goes on.
TEST_F(ToolsFixture, PropertiesRefuseATypedCycleTimeAtOk) {
  ScriptedBoxes boxes;
  window.Core().Compile();
  TRelvo_Class& plc = window.Core().RunPlc();
  struct Row {
    const char* typed;
    const char* box;
  };
  const Row rows[] = {{"25", "Zahlenwert zu groß"}, {"0.005", "Zahlenwert zu klein"}};
  for (const Row& r : rows)
    for (const bool enter : {true, false}) {
      SCOPED_TRACE(std::string(r.typed) + (enter ? " Enter" : " click"));
      PropertiesDlg dialog(&window, plc);
      dialog.EqualGivenTBox->setChecked(true);
      ui::TRealEdit& field = *dialog.CycleTimeEdit;
      ASSERT_TRUE(field.isEnabled());
      QAbstractButton* ok = nullptr;
      for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons())
        if (b->text() == QStringLiteral("OK")) ok = b;
      ASSERT_NE(ok, nullptr);
      const size_t shown = boxes.script.Boxes().size();
      velix::test::FocusField(dialog, field);
      field.setText(QString::fromLatin1(r.typed));
      if (enter) {
        velix::test::PressEnterIn(field);
      } else {
        velix::test::ClickAsMouse(*ok);
      }
      QApplication::processEvents();
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      ASSERT_GT(boxes.script.Boxes().size(), shown);
      EXPECT_EQ(boxes.script.Boxes().back().Text, r.box);
      EXPECT_EQ(QApplication::focusWidget(), &field);
      EXPECT_EQ(plc.Watchdog().CycleTime(), 1000);
      dialog.reject();
    }
  PropertiesDlg dialog(&window, plc);
  dialog.EqualGivenTBox->setChecked(true);
  velix::test::FocusField(dialog, *dialog.CycleTimeEdit);
  dialog.CycleTimeEdit->setText(QStringLiteral("0.5"));
  velix::test::PressEnterIn(*dialog.CycleTimeEdit);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(plc.Watchdog().CycleTime(), 500);
}

TEST_F(ToolsFixture, WrittenFilesTakeTheirExtensionAndFailuresAreReported) {
  ScriptedBoxes boxes;
  QStringList proposals;
  QString answer;
  window.AskWriteFileName = [&](const QString&, const QString& proposed, const QString&) {
    proposals << proposed;
    return answer;
  };
  // "Speichern &unter..." with a name typed without extension.
  answer = side.filePath(QStringLiteral("prog"));
  window.Action(C::SaveAs)->trigger();
  EXPECT_EQ(window.Core().CurrentFile(), side.filePath(QStringLiteral("prog.AWL")).toStdString());
  EXPECT_TRUE(QFileInfo::exists(side.filePath(QStringLiteral("prog.AWL"))));
  // The RTF export proposes the program's own folder and name.
  answer = side.filePath(QStringLiteral("export"));
  window.Action(C::RtfExport)->trigger();
  EXPECT_EQ(proposals.back(), side.filePath(QStringLiteral("prog.rtf")));
  EXPECT_TRUE(QFileInfo::exists(side.filePath(QStringLiteral("export.RTF"))));
  EXPECT_TRUE(boxes.script.Boxes().empty());
  // A target that cannot be written is reported, for the export as for printing.
  answer = side.filePath(QStringLiteral("none/export.rtf"));
  window.Action(C::RtfExport)->trigger();
  ASSERT_EQ(boxes.script.Boxes().size(), 1u);
  EXPECT_EQ(boxes.script.Boxes()[0].Caption, "Fehler");
  EXPECT_NE(boxes.script.Boxes()[0].Text.find("none/export.rtf"), std::string::npos);
  if (!QPrinterInfo::defaultPrinter().isNull()) return;  // the print dialog would wait for a user
  window.Core().SetFileName(side.filePath(QStringLiteral("none/prog.AWL")).toStdString());
  window.Action(C::Print)->trigger();
  ASSERT_EQ(boxes.script.Boxes().size(), 2u);
  EXPECT_EQ(boxes.script.Boxes()[1].Caption, "Fehler");
  EXPECT_NE(boxes.script.Boxes()[1].Text.find("none/prog.pdf"), std::string::npos);
}

// Plays the user at the next file dialog: types `name` and presses its accept button. A question
// the dialog asks then is noted and answered "No"; a dialog still open afterwards is cancelled.
void AnswerFileDialog(const QString& name, QStringList& questions) {
  auto* wait = new QTimer;
  wait->setInterval(0);
  QObject::connect(wait, &QTimer::timeout, [wait, name, &questions] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    wait->stop();
    wait->deleteLater();
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&answer, &questions] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      questions << box->text();
      if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
      else box->reject();
      answer.stop();
    });
    answer.start();
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    answer.stop();
    if (dialog->isVisible()) dialog->reject();
  });
  wait->start();
}

std::string FileText(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name typed without extension gets it before the dialog checks for an existing file, so
// the overwrite question covers the file that would be written.
TEST_F(ToolsFixture, SaveDialogsAskBeforeATypedNameOverwritesAFile) {
  ScriptedBoxes boxes;
  window.Core().SetFileName(side.filePath(QStringLiteral("prog.AWL")).toStdString());
  struct Case {
    C command;
    const char* existing;
  };
  const Case cases[] = {{C::SaveAs, "prog.AWL"}, {C::RtfExport, "prog.RTF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    const QString path = side.filePath(QString::fromLatin1(c.existing));
    std::ofstream(path.toStdString(), std::ios::binary) << "alt";
    QStringList questions;
    AnswerFileDialog(QStringLiteral("prog"), questions);
    window.Action(c.command)->trigger();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(FileText(path), "alt");
  }
  EXPECT_TRUE(boxes.script.Boxes().empty());
}

TEST_F(ToolsFixture, OpenDialogFindsAProgramTypedWithoutItsExtension) {
  const QString path = side.filePath(QStringLiteral("prog.AWL"));
  std::ofstream(path.toStdString(), std::ios::binary) << "[AWL]\r\nPROGRAM P\r\n         LD 1\r\n[<<<END-OF-AWL>>>]\r\n";
  QStringList questions;
  AnswerFileDialog(side.filePath(QStringLiteral("prog")), questions);
  window.Action(C::Open)->trigger();
  EXPECT_TRUE(questions.isEmpty()) << questions.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(window.Core().CurrentFile(), path.toStdString());
  EXPECT_EQ(window.Text(), "PROGRAM P\n         LD 1");
}

TEST_F(ToolsFixture, PrintingWithoutAPrinterWritesAPdfBesideTheProgram) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is set up: the print dialog would wait";
  ScriptedBoxes boxes;
  int asked = 0;
  window.AskWriteFileName = [&](const QString&, const QString&, const QString&) {
    ++asked;
    return QString();
  };
  window.Core().SetFileName(side.filePath(QStringLiteral("prog.AWL")).toStdString());
  window.Action(C::Print)->trigger();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(QFileInfo::exists(side.filePath(QStringLiteral("prog.pdf"))));
  ASSERT_EQ(boxes.script.Boxes().size(), 1u);
  EXPECT_NE(boxes.script.Boxes()[0].Text.find("prog.pdf"), std::string::npos);

  // A second print keeps the first file and takes the next free name.
  QFile first(side.filePath(QStringLiteral("prog.pdf")));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  const QByteArray before = first.readAll();
  first.close();
  window.Action(C::Print)->trigger();
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), before);
  EXPECT_TRUE(QFileInfo::exists(side.filePath(QStringLiteral("prog (2).pdf"))));
  ASSERT_EQ(boxes.script.Boxes().size(), 2u);
  EXPECT_NE(boxes.script.Boxes()[1].Text.find("prog (2).pdf"), std::string::npos);
}

// A replace changes the text like typing does: the compiled program no longer stands for it.
TEST_F(ToolsFixture, ReplacingTakesTheCompiledProgramAway) {
  window.Core().Compile();
  ASSERT_TRUE(window.Core().IsCompiled());
  edit.SetErrorLine(9);
  edit.ExecDialog = [](QDialog&) { return static_cast<int>(ConfirmReplaceDialog::kAll); };
  edit.Search().searchText = "MUL";
  edit.Search().replaceText = "ADD";
  edit.Search().fromCaret = false;
  ASSERT_TRUE(edit.DoSearchReplace(true, false));
  EXPECT_EQ(edit.text(9).trimmed(), QStringLiteral("ADD   B"));
  EXPECT_FALSE(window.Core().IsCompiled());
  EXPECT_EQ(edit.ErrorLine(), 0);
  window.Core().Compile();
  EXPECT_TRUE(window.Core().IsCompiled());
}

// Ignoring case also covers letters beyond A to Z: an umlaut in either form is found and
// replaced, with whole words and both directions as for plain letters, and the texts are taken
// as typed (brackets searched, a backslash written).
TEST_F(ToolsFixture, IgnoringCaseFindsUmlautsInEitherForm) {
  QStringList told;
  edit.Inform = [&](const QString& text) { told << text; };
  edit.ExecDialog = [](QDialog&) { return static_cast<int>(ConfirmReplaceDialog::kAll); };
  const struct {
    const char* Text;
    const char* Search;
    const char* Replace;
    bool CaseSensitive, WholeWords, Backwards;
    const char* After;
  } cases[] = {
      {"(* Zähler ZÄHLER zähler *)", "zähler", "Z", false, false, false, "(* Z Z Z *)"},
      {"(* Zähler ZÄHLER zähler *)", "zähler", "Z", false, false, true, "(* Z Z Z *)"},
      {"(* Zähler ZÄHLER zähler *)", "zähler", "Z", true, false, false, "(* Zähler ZÄHLER Z *)"},
      {"(* ÄNDERUNG: änderungen Änderung *)", "änderung", "x", false, true, false, "(* x: änderungen x *)"},
      {"(* Öl (ÖL) *)", "öl)", "a\\b", false, false, false, "(* Öl (a\\b *)"},
  };
  for (const auto& c : cases) {
    window.SetText(c.Text);
    SearchState& st = edit.Search();
    st = SearchState();
    st.searchText = c.Search;
    st.replaceText = c.Replace;
    st.caseSensitive = c.CaseSensitive;
    st.wholeWords = c.WholeWords;
    st.backwards = c.Backwards;
    st.fromCaret = false;
    told.clear();
    EXPECT_TRUE(edit.DoSearchReplace(true, c.Backwards)) << c.Text;
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.After)) << c.Text << " " << c.Backwards;
    EXPECT_TRUE(told.isEmpty()) << c.Text;
  }
  // A plain search stops on the upper-case form.
  window.SetText("LD A (* ÄNDERUNG *)");
  edit.Search() = SearchState();
  edit.Search().searchText = "änderung";
  edit.Search().fromCaret = false;
  ASSERT_TRUE(edit.DoSearchReplace(false, false));
  const long from = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
  const long to = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
  EXPECT_EQ(QString::fromUtf8(edit.text().toUtf8().mid(from, to - from)), QStringLiteral("ÄNDERUNG"));
  edit.Search() = SearchState();
}

// The occurrence a search found is the control's selection afterwards: the edit commands see
// it, the next search proposes it; a search that finds nothing leaves no selection behind.
TEST_F(ToolsFixture, AFoundOccurrenceIsTheSelectionForTheCommandsAndTheNextSearch) {
  QStringList told, proposed;
  edit.Inform = [&](const QString& text) { told << text; };
  edit.ExecDialog = [&](QDialog& d) {
    if (auto* s = qobject_cast<TextSearchDialog*>(&d)) proposed << s->cbSearchText->currentText();
    return static_cast<int>(QDialog::Rejected);
  };
  SearchState& st = edit.Search();
  st = SearchState();
  st.searchText = "LD    A";
  st.fromCaret = false;
  ASSERT_TRUE(edit.DoSearchReplace(false, false));
  EXPECT_TRUE(edit.hasSelectedText());
  EXPECT_EQ(edit.selectedText(), QStringLiteral("LD    A"));
  EXPECT_TRUE(window.Action(C::Copy)->isEnabled());
  window.Action(C::Find)->trigger();
  ASSERT_EQ(proposed.size(), 1);
  EXPECT_EQ(proposed.back(), QStringLiteral("LD    A"));  // not only the word "A" at the caret
  // Nothing further: the selection collapses onto its end.
  st.fromCaret = true;
  EXPECT_FALSE(edit.DoSearchReplace(false, false));
  EXPECT_EQ(told.size(), 1);
  EXPECT_FALSE(edit.hasSelectedText());
  EXPECT_FALSE(window.Action(C::Copy)->isEnabled());
  // Backwards from there, the occurrence ending at the caret comes first.
  st.backwards = true;
  ASSERT_TRUE(edit.DoSearchReplace(false, true));
  int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
  edit.getSelection(&l1, &i1, &l2, &i2);
  EXPECT_EQ(std::vector<int>({l1, i1, l2, i2}), std::vector<int>({7, 9, 7, 16}));
  st = SearchState();
}

// The options file's font name and height become the edit control's font: a negative height is
// a point size, a positive one a pixel height, 0 keeps the size; no stored height is out of range.
TEST(EditorOptions, StoredFontNameAndHeightBecomeTheEditorsFont) {
  AppFirst app;
  const struct {
    const char* height;
    int points, pixels;  // -1: not set that way
  } cases[] = {{"-16", 12, -1}, {"20", -1, 20}, {"0", 10, -1}, {"-2147483648", 1610612736, -1}};
  for (const auto& c : cases) {
    QTemporaryDir side;
    std::ofstream(side.filePath(QStringLiteral(".RELVO.CFG")).toStdString(), std::ios::binary)
        << "DejaVu Sans Mono\r\n" << c.height << "\r\n0\r\n";
    AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
    for (int style : {0, 2}) {  // the text and the keywords (bold) alike
      const QFont font = window.Edit().lexer()->font(style);
      EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono")) << c.height;
      EXPECT_EQ(font.pointSize(), c.points) << c.height;
      EXPECT_EQ(font.pixelSize(), c.pixels) << c.height;
    }
  }
}

// "&Editor..." starts on the edit control's font and offers fixed-pitch families only; the RTF
// export writes the edit control's font, before and after a font was chosen there.
TEST(EditorOptions, FontDialogAndRtfExportTakeTheEditorsFont) {
  AppFirst app;
  const struct {
    const char* height;  // stored with "Liberation Mono"
    int dialogPoints;    // the size the dialog starts on
    const char* rtfSize;
  } cases[] = {{"-15", 11, "\\fs22 "}, {"20", 15, "\\fs30 "}};
  const auto read = [](const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    QTemporaryDir side;
    std::ofstream(side.filePath(QStringLiteral(".RELVO.CFG")).toStdString(), std::ios::binary)
        << "Liberation Mono\r\n" << c.height << "\r\n0\r\n";
    AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
    window.SetText(kProgram);
    const QString before = side.filePath(QStringLiteral("before.rtf"));
    ASSERT_TRUE(window.ExportRtf(before));
    std::string rtf = read(before);
    EXPECT_NE(rtf.find("\\fnil Liberation Mono;"), std::string::npos) << rtf.substr(0, 200);
    EXPECT_NE(rtf.find(c.rtfSize), std::string::npos) << rtf.substr(0, 200);
    QFont started;
    QStringList offered;
    window.ExecModal = [&](QDialog& d) {
      auto* picker = qobject_cast<QFontDialog*>(&d);
      if (picker == nullptr) return static_cast<int>(QDialog::Rejected);
      started = picker->currentFont();
      // The family list is the one list of the dialog that holds only family names.
      const QStringList families = QFontDatabase::families();
      for (QListView* list : picker->findChildren<QListView*>()) {
        QStringList rows;
        for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
        if (!rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [&](const QString& f) { return families.contains(f); }))
          offered = rows;
      }
      picker->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
      picker->accept();
      return picker->result();
    };
    window.Action(C::EditorOptions)->trigger();
    EXPECT_EQ(started.family().toStdString(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(started).pointSize(), c.dialogPoints);
    EXPECT_TRUE(offered.contains(QStringLiteral("DejaVu Sans Mono"))) << offered.join(u',').toStdString();
    for (const QString& family : offered) EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    EXPECT_EQ(window.Edit().EditorFont().family().toStdString(), "DejaVu Sans Mono");
    const QString after = side.filePath(QStringLiteral("after.rtf"));
    ASSERT_TRUE(window.ExportRtf(after));
    rtf = read(after);
    EXPECT_NE(rtf.find("\\fnil DejaVu Sans Mono;"), std::string::npos) << rtf.substr(0, 200);
    EXPECT_NE(rtf.find("\\fs24 "), std::string::npos) << rtf.substr(0, 200);
  }
}

// A stored memory section whose bounds are damaged still switches the window to its mode; the
// window keeps its place.
TEST_F(ToolsFixture, DamagedMemoryBoundsStillSwitchTheMode) {
  MemEditor& memory = window.MemoryWindow();
  ASSERT_EQ(memory.DisplayMode(), 0);
  const QRect before = memory.geometry();
  TExtStringStream text;
  text.SetDataString("[MEMM-DLG]\r\n1\r\n10\r\nx\r\n");
  window.Core().LoadLayout(text);
  EXPECT_EQ(memory.DisplayMode(), 1);
  EXPECT_EQ(memory.geometry(), before);
}

// The memory grid and its headings are set in "Courier New" 10; where that family is missing a
// fixed-pitch one stands in, as the cells need.
TEST_F(ToolsFixture, MemoryGridUsesCourierNewTen) {
  MemEditor& memory = window.MemoryWindow();
  auto* grid = memory.findChild<BinaryGridWidget*>();
  auto* headings = memory.findChild<QLabel*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(headings, nullptr);
  for (const QFont& f : {grid->font(), headings->font()}) {
    EXPECT_EQ(f.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(f.pointSize(), 10);
    EXPECT_EQ(f.styleHint(), QFont::TypeWriter);
  }
}

// A side file that cannot be written (here a folder stands in its place) is reported.
TEST_F(ToolsFixture, SideFilesThatCannotBeWrittenAreReported) {
  ScriptedBoxes boxes;
  ASSERT_TRUE(QDir(side.path()).mkdir(QStringLiteral(".RELVO.DSK")));
  ASSERT_TRUE(QDir(side.path()).mkdir(QStringLiteral(".RELVO.CFG")));
  window.AskDesktopName = [] { return std::optional<QString>(QStringLiteral("Debug")); };
  window.Action(C::SaveDesktop)->trigger();
  window.ExecModal = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
  window.Action(C::SearchFolders)->trigger();  // stored also when the dialog is cancelled
  ASSERT_EQ(boxes.script.Boxes().size(), 2u);
  EXPECT_NE(boxes.script.Boxes()[0].Text.find(".RELVO.DSK"), std::string::npos);
  EXPECT_NE(boxes.script.Boxes()[1].Text.find(".RELVO.CFG"), std::string::npos);
  EXPECT_EQ(boxes.script.Boxes()[1].Caption, "Fehler");
}

TEST_F(ToolsFixture, HistoryMenusShowOnlyEntriesPassingTheFilter) {
  for (const char* name : {"a.AWL", "b.AWL"}) {
    const std::string path = side.filePath(QString::fromLatin1(name)).toStdString();
    std::ofstream(path, std::ios::binary) << "[AWL]\r\nPROGRAM P\r\n         LD 1\r\n[<<<END-OF-AWL>>>]\r\n";
    window.Core().History().Add(path);
  }
  const auto entries = [&] {
    int n = 0;
    for (QAction* a : window.FileMenu().actions()) n += a->text().endsWith(QStringLiteral(".AWL"));
    return n;
  };
  EXPECT_EQ(entries(), 2);
  // The entries stand between two plain separator lines: a separator with a caption would show
  // it as a heading.
  int separators = 0;
  for (QAction* a : window.FileMenu().actions())
    if (a->isSeparator()) {
      ++separators;
      EXPECT_EQ(a->text().toStdString(), "") << "separator " << separators;
    }
  EXPECT_GE(separators, 2);
  window.Core().History().SetFilter("a.AWL");
  EXPECT_EQ(entries(), 1);
  ASSERT_EQ(window.HistoryPopup().actions().size(), 1);
  EXPECT_TRUE(window.HistoryPopup().actions()[0]->text().endsWith(QStringLiteral("a.AWL")));
  window.Core().History().SetFilter("");
  EXPECT_EQ(entries(), 2);
  EXPECT_EQ(window.HistoryPopup().actions().size(), 2);
}

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ToolsFixture, PrintedPdfAndRtfExportReadBackByOutsideTools) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
    GTEST_SKIP() << "pdftotext and unrtf come with scripts/install-deps.sh";
  std::string text = kProgram;
  for (int i = 0; i < 80; ++i) text += "\n         LD    A      (* Zeile " + std::to_string(i) + " *)";
  window.SetText(text);
  const QString pdf = side.filePath(QStringLiteral("out.pdf"));
  ASSERT_TRUE(edit.PrintSource(pdf, QStringLiteral("Ampel.AWL")));
  const QString printed = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(printed.contains(QStringLiteral("Relvo für Kontrix"))) << printed.left(600).toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("Ampel.AWL")));
  EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("MUL\\s+B")))) << printed.left(900).toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("1/2")));
  EXPECT_TRUE(printed.contains(QStringLiteral("2/2")));
  const QString rtf = side.filePath(QStringLiteral("out.rtf"));
  ASSERT_TRUE(window.ExportRtf(rtf));
  const QString html = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), rtf});
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("#008000[^<]*>[^<]*\\(\\* Klammern \\*\\)"))))
      << html.toStdString().substr(0, 1500);
  EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("#0000ff[^<]*>16<"), QRegularExpression::CaseInsensitiveOption)));
}

TEST_F(ToolsFixture, ScreenshotWithToolWindowsSnapped) {
  window.Core().Compile();
  TSPSNamedVars& symbols = window.Core().RunPlc().AllSymbols();
  window.Core().Watches().AddEntry("A", symbols);
  window.Core().Watches().AddEntry("F", symbols);
  emit edit.gutterClicked(9, true);
  for (C c : {C::ViewMemory, C::ViewBracketStack, C::ViewWatch}) window.Action(c)->trigger();
  WaitForFocus(edit);  // under a window manager the frames are known once the windows are up
  const QRect e = window.frameGeometry();
  window.MemoryWindow().SnapMove(QRect(e.right() + 4, e.top(), 347, 280), QPoint(e.right() + 30, e.top() + 10));
  window.StackWindow().SnapMove(QRect(e.right() + 4, e.top() + 283, 347, 200), QPoint(e.right() + 30, e.top() + 290));
  window.WatchWindow().SnapMove(QRect(e.left(), e.bottom() + 4, 400, 160), QPoint(e.left() + 30, e.bottom() + 10));
  EXPECT_NE(window.WatchWindow().DockState() & 0x008, 0);
  TRelvo_Class& plc = window.Core().RunPlc();
  plc.InitSimulation(0.01);
  window.Core().BeginRun();
  plc.StartCycle();
  window.Core().ContinueCycle(0, 0.01);
  window.Core().SingleInstructionClick();
  window.Core().ContinueCycle(0, 0.01);
  EXPECT_EQ(window.StackWindow().List().topLevelItemCount(), 2);
  edit.SetErrorLine(13);
  ScreenShot("plc_editor_tools_x");
  const QImage img = ui::test::Shot(window, "plc_editor_tools");
  for (DockForm* f : std::initializer_list<DockForm*>{&window.MemoryWindow(), &window.StackWindow(), &window.WatchWindow()})
    ui::test::Shot(*f, f == &window.MemoryWindow() ? "plc_editor_memory" : f == &window.StackWindow() ? "plc_editor_stack" : "plc_editor_watch");
  EXPECT_FALSE(img.isNull());
}

// Under a window manager the replace question's frame, title bar and borders included, stays
// clear of the occurrence it asks about: above it in the control's lower third, below it higher up,
// and within the control's right edge.
TEST(ReplaceQuestion, FrameStaysClearOfTheOccurrenceUnderAWindowManager) {
  velix::test::TestApp();
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs a real display";
  QProcess manager;
  ASSERT_TRUE(velix::test::StartWindowManager(manager)) << "the window manager did not start";
  QTemporaryDir side;
  {
    AwlEditorWindow window{"/opt/velix/RELVO.so", side.path().toStdString()};
    AwlEdit& edit = window.Edit();
    window.setGeometry(100, 100, 739, 561);
    window.show();
    ASSERT_TRUE(velix::test::WaitUntil([&] { return window.frameGeometry().height() > window.geometry().height(); }))
        << "the window manager gave the editor no frame";
    const int shown = static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    ASSERT_GT(shown, 9);
    // One occurrence near the top, one on the last whole line shown (the lower third).
    std::string text;
    for (int line = 1; line <= shown + 20; ++line)
      text += line == 3 || line == shown ? "         LD    Zaehler\n" : "         LD    A\n";
    window.SetText(text);
    edit.setFirstVisibleLine(0);
    QApplication::processEvents();
    struct Asked {
      int line;
      QRect occurrence, control, frame;
    };
    std::vector<Asked> asked;
    edit.ExecDialog = [&](QDialog& d) {
      Asked a;
      a.line = edit.CaretLine();
      const long pos = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
      const QPoint at = edit.viewport()->mapToGlobal(
          QPoint(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
                 static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos))));
      a.occurrence = QRect(at, QSize(10, static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL))));
      a.control = QRect(edit.viewport()->mapToGlobal(QPoint(0, 0)), edit.viewport()->size());
      d.show();
      velix::test::WaitUntil([&] { return d.frameGeometry().height() > d.geometry().height(); });
      a.frame = d.frameGeometry();
      d.hide();
      asked.push_back(a);
      return static_cast<int>(ConfirmReplaceDialog::kNo);
    };
    edit.Search().searchText = "Zaehler";
    edit.Search().replaceText = "Zaehl2";
    edit.Search().fromCaret = false;
    edit.DoSearchReplace(true, false);
    ASSERT_EQ(asked.size(), 2u);
    for (const Asked& a : asked) {
      SCOPED_TRACE("line " + std::to_string(a.line));
      ASSERT_GT(a.frame.height(), 0);
      const bool lowerThird = a.line == shown;
      if (lowerThird) EXPECT_LT(a.frame.bottom(), a.occurrence.top()) << "the box covers the occurrence";
      else EXPECT_GT(a.frame.top(), a.occurrence.bottom()) << "the box covers the occurrence";
      EXPECT_LE(a.frame.right(), a.control.right());
    }
  }
  velix::test::StopWindowManager(manager);
}

TEST(ReplaceQuestionOnX11, FrameStaysClearOfTheOccurrenceUnderAWindowManager) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("ReplaceQuestion.FrameStaysClearOfTheOccurrenceUnderAWindowManager");
}

}  // namespace
}  // namespace velix::plc::editor
