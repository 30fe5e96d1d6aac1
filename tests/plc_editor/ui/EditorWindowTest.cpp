// The editor window offscreen: keys and clicks sent to the real edit control, protected lines,
// the read-only run, breakpoint marks that follow the text, and the message that puts the caret
// on the reported column.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "plc/engine/RelvoClass.h"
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
  TRelvo_Class& plc = window.Core().RunPlc();
  plc.InitSimulation(0.01);
  window.Core().BeginRun();
  plc.StartCycle();
  window.Core().ContinueCycle(0, 0.01);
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

}  // namespace
}  // namespace velix::plc::editor
