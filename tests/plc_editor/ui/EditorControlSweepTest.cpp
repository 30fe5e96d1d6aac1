// The control sweep (tests/support/ui/ControlSweep.h) over the soft-PLC editor: the window itself
// and every window and dialog its menus and tool bar bring up (the tool windows: messages,
// bracket stack, variables, flag memory; the search, replace, breakpoint, properties, desktop,
// font and search-folder dialogs), before a run and while a run stands at a breakpoint. The
// editor's text is read as the sweep reads a field, so Alt with a letter that is no access key
// must leave the program as it was; the editor's own Alt keys (Alt+1 .. Alt+4) still toggle
// their windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <iostream>
#include <optional>
#include <string>

#include <Qsci/qsciscintilla.h>

#include "plc/editor/ui/AwlEdit.h"
#include "plc/editor/ui/AwlEditorWindow.h"
#include "platform/ui/QtUiServices.h"
#include "tests/platform/ui/QtTestApp.h"
#include "tests/support/ui/ControlSweep.h"

namespace velix::plc::editor {
namespace {

using velix::test::sweep::TControlSweep;
using velix::test::sweep::TWalker;

struct TSweptEditor : ::testing::Test {
  TSweptEditor() { velix::test::TestApp(); }
  void SetUp() override {
    ui::SetAppUiServices(&boxes);
    window = std::make_unique<AwlEditorWindow>((side.path() + QStringLiteral("/RELVO.so")).toStdString(),
                                               side.path().toStdString());
    window->setGeometry(100, 100, 739, 561);
    window->SetText("PROGRAM P\r\nVAR\r\n    Verzug : TON;\r\n    Start : BOOL;\r\nEND_VAR\r\n    LD Start\r\n");
    window->SetModified(false);
    window->show();
    QApplication::setActiveWindow(window.get());
    window->Edit().setFocus();
    QApplication::processEvents();
    sweep.ExtraText = [](QWidget* w) -> std::optional<QString> {
      if (auto* s = qobject_cast<QsciScintilla*>(w)) return s->text();
      return std::nullopt;
    };
  }
  void TearDown() override {
    window.reset();
    ui::SetAppUiServices(nullptr);
  }

  velix::TScriptedUiServices boxes;
  QTemporaryDir side;
  std::unique_ptr<AwlEditorWindow> window;
  TControlSweep sweep;
};

TEST_F(TSweptEditor, EveryWindowOfTheEditorKeepsThePlatformsControlRules) {
  TWalker walker(sweep);
  walker.WalkCommandsOf = [](QWidget& w, const std::string&) { return qobject_cast<QDialog*>(&w) == nullptr; };
  walker.Refused = [](QAction& a) -> std::string {
    const QString t = a.text();
    if (t == QStringLiteral("&Drucken...")) return "prints (waits for a printer where one is installed)";
    if (t == QStringLiteral("&Relvo Hilfe...")) return "opens the help viewer, a program outside";
    if (t == QStringLiteral("&Schließen")) return "closes the window the walk stands in";
    return "";
  };
  sweep.Opened("PLC editor");
  sweep.Check(*window, "PLC editor");
  walker.WalkCommands(*window, "PLC editor");
  // The tool windows the view menu shows, each swept as it stands in the window.
  for (EditorCommand c : {EditorCommand::ViewMessages, EditorCommand::ViewBracketStack, EditorCommand::ViewWatch,
                          EditorCommand::ViewMemory}) {
    QAction* a = window->Action(c);
    if (!a->isChecked()) a->trigger();
    QApplication::processEvents();
  }
  sweep.Check(*window, "PLC editor with its tool windows");
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window.get() && w->isVisible() && velix::test::sweep::Ours(*w)) {
      sweep.Opened("PLC editor -> " + velix::test::sweep::Title(*w));
      sweep.Check(*w, "PLC editor -> " + velix::test::sweep::Title(*w));
    }
  std::cout << sweep.Header();
  EXPECT_EQ(sweep.Findings(), "");
  EXPECT_GE(sweep.OpenedCount(), 10);
}

// Alt with a letter types nothing into the program; the editor's own Alt keys still work.
TEST_F(TSweptEditor, AltLettersTypeNothingAndTheEditorsAltKeysStillToggle) {
  AwlEdit& edit = window->Edit();
  edit.setCursorPosition(5, 8);
  const QString before = edit.text();
  for (QChar letter : QStringLiteral("qmxyäö")) {
    TControlSweep::Key(*window, letter.toUpper().unicode(), Qt::AltModifier, QString(letter));
    EXPECT_EQ(edit.text(), before) << "Alt+" << QString(letter).toStdString();
  }
  TControlSweep::Key(*window, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
  EXPECT_NE(edit.text(), before) << "a letter without Alt is typed";
  QAction* stackToggle = window->Action(EditorCommand::ViewBracketStack);
  const bool stack = stackToggle->isChecked();
  TControlSweep::Key(*window, Qt::Key_2, Qt::AltModifier, QStringLiteral("2"));
  EXPECT_NE(stackToggle->isChecked(), stack) << "Alt+2 toggles the bracket stack";
}

}  // namespace
}  // namespace velix::plc::editor
