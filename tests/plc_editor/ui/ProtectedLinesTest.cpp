// The protected declaration lines hold on every path that changes the text: typing, the edit
// commands (paste), a middle-click paste, replace one and all, undo and redo, drag and drop, the
// component's line transpose (Ctrl+T), completion and the formatter. Each path is aimed at a
// protected line the way it reaches one (a caret placed there by the program before the control
// saw it, the point of a drop or a click, the line above the caret, an undo step recorded before
// the protection); the protected lines must read as before, and where the path also acts on free
// lines, that part must land.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>

#include <functional>
#include <string>
#include <vector>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/editor/ui/EditorDialogs.h"
#include "plc/editor/ui/SearchDialogs.h"
#include "platform/UiServices.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/plc_editor/ui/UiEvents.h"
#include "tests/support/ui/WindowManager.h"

namespace velix::plc::editor {
namespace {

using test::Key;
using test::Type;

// Lines 1 to 5 are the interface the host protects.
const char kInterfaceProgram[] =
    "PROGRAM P\n"
    "VAR_INPUT\n"
    "    Start : BOOL;\n"
    "    Y : INT;\n"
    "END_VAR\n"
    "(* Y zählt *)\n"
    "Anfang:  LD    Y\n"
    "         ADD   2\n"
    "         ST    Z\n";
constexpr int kProtected = 5;

struct DoorApp {
  DoorApp() { velix::test::TestApp(); }
};

struct DoorFixture : ::testing::Test, DoorApp {
  void SetUp() override {
    ui::SetAppUiServices(&boxes);
    window.SetText(kInterfaceProgram);
    window.show();
    QApplication::processEvents();
    window.SetProtectedLineCount(kProtected);
    Settle();
  }
  void TearDown() override { ui::SetAppUiServices(nullptr); }
  void Settle() {
    edit.viewport()->repaint();
    QApplication::processEvents();
  }
  std::string Line(int line) const { return edit.text(line - 1).toStdString(); }
  std::string ProtectedPart() const {
    std::string s;
    for (int l = 1; l <= kProtected; ++l) s += Line(l);
    return s;
  }
  QPoint LinePoint(int line, int column) {
    const long pos = edit.positionFromLineIndex(line - 1, column - 1);
    return {static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)),
            static_cast<int>(edit.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3};
  }
  // A caret the program places in a protected line: the control learns of it only with its
  // next status notice, so until then its read-only state is that of the line before.
  void CaretIntoProtectedLine() { edit.setCursorPosition(2, 6); }

  velix::TScriptedUiServices boxes;
  AwlEditorWindow window{"/opt/velix/RELVO.so", ::testing::TempDir()};
  AwlEdit& edit = window.Edit();
};

const std::string kProtectedText =
    "PROGRAM P\nVAR_INPUT\n    Start : BOOL;\n    Y : INT;\nEND_VAR\n";

// The paste comes first: a key press applies the read-only rule, which would then hold the
// paste back by itself.
TEST_F(DoorFixture, PastingAndTypingAtACaretPlacedInAProtectedLineChangeNothing) {
  QApplication::clipboard()->setText(QStringLiteral("QQ"));
  CaretIntoProtectedLine();
  ASSERT_FALSE(edit.isReadOnly());
  edit.paste();  // "Ein&fügen" of the window's edit menu
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  CaretIntoProtectedLine();
  Type(&edit, "x");
  Key(&edit, Qt::Key_Delete);
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  // On a free line the same paste lands.
  edit.setCursorPosition(6, 0);
  Settle();
  edit.paste();
  EXPECT_EQ(Line(7), "QQAnfang:  LD    Y\n");
}

// The component pastes the X selection where the middle button comes down, before the caret
// rule sees the click. Only a platform with a selection has the path: the program's own test
// below runs this one on a virtual X server.
TEST_F(DoorFixture, AMiddleClickPasteOnAProtectedLineChangesNothing) {
  if (!velix::test::OnX11()) GTEST_SKIP() << "needs the X selection";
  QClipboard* clipboard = QApplication::clipboard();
  ASSERT_TRUE(clipboard->supportsSelection());
  const auto middleClick = [&](int line, int column) {
    clipboard->setText(QStringLiteral("Verzug"), QClipboard::Selection);
    const QPoint at = LinePoint(line, column);
    const QPointF local(at), global(edit.viewport()->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &release);
  };
  middleClick(3, 10);
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  EXPECT_GT(edit.CaretLine(), kProtected);
  middleClick(8, 5);  // on a free line it pastes
  EXPECT_EQ(Line(8), "    Verzug     ADD   2\n");
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

TEST(DoorOnX11, AMiddleClickPasteOnAProtectedLineChangesNothing) {
  velix::test::TestApp();
  velix::test::RunUnderVirtualDisplay("DoorFixture.AMiddleClickPasteOnAProtectedLineChangesNothing");
}

// Text dropped onto a protected line (here from another program: a copy) is refused whole; a
// drop onto a free line lands.
TEST_F(DoorFixture, ADropOntoAProtectedLineChangesNothing) {
  const auto drop = [&](int line) {
    QMimeData data;
    data.setText(QStringLiteral("Verzug"));
    const QPoint at = LinePoint(line, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &dropped);
  };
  drop(4);
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  drop(8);
  EXPECT_EQ(Line(8), "    Verzug     ADD   2\n");
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

// Ctrl+T swaps the caret's line with the one above: from the first free line that is the last
// protected one. Nothing changes, the free line included.
TEST_F(DoorFixture, CtrlTOnTheFirstFreeLineChangesNothing) {
  edit.setCursorPosition(kProtected, 0);
  Settle();
  ASSERT_FALSE(edit.isReadOnly());
  Key(&edit, Qt::Key_T, QString(), Qt::ControlModifier);
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  // One line further down it swaps two free lines, as the component does.
  edit.setCursorPosition(kProtected + 1, 0);
  Settle();
  Key(&edit, Qt::Key_T, QString(), Qt::ControlModifier);
  EXPECT_EQ(Line(6), "Anfang:  LD    Y\n");
  EXPECT_EQ(Line(7), "(* Y zählt *)\n");
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

// An edit of line 4 made before the host protected the lines is not undone into them; redo of
// a step recorded then does not reach them either. Steps on free lines undo as before.
TEST_F(DoorFixture, UndoAndRedoOfStepsRecordedBeforeTheProtectionLeaveTheLinesAsTheyAre) {
  window.SetProtectedLineCount(0);
  window.SetText(kInterfaceProgram);
  edit.setCursorPosition(3, 4);
  Settle();
  Type(&edit, "QQ");  // "    QQY : INT;"
  edit.setCursorPosition(1, 0);
  Settle();
  Type(&edit, "R");  // "RVAR_INPUT", then undone: redo holds it
  edit.undo();
  ASSERT_EQ(Line(2), "VAR_INPUT\n");
  window.SetProtectedLineCount(kProtected);
  Settle();
  const std::string held = ProtectedPart();
  ASSERT_EQ(Line(4), "    QQY : INT;\n");
  edit.redo();
  EXPECT_EQ(ProtectedPart(), held);
  edit.undo();
  EXPECT_EQ(ProtectedPart(), held);
  Key(&edit, Qt::Key_Z, QString(), Qt::ControlModifier);
  EXPECT_EQ(ProtectedPart(), held);
  // A step on a free line undoes and redoes.
  edit.setCursorPosition(6, 0);
  Settle();
  Type(&edit, "W");
  ASSERT_EQ(Line(7), "WAnfang:  LD    Y\n");
  edit.undo();
  EXPECT_EQ(Line(7), "Anfang:  LD    Y\n");
  edit.redo();
  EXPECT_EQ(Line(7), "WAnfang:  LD    Y\n");
  EXPECT_EQ(ProtectedPart(), held);
}

// Completion replaces the word at the caret: at a caret placed in a protected line the word
// stays (the selection of it is moved to the first free line at once, and the door holds
// behind that).
TEST_F(DoorFixture, CompletionAtACaretPlacedInAProtectedLineLeavesTheLines) {
  CaretIntoProtectedLine();
  edit.GuessList().clear();
  edit.GuessList().addItem(QStringLiteral("STARTWERT"));
  edit.GuessList().setCurrentRow(0);
  edit.AcceptGuess();
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

// A replace passes over the occurrences inside the protected lines without asking, with and
// without "Alle", and replaces those on free lines; the window's status follows afterwards.
TEST_F(DoorFixture, ReplaceOneAndAllChangeOnlyTheFreeLines) {
  for (const int answer : {static_cast<int>(ConfirmReplaceDialog::kYes), static_cast<int>(ConfirmReplaceDialog::kAll)}) {
    SCOPED_TRACE(answer);
    window.SetProtectedLineCount(0);
    window.SetText(kInterfaceProgram);
    window.SetProtectedLineCount(kProtected);
    edit.setCursorPosition(7, 0);
    Settle();
    std::vector<QString> asked;
    edit.ExecDialog = [&](QDialog& d) {
      if (qobject_cast<ConfirmReplaceDialog*>(&d) != nullptr) asked.push_back(edit.selectedText());
      return answer;
    };
    edit.Search().searchText = "Y";
    edit.Search().replaceText = "Zaehler";
    edit.Search().fromCaret = false;
    edit.Search().wholeWords = true;
    ASSERT_TRUE(edit.DoSearchReplace(true, false));
    EXPECT_EQ(ProtectedPart(), kProtectedText);
    EXPECT_EQ(Line(6), "(* Zaehler zählt *)\n");
    EXPECT_EQ(Line(7), "Anfang:  LD    Zaehler\n");
    EXPECT_EQ(asked.size(), answer == static_cast<int>(ConfirmReplaceDialog::kAll) ? 1u : 2u);
    for (const QString& s : asked) EXPECT_EQ(s, QStringLiteral("Y"));
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(window.StatusText(0), QString::asprintf("Z:%5d  Sp:%5d", edit.CaretLine(), edit.CaretColumn()));
  }
  // Occurrences only inside the protected lines: nothing to replace.
  edit.Search().searchText = "Start";
  edit.Search().replaceText = "Beginn";
  edit.ExecDialog = [](QDialog&) { return static_cast<int>(ConfirmReplaceDialog::kAll); };
  std::vector<std::string> told;
  edit.Inform = [&](const QString& text) { told.push_back(text.toStdString()); };
  EXPECT_FALSE(edit.DoSearchReplace(true, false));
  EXPECT_EQ(told, std::vector<std::string>{"Keine (weiteren) Vorkommen gefunden!"});
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

// Whoever silences the control's signals silences its view, never the rule: with every signal
// blocked (the caret and selection rules then do not run), an occurrence selected inside the
// protected lines and replaced still leaves them as they were.
TEST_F(DoorFixture, BlockedSignalsDoNotOpenTheDoor) {
  const QSignalBlocker quiet(&edit);
  edit.setSelection(2, 4, 2, 9);  // "Start"
  ASSERT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), edit.positionFromLineIndex(2, 4));
  edit.replaceSelectedText(QStringLiteral("Beginn"));
  EXPECT_EQ(window.Text(), kInterfaceProgram);
  edit.setSelection(6, 0, 6, 6);  // "Anfang" on a free line
  edit.replaceSelectedText(QStringLiteral("Beginn"));
  EXPECT_EQ(Line(7), "Beginn:  LD    Y\n");
  EXPECT_EQ(ProtectedPart(), kProtectedText);
}

// "Formatieren" lays the text out anew: the protection follows the interface's lines to where
// the layout put them, and still holds.
TEST_F(DoorFixture, TheFormatterMovesTheProtectionWithTheInterfaceLines) {
  window.SetProtectedLineCount(0);
  window.SetText("(* Kopf *)\nPROGRAM P\nVAR_INPUT Start : BOOL; Y : INT; END_VAR\nVAR_OUTPUT Z : INT; END_VAR\n"
                 "Anfang: LD Y\nADD 2\nST Z\n");
  window.Core().Compile();
  window.SetProtectedLineCount(4);
  ASSERT_TRUE(window.Core().Format());
  const std::string text = window.Text();
  const int expected = InterfaceLineCount(text, 0);
  ASSERT_GT(expected, 4);  // the layout gives every declaration a line of its own
  EXPECT_EQ(edit.ProtectedLines(), expected);
  EXPECT_NE(Line(expected).find("END_VAR"), std::string::npos);
  EXPECT_EQ(Line(expected + 1).find("END_VAR"), std::string::npos);
  edit.setCursorPosition(expected, 0);
  Settle();
  Key(&edit, Qt::Key_T, QString(), Qt::ControlModifier);
  EXPECT_EQ(window.Text(), text);
}

}  // namespace
}  // namespace velix::plc::editor
