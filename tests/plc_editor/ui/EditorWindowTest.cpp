// The editor window offscreen: keys and clicks sent to the real edit control, protected lines,
// the read-only run, breakpoint marks that follow the text, and the message that puts the caret
// on the reported column.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QListWidget>

#include <functional>
#include <set>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/MemEditor.h"
#include "plc/editor/ui/WatchDlg.h"
#include "plc/engine/RelvoClass.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/plc_editor/ui/UiEvents.h"
#include "tests/sources_dynamic/ui/Screenshot.h"

namespace velix::plc::editor {
namespace {

using test::Click;
using test::Key;
using test::Type;

const char kProgram[] =
    "PROGRAM P\n"
    "VAR_OUTPUT\n"
    "    Y, Z : INT;\n"
    "END_VAR\n"
    "(* Zähler *)\n"
    "Start:   LD    16#0F\n"
    "         ADD   2\n"
    "         ST    Y\n"
    "         LD    Y\n"
    "         ST    Z";

// While it lives, every box of the program is answered by a script that keeps its text.
struct ScriptedBoxes {
  ScriptedBoxes() { ui::SetAppUiServices(&script); }
  ~ScriptedBoxes() { ui::SetAppUiServices(nullptr); }
  velix::TScriptedUiServices script;
};

struct AppFirst {
  AppFirst() { velix::test::TestApp(); }
};

struct WindowFixture : ::testing::Test, AppFirst {
  void SetUp() override {
    window.SetText(kProgram);
    window.show();
    QApplication::processEvents();
  }
  AwlEditorWindow window{"/opt/velix/RELVO.so", ::testing::TempDir()};
  AwlEdit& edit = window.Edit();
  QPoint LinePoint(int line) {  // a point inside the text of a line (from 1)
    const int y = static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L,
                                                      edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1)));
    return {40, y + 4};
  }
  // Starts a run's first cycle, which stops at the first breakpoint it meets.
  TRelvo_Class& RunFirstCycle() {
    TRelvo_Class& plc = window.Core().RunPlc();
    plc.InitSimulation(0.01);
    window.Core().BeginRun();
    plc.StartCycle();
    window.Core().ContinueCycle(0, 0.01);
    return plc;
  }
};

TEST_F(WindowFixture, ProtectedLinesKeepTheCaretOutAndRefuseChanges) {
  window.SetProtectedLineCount(3);
  Click(edit.viewport(), LinePoint(2));
  EXPECT_EQ(edit.CaretLine(), 4);
  EXPECT_FALSE(edit.isReadOnly());
  Key(&edit, Qt::Key_Backspace);
  EXPECT_EQ(window.Text(), kProgram);
  edit.setCursorPosition(1, 3);  // into line 2 by program: typing there changes nothing
  Type(&edit, "x");
  Key(&edit, Qt::Key_Delete);
  EXPECT_EQ(window.Text(), kProgram);
  QApplication::processEvents();  // the caret then leaves the protected lines
  EXPECT_EQ(edit.CaretLine(), 4);
  Type(&edit, "x");
  EXPECT_EQ(edit.text(1), "VAR_OUTPUT\n");
  EXPECT_EQ(edit.text(3), "xEND_VAR\n");
}

// Let the control's late notices (caret and selection moves come with the next paint) arrive.
void Settle(AwlEdit& edit) {
  edit.viewport()->repaint();
  QApplication::processEvents();
}

TEST_F(WindowFixture, ProtectedLinesHoldForSelectionsRunsAndATextOfOnlyThem) {
  // A selection reaching up into them begins at the first free line instead: typing over it
  // leaves them as they are.
  window.SetProtectedLineCount(3);
  edit.setSelection(1, 3, 4, 3);  // from line 2, column 4 to line 5, column 4
  Settle(edit);
  Type(&edit, "x");
  EXPECT_EQ(edit.text(1), "VAR_OUTPUT\n");
  EXPECT_EQ(edit.text(2), "    Y, Z : INT;\n");
  EXPECT_EQ(edit.text(3), QStringLiteral("ENDxZähler *)\n"));
  // During a run the caret is kept out of them as well; the text stays read-only.
  window.SetText(kProgram);
  window.Core().BeginRun();
  edit.setCursorPosition(1, 0);
  Settle(edit);
  EXPECT_EQ(edit.CaretLine(), 4);
  EXPECT_TRUE(edit.isReadOnly());
  window.Core().EndRun();
  // A text of nothing but protected lines gets a line for the caret; that is no change of the
  // user's, so nothing asks to save it.
  window.SetProtectedLineCount(0);
  window.SetText("VAR_INPUT\nA:BOOL;\nEND_VAR");
  Settle(edit);
  window.SetModified(false);
  edit.setCursorPosition(0, 0);
  window.SetProtectedLineCount(3);
  Settle(edit);
  EXPECT_EQ(edit.CaretLine(), 4);
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_FALSE(window.IsModified());
}

TEST_F(WindowFixture, AMessageShownWhileTheWindowIsHiddenLeavesTheCaret) {
  window.hide();
  window.SetText(std::string(kProgram) + "\n         ST    Nix");
  edit.setCursorPosition(2, 3);
  window.Core().TextChanged();
  window.Core().Compile();
  EXPECT_EQ(edit.ErrorLine(), 11);
  int line = 0, index = 0;
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(index, 3);
}

// A compile error while the message panel is hidden brings the panel back and centres the error
// line in the control as the panel leaves it, not in the height it had before.
TEST_F(WindowFixture, AnErrorThatBringsBackTheMessagePanelIsCentredInTheShrunkControl) {
  std::string text = kProgram;
  for (int i = 0; i < 80; ++i) text += "\n         LD    Y";
  text += "\n         ST    Nix";  // line 91, with lines enough below it to centre it
  for (int i = 0; i < 80; ++i) text += "\n         LD    Y";
  window.SetText(text);
  window.Core().TextChanged();
  for (const bool panelHidden : {false, true}) {
    if (panelHidden) window.Action(EditorCommand::ViewMessages)->trigger();
    edit.setCursorPosition(0, 0);
    edit.setFirstVisibleLine(0);
    Settle(edit);
    ASSERT_EQ(window.IsMessagePanelShown(), !panelHidden);
    window.Core().Compile();
    Settle(edit);
    ASSERT_TRUE(window.IsMessagePanelShown());
    ASSERT_TRUE(window.MessageList().isVisible());
    const int visible = static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    const int top = edit.firstVisibleLine();
    EXPECT_EQ(top, 90 - visible / 2) << "panel hidden before: " << panelHidden;
    EXPECT_EQ(edit.CaretLine(), 91);
    EXPECT_LT(edit.CaretLine() - 1, top + visible) << "the error line lies below the control";
    EXPECT_EQ(edit.ErrorLine(), 91) << "the layout after the scroll took the error mark away";
  }
}

TEST_F(WindowFixture, ScrollingOrTogglingTheInsertModeTakesTheErrorMarkAway) {
  std::string text = kProgram;
  for (int i = 0; i < 80; ++i) text += "\n         LD    Y";
  text += "\n         ST    Nix";
  const std::function<void()> changes[] = {[&] { edit.setFirstVisibleLine(0); }, [&] { Key(&edit, Qt::Key_Insert); }};
  for (const auto& change : changes) {
    window.SetText(text);
    window.Core().TextChanged();
    window.Core().Compile();
    Settle(edit);
    ASSERT_EQ(edit.ErrorLine(), 91) << "showing the message scrolls to it and keeps the mark";
    change();
    Settle(edit);
    EXPECT_EQ(edit.ErrorLine(), 0);
  }
  Key(&edit, Qt::Key_Insert);
}

// The edit control takes the focus by a click only: Tab goes round the window's other controls
// without stopping in it, and a Tab typed in the text stays there as text.
TEST_F(WindowFixture, TabGoesRoundTheEditControlAndATabTypedInItIsText) {
  window.activateWindow();
  window.MessageList().setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(window.MessageList().hasFocus());
  std::set<QWidget*> visited;
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
    for (int k = 0; k < 20; ++k) {
      Key(QApplication::focusWidget(), key);
      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(f, nullptr);
      visited.insert(f);
      EXPECT_FALSE(f == &edit || edit.isAncestorOf(f)) << k << " " << f->metaObject()->className();
    }
  EXPECT_GT(visited.size(), 1u);  // the focus did go round
  Click(edit.viewport(), LinePoint(6));
  ASSERT_TRUE(edit.hasFocus());
  const QString before = edit.text(5);
  Key(&edit, Qt::Key_Tab);
  EXPECT_TRUE(edit.hasFocus());
  EXPECT_NE(edit.text(5), before);
  auto withoutBlanks = [](QString t) { return t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')); };
  EXPECT_EQ(withoutBlanks(edit.text(5)), withoutBlanks(before));  // only white space was added
}

TEST_F(WindowFixture, HoverHintsNeedTheFocusAndEndWithThePause) {
  window.Core().Compile();
  emit edit.gutterClicked(8, true);
  RunFirstCycle();
  ASSERT_EQ(window.Core().Mode(), kModePaused);
  const long pos = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 8UL) + 15;
  const QPoint y(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 2,
                 static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4);
  window.activateWindow();
  edit.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(edit.hasFocus());
  EXPECT_EQ(window.HintAt(y), "Y : 0");
  window.MessageList().setFocus();
  QApplication::processEvents();
  EXPECT_EQ(window.HintAt(y), "");
  edit.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(window.HintAt(y), "Y : 0");
  window.SetHintsEnabled(false);  // the pause ends
  EXPECT_EQ(window.HintAt(y), "");
  window.Core().EndRun();
}

// While paused, the hint timer looks at the word under the mouse at every tick: the hint follows
// the mouse from word to word, shows a changed value at the next tick, and goes where there is
// nothing to show (a keyword, outside the text area, without the focus, after the pause).
TEST_F(WindowFixture, HintTimerShowsTheValueUnderTheMouseAtEveryTick) {
  EXPECT_FALSE(edit.HintTimerActive());
  window.Core().Compile();
  emit edit.gutterClicked(8, true);
  RunFirstCycle();
  ASSERT_EQ(window.Core().Mode(), kModePaused);
  EXPECT_TRUE(edit.HintTimerActive());
  EXPECT_EQ(edit.HintTimerInterval(), 1000);
  const auto at = [&](int line, int column) {
    const long pos = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)) + column - 1;
    return QPoint(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 2,
                  static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4);
  };
  QPoint mouse;  // in the viewport
  edit.MousePosition = [&] { return edit.viewport()->mapToGlobal(mouse); };
  window.activateWindow();
  edit.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(edit.hasFocus());
  const QLabel& hint = edit.HintWindow();
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* text;  // nullptr: no hint
  };
  const Step steps[] = {
      {"on Y", [&] { mouse = at(9, 16); }, "Y : 0"},
      {"on to Z", [&] { mouse = at(10, 16); }, "Z : 0"},
      {"a keyword", [&] { mouse = at(10, 11); }, nullptr},
      {"Y changed meanwhile",
       [&] {
         mouse = at(9, 16);
         window.Core().SingleInstructionClick();
         window.Core().ContinueCycle(0, 0.01);
       },
       "Y : 17"},
      {"left of the text area", [&] { mouse = QPoint(-5, at(9, 16).y()); }, nullptr},
      {"back on Y", [&] { mouse = at(9, 16); }, "Y : 17"},
      {"focus elsewhere", [&] { window.MessageList().setFocus(); QApplication::processEvents(); }, nullptr},
      {"focus back", [&] { edit.setFocus(); QApplication::processEvents(); }, "Y : 17"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    edit.HintTick();
    ASSERT_EQ(hint.isVisible(), step.text != nullptr);
    if (!step.text) continue;
    EXPECT_EQ(hint.text(), QString::fromUtf8(step.text));
    EXPECT_EQ(hint.pos(), edit.viewport()->mapToGlobal(mouse));
    EXPECT_LE(hint.width(), edit.width());
  }
  window.SetHintsEnabled(false);  // the pause ends
  EXPECT_FALSE(hint.isVisible());
  EXPECT_FALSE(edit.HintTimerActive());
  window.Core().EndRun();
}

// The hint box is as large as its text needs with its frame: a short text stands whole on one
// line, a text wider than the control wraps at the control's width, and no line is cut off.
TEST_F(WindowFixture, HintBoxHoldsItsWholeText) {
  window.activateWindow();
  edit.setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(edit.hasFocus());
  const long y = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 8UL) + 15;  // the Y of "LD    Y"
  const QPoint mouse(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, y)) + 2,
                     static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, y)) + 4);
  edit.MousePosition = [&] { return edit.viewport()->mapToGlobal(mouse); };
  std::string shown;
  edit.HintHandler = [&](const std::string&) { return std::optional<std::string>(shown); };
  const QLabel& hint = edit.HintWindow();
  std::string wide;
  while (QFontMetrics(hint.font()).horizontalAdvance(QString::fromStdString(wide)) < 2 * edit.width()) wide += "Verzug.IN ";
  struct Case {
    std::string text;
    bool oneLine;
  };
  const Case cases[] = {{"Verzug.IN : true", true}, {"n : 2", true}, {"Zähler_Überlauf : 16#7FFF", true}, {wide + ": 1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    shown = c.text;
    edit.HintTick();
    ASSERT_TRUE(hint.isVisible());
    ASSERT_EQ(hint.text().toStdString(), c.text);
    EXPECT_LE(hint.width(), edit.width());
    EXPECT_GE(hint.height(), hint.heightForWidth(hint.width())) << "lines cut off at the bottom";
    if (c.oneLine) {
      EXPECT_EQ(hint.heightForWidth(hint.width()), hint.heightForWidth(QWIDGETSIZE_MAX)) << "the text wraps";
      EXPECT_GE(hint.width(), hint.sizeHint().width());
    } else {
      EXPECT_GT(hint.heightForWidth(hint.width()), hint.heightForWidth(QWIDGETSIZE_MAX)) << "a long text wraps";
    }
  }
  edit.SetHintsActive(false);
  EXPECT_FALSE(hint.isVisible());
}

TEST_F(WindowFixture, ViewAndStartMenusRunWithoutSeparatorsAndTheOpenButtonNamesItsDialog) {
  for (const char* title : {"&Ansicht", "&Start"}) {
    SCOPED_TRACE(title);
    QMenu* menu = nullptr;
    for (QAction* a : window.menuBar()->actions())
      if (a->text() == QString::fromUtf8(title)) menu = a->menu();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) EXPECT_FALSE(a->isSeparator());
  }
  QToolButton* open = nullptr;
  for (QToolButton* b : window.findChildren<QToolButton*>())
    if (b->defaultAction() == window.Action(EditorCommand::Open)) open = b;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->toolTip(), QStringLiteral("Öffnen..."));
}

TEST_F(WindowFixture, TheWholeTextIsReadOnlyDuringARun) {
  window.Core().Compile();
  ASSERT_TRUE(window.Core().IsCompiled());
  window.Core().RunPlc().InitSimulation(0.01);
  window.Core().BeginRun();
  edit.setCursorPosition(6, 0);
  Type(&edit, "abc");
  Key(&edit, Qt::Key_Delete);
  EXPECT_EQ(window.Text(), kProgram);
  EXPECT_EQ(window.StatusText(2), "Nur Lesen");
  EXPECT_FALSE(window.Action(EditorCommand::Compile)->isEnabled());
  window.Core().EndRun();
  Type(&edit, "a");
  EXPECT_NE(window.Text(), kProgram);
  EXPECT_TRUE(window.Action(EditorCommand::Compile)->isEnabled());
}

TEST_F(WindowFixture, GutterMarksFollowInsertedLines) {
  window.Core().Compile();
  emit edit.gutterClicked(7, true);
  EXPECT_EQ(edit.GutterImage(7), 0);
  edit.setCursorPosition(4, 0);
  Key(&edit, Qt::Key_Return, "\r");
  EXPECT_EQ(edit.GutterImage(8), 0);
  EXPECT_EQ(edit.GutterImage(7), -1);
  EXPECT_TRUE(window.Core().RunPlc().Breakpoints().HasBreakpointAt(8));
  window.Core().Compile();
  EXPECT_EQ(edit.GutterImage(8), 0);  // ADD 2 holds an instruction
  EXPECT_EQ(window.Core().RunPlc().Breakpoints().Count(), 1);
  emit edit.gutterClicked(8, false);
  EXPECT_EQ(edit.GutterImage(8), 1);
}

// A right click in the text or on a gutter mark opens no menu; the one on the mark switches the
// breakpoint's condition and nothing else.
TEST_F(WindowFixture, RightClicksInTheEditControlOpenNoMenu) {
  window.Core().Compile();
  emit edit.gutterClicked(7, true);
  ASSERT_EQ(edit.GutterImage(7), 0);
  const QPoint inText = LinePoint(7), onMark(5, LinePoint(7).y());
  for (const QPoint at : {inText, onMark}) {
    const QPoint global = edit.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &release);
    // What the window system sends after a right click.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(edit.viewport(), &menu);
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, nullptr) << "at " << at.x() << "," << at.y();
    if (popup != nullptr) popup->close();
  }
  EXPECT_EQ(edit.GutterImage(7), 1) << "the right click on the mark switches the condition on";
  EXPECT_TRUE(window.Core().RunPlc().Breakpoints().HasBreakpointAt(7));
}

TEST_F(WindowFixture, AMessageBehindAnUmlautPutsTheCaretOnTheReportedColumn) {
  std::string text = kProgram;
  text += "\n(*ü*)    ST    Nix";
  window.SetText(text);
  window.Core().TextChanged();
  window.Core().Compile();
  ASSERT_EQ(window.MessageList().count(), 1);
  EXPECT_TRUE(window.MessageList().item(0)->isSelected());
  EXPECT_EQ(edit.ErrorLine(), 11);
  int line = 0, index = 0;
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 10);
  const QString shown = edit.text(10);
  const int byteIndex = static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) -
                                         edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 10L));
  EXPECT_EQ(QString::fromUtf8(shown.toUtf8().left(byteIndex)), QStringLiteral("(*ü*)    ST    "));
  EXPECT_FALSE(ui::test::Shot(window, "plc_editor_message").isNull());
}

TEST_F(WindowFixture, PausedRunShowsCurrentLineForTheScreenshot) {
  window.Core().Compile();
  emit edit.gutterClicked(8, true);
  emit edit.gutterClicked(3, true);
  RunFirstCycle();
  EXPECT_EQ(window.Core().Mode(), kModePaused);
  EXPECT_EQ(edit.CurrentLine(), 8);
  // Paused: the value of a declared symbol under the mouse, nothing on a keyword.
  const auto at = [&](int line, int column) {
    const long pos = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)) + column - 1;
    return QPoint(static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 2,
                  static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 4);
  };
  EXPECT_EQ(window.HintAt(at(9, 16)), "Y : 0");  // paused before ST Y
  EXPECT_EQ(window.HintAt(at(9, 11)), "");
  window.Core().SingleInstructionClick();
  window.Core().ContinueCycle(0, 0.01);
  EXPECT_EQ(window.HintAt(at(9, 16)), "Y : 17");
  EXPECT_EQ(edit.CurrentLine(), 9);
  edit.SetErrorLine(10);
  const QImage img = ui::test::Shot(window, "plc_editor_paused");
  EXPECT_FALSE(img.isNull());
}

TEST_F(WindowFixture, NeuKeepsTheProtectedDeclarationsAndWaitsInANewBody) {
  window.SetProtectedLineCount(4);
  window.SetModified(false);
  window.Action(EditorCommand::New)->trigger();
  EXPECT_EQ(window.Text(), "PROGRAM P\nVAR_OUTPUT\n    Y, Z : INT;\nEND_VAR\n\n    \n    RET");
  EXPECT_EQ(edit.CaretLine(), 6);
  EXPECT_EQ(edit.CaretColumn(), 5);
  for (int line = 0; line < edit.lines(); ++line)
    EXPECT_EQ((edit.markersAtLine(line) >> AwlEdit::kProtected) & 1, line < 4 ? 1 : 0) << "line " << line + 1;
}

TEST_F(WindowFixture, FormattingKeepsCaretAndTopLine) {
  ScriptedBoxes boxes;
  std::string text = kProgram;
  for (int i = 0; i < 60; ++i) text += "\n   LD Y\n   ST   Z";
  window.SetText(text + "\n");
  edit.setCursorPosition(40, 3);
  edit.setFirstVisibleLine(25);
  window.Action(EditorCommand::Format)->trigger();
  EXPECT_TRUE(boxes.script.Boxes().empty()) << "the text could be formatted";
  EXPECT_NE(window.Text(), text + "\n");
  int line = 0, index = 0;
  edit.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 40);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(edit.firstVisibleLine(), 25);
}

TEST_F(WindowFixture, StatusBarShowsSelectionModeInsertModeAndVersion) {
  EXPECT_EQ(window.StatusText(3), QStringLiteral("Relvo für Kontrix ") + RelvoVersionText());
  edit.setCursorPosition(5, 0);
  Key(&edit, Qt::Key_Insert);
  EXPECT_EQ(window.StatusText(2), QStringLiteral("Überschreiben"));
  Key(&edit, Qt::Key_Insert);
  EXPECT_EQ(window.StatusText(2), QStringLiteral("Einfügen"));
  struct Case {
    long mode;
    const char* shown;
  };
  const Case cases[] = {{QsciScintillaBase::SC_SEL_RECTANGLE, "Spalten"},
                        {QsciScintillaBase::SC_SEL_LINES, "Zeilen"},
                        {QsciScintillaBase::SC_SEL_THIN, "Spalten"},
                        {QsciScintillaBase::SC_SEL_STREAM, "Normal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    edit.SendScintilla(QsciScintillaBase::SCI_SETSELECTIONMODE, c.mode);
    edit.SendScintilla(QsciScintillaBase::SCI_LINEDOWN);
    edit.viewport()->repaint();
    QApplication::processEvents();
    EXPECT_EQ(window.StatusText(1), QString::fromUtf8(c.shown));
  }
}

TEST_F(WindowFixture, EditMenuListsItsItemsInOrder) {
  QMenu* menu = nullptr;
  for (QAction* a : window.menuBar()->actions())
    if (a->text() == QStringLiteral("&Bearbeiten")) menu = a->menu();
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&Rückgängig", "&Wiederherstellen", "&Ausschneiden", "&Kopieren", "Ein&fügen",
                                   "Alles &markieren", "&Suchen...", "S&uche wiederholen", "Erset&zen...",
                                   "Haltepun&kt setzen/löschen", "&Haltepunkte...", "Formatieren"}));
}

TEST_F(WindowFixture, MovingTheCaretTakesTheErrorMarkAway) {
  window.SetText(std::string(kProgram) + "\n         ST    Nix");
  window.Core().TextChanged();
  window.Core().Compile();
  ASSERT_EQ(edit.ErrorLine(), 11);
  edit.viewport()->repaint();
  QApplication::processEvents();
  EXPECT_EQ(edit.ErrorLine(), 11) << "the move that showed the message keeps the mark";
  edit.setCursorPosition(4, 2);
  edit.viewport()->repaint();
  QApplication::processEvents();
  EXPECT_EQ(edit.ErrorLine(), 0);
}

TEST_F(WindowFixture, BreakpointLinesTakeTheBreakpointListsColours) {
  window.Core().Compile();
  const auto marked = [&](int line, int marker) { return (edit.markersAtLine(line - 1) >> marker) & 1; };
  const auto textColour = [&](int line, int indicator) {
    const long at = edit.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1)) + 2;
    return edit.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, static_cast<unsigned long>(indicator), at);
  };
  emit edit.gutterClicked(7, true);  // ADD 2: an instruction
  emit edit.gutterClicked(5, true);  // the comment: none
  ASSERT_EQ(edit.GutterImage(5), 2);
  EXPECT_EQ(marked(7, AwlEdit::kValidLine), 1);
  EXPECT_EQ(marked(7, AwlEdit::kInvalidLine), 0);
  EXPECT_EQ(marked(5, AwlEdit::kInvalidLine), 1);
  EXPECT_EQ(textColour(7, AwlEdit::kWhiteText), 1);
  EXPECT_EQ(textColour(6, AwlEdit::kWhiteText), 0);
  // Lines inserted above move the colour with the breakpoint.
  edit.setCursorPosition(4, 0);
  Key(&edit, Qt::Key_Return, "\r");
  EXPECT_EQ(marked(8, AwlEdit::kValidLine), 1);
  EXPECT_EQ(marked(7, AwlEdit::kValidLine), 0);
  EXPECT_EQ(textColour(8, AwlEdit::kWhiteText), 1);
  // A protected line shows black text over the breakpoint's colour.
  emit edit.gutterClicked(1, true);
  window.SetProtectedLineCount(2);
  EXPECT_EQ(marked(1, AwlEdit::kInvalidLine), 1);
  EXPECT_EQ(marked(1, AwlEdit::kProtected), 1);
  EXPECT_EQ(textColour(1, AwlEdit::kBlackText), 1);
  EXPECT_EQ(textColour(1, AwlEdit::kWhiteText), 0);
  emit edit.gutterClicked(8, true);  // removed: its colour goes with it
  EXPECT_EQ(marked(8, AwlEdit::kValidLine), 0);
  EXPECT_EQ(textColour(8, AwlEdit::kWhiteText), 0);
}

// Restored from the task bar, the window comes up as the layout stored on its way down says,
// tool windows included.
TEST_F(WindowFixture, RestoringFromTheTaskBarTakesTheStoredLayout) {
  window.setGeometry(120, 90, 640, 480);
  window.Action(EditorCommand::ViewMemory)->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(window.MemoryWindow().isVisible());
  window.Core().SaveLayout(window.Core().LayoutText());
  window.showMinimized();
  QApplication::processEvents();
  window.setGeometry(300, 200, 500, 400);
  window.Action(EditorCommand::ViewMemory)->setChecked(false);
  window.ShowWindow();
  QApplication::processEvents();
  EXPECT_FALSE(window.isMinimized());
  EXPECT_EQ(window.geometry(), QRect(120, 90, 640, 480));
  EXPECT_TRUE(window.Action(EditorCommand::ViewMemory)->isChecked());
  EXPECT_TRUE(window.MemoryWindow().isVisible());
  window.MemoryWindow().hide();
}

// The window manager iconifies the tool windows along with the editor, and they keep that state
// while hidden. Shown so again, they make the window manager iconify the editor once more, which
// the editor takes for the user's minimise (at a breakpoint: a box nobody asked for). Whether the
// editor comes back after the run's end hid it or straight from the task bar, they come back in
// normal state.
TEST_F(WindowFixture, ToolWindowsIconifiedWithTheEditorComeBackInNormalState) {
  const std::function<void()> ways[] = {[&] { window.HideWindow(); }, [] {}};
  for (const auto& beforeShow : ways) {
    for (EditorCommand c : {EditorCommand::ViewWatch, EditorCommand::ViewMemory})
      if (!window.Action(c)->isChecked()) window.Action(c)->trigger();
    window.ShowWindow();
    QApplication::processEvents();
    QWidget* tools[] = {&window.WatchWindow(), &window.MemoryWindow()};
    window.showMinimized();
    for (QWidget* tool : tools) tool->setWindowState(Qt::WindowMinimized);  // as the window manager leaves them
    QApplication::processEvents();
    beforeShow();
    window.ShowWindow();
    QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());
    for (QWidget* tool : tools) {
      EXPECT_TRUE(tool->isVisible()) << tool->windowTitle().toStdString();
      EXPECT_FALSE(tool->windowState() & Qt::WindowMinimized) << tool->windowTitle().toStdString();
    }
  }
  window.HideWindow();
}

TEST_F(WindowFixture, MinimisingIsRefusedWhileThePlcWaitsInsideACycle) {
  ScriptedBoxes boxes;
  window.Core().Compile();
  emit edit.gutterClicked(8, true);
  RunFirstCycle();
  ASSERT_EQ(window.Core().Mode(), kModePaused);
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(window.isMinimized());
  ASSERT_EQ(boxes.script.Boxes().size(), 1u);
  EXPECT_EQ(boxes.script.Boxes()[0].Text,
            "Die Simulation erwartet, dass die SPS ihren Zyklus beendet! Sie müssen die Ausführung der AWL fortsetzen.");
  window.Core().StopClick();
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(window.isMinimized());
  EXPECT_EQ(boxes.script.Boxes().size(), 1u);
  window.Core().EndRun();
  window.setWindowState(Qt::WindowNoState);
}

}  // namespace
}  // namespace velix::plc::editor
