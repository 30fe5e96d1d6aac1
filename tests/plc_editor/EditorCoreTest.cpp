// The editor's logic without a window: command table, compile and messages, breakpoints,
// run/step/stop against the PLC machine, captions and close rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plc/editor/AwlEditor.h"
#include "plc/engine/MessageLog.h"
#include "plc/engine/RelvoClass.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::plc::editor {
namespace {

using C = EditorCommand;

// Lines: 1 PROGRAM, 2-5 declarations, 6 LD, 7 ADD, 8 ST, 9 LD, 10 ST.
const char kProgram[] =
    "PROGRAM P\n"
    "VAR_OUTPUT\n"
    "    Y, Z : INT;\n"
    "END_VAR\n"
    "\n"
    "         LD    1\n"
    "         ADD   2\n"
    "         ST    Y\n"
    "         LD    Y\n"
    "         ST    Z";

// Side files go to a folder of the test's own, so no run sees another's history.
struct SideFolder {
  // mkdtemp replaces the trailing XXXXXX in the buffer in place and creates the folder, so the
  // pattern needs writable data.
  SideFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plceditorXXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  // Removes the folder together with any side files the editor wrote into it.
  ~SideFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

struct Fixture : ::testing::Test {
  SideFolder side;
  test::HeadlessView view;
  // Declared after side and view, so both exist when the editor is built from them; the third
  // argument makes side.path the folder of the side files.
  TAWLEditor editor{view, "/opt/velix/RELVO.so", side.path, plc::test::StandingWatchdog()};
};

TEST(EditorCommandTable, FollowsModeBracketDepthAndFileName) {
  struct Case {
    uint8_t mode;
    int depth;
    bool run, stop, step, leave, edit;
  };
  // Run is offered only while paused. Stop is offered during a run, a step, a bracket leave or a
  // pause. LeaveBracket is offered only while paused inside a bracket (depth 2, not 1). The
  // editing commands are offered only in editing mode.
  const Case cases[] = {
      {kModeRun, 1, false, true, false, false, false},
      {kModeSingleInstruction, 1, false, true, false, false, false},
      {kModeLeaveBracket, 2, false, true, false, false, false},
      {kModePaused, 1, true, true, true, false, false},
      {kModePaused, 2, true, true, true, true, false},
      {kModeEditing, 2, false, false, false, false, true},
      {kModeStopped, 2, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    EditorCommandInput in;
    in.mode = c.mode;
    in.bracketDepth = c.depth;
    in.fileName = "*.AWL";
    in.hasSelection = true;
    in.clipboardHasText = true;
    const auto s = UpdateCommands(in);
    EXPECT_EQ(s.Enabled(C::Run), c.run);
    EXPECT_EQ(s.Enabled(C::Stop), c.stop);
    EXPECT_EQ(s.Enabled(C::SingleInstruction), c.step);
    EXPECT_EQ(s.Enabled(C::LeaveBracket), c.leave);
    for (C e : {C::New, C::Open, C::History, C::Close, C::Replace, C::Format, C::Properties, C::Compile, C::Cut,
                C::Paste, C::SelectAll})
      EXPECT_EQ(s.Enabled(e), c.edit) << static_cast<int>(e);
    // These stay enabled in every mode of the table.
    for (C e : {C::Copy, C::Find, C::FindNext, C::ToggleBreakpoint, C::Print, C::RtfExport, C::ViewWatch, C::SaveButton})
      EXPECT_TRUE(s.Enabled(e)) << static_cast<int>(e);
    EXPECT_FALSE(s.Enabled(C::Save));  // unnamed program
  }
  // A real file name enables Save, while protectedLines turns SaveAs off.
  EditorCommandInput named;
  named.fileName = "/x/a.AWL";
  named.protectedLines = true;
  EXPECT_TRUE(UpdateCommands(named).Enabled(C::Save));
  EXPECT_FALSE(UpdateCommands(named).Enabled(C::SaveAs));
  EXPECT_FALSE(UpdateCommands(named).Enabled(C::Cut));  // nothing selected
}

TEST_F(Fixture, NewEditorIsEditingAnUnnamedProgram) {
  EXPECT_EQ(editor.Mode(), kModeEditing);
  // An unnamed program shows *.AWL; once a block name is set, it replaces the "AWL-Editor" title.
  EXPECT_EQ(view.caption, "AWL-Editor [*.AWL]");
  EXPECT_FALSE(view.commands.Enabled(C::Save));
  editor.SetBlockName("SPS1");
  EXPECT_EQ(view.caption, "SPS1 [*.AWL]");
  EXPECT_EQ(view.toolPrefix, "SPS1: ");
  editor.SetFileName("/opt/velix/progs/a.AWL");
  // The file lies below /opt/velix, the folder of the library path given to the editor, so the
  // caption shows it relative: progs/a.AWL.
  EXPECT_EQ(view.caption, "SPS1 [progs/a.AWL]");
  EXPECT_TRUE(view.commands.Enabled(C::Save));
  EXPECT_EQ(editor.SideFileBase(), side.path + "/.RELVO");
}

TEST_F(Fixture, CompileFillsTheMessageListAndShowsTheFirstError) {
  view.text = std::string(kProgram) + "\n         ST    Q";
  view.ShowWindow();
  editor.Compile();
  EXPECT_FALSE(editor.IsCompiled());
  ASSERT_EQ(editor.Messages().size(), 1u);
  EXPECT_EQ(editor.Messages()[0].position->Line, 11);
  EXPECT_NE(editor.Messages()[0].text.find("1013"), std::string::npos);
  EXPECT_EQ(view.selectedMessage, 0);
  EXPECT_EQ(view.errorLine, 11);
  EXPECT_TRUE(view.messagePanel);
  EXPECT_EQ(editor.Messages()[0].text.substr(0, 8), "[Fehler:");

  view.text = kProgram;
  editor.TextChanged();
  editor.Compile();
  EXPECT_TRUE(editor.IsCompiled());
  EXPECT_TRUE(editor.Messages().empty());
  EXPECT_EQ(editor.RunPlc().ProgramCode().Count(), 5);
}

TEST(EditorMessages, HelpKeywordSitsBetweenColonAndBracket) {
  const std::pair<const char*, const char*> cases[] = {
      {"[Fehler: 1005] Sprungziel \"X\" nicht gefunden!", "1005"},
      {"[Warnung:  1018 ] text", "1018"},
      {"[Fehler:] leer", ""},
      {"keine Nummer] : spät", ""},
      {"ohne Klammer: 12", ""},
  };
  // The keyword is the text between the colon and the closing bracket, trimmed of blanks. A
  // bracket before the colon, no bracket at all, or nothing in between gives an empty keyword.
  for (const auto& [text, word] : cases) EXPECT_EQ(TAWLEditor::MessageHelpKeyword(text), word) << text;
}

TEST_F(Fixture, BreakpointMarksFollowValidityAndCondition) {
  view.text = kProgram;
  // Breakpoints can be set before compiling; the compile then checks them against the text.
  editor.ToggleBreakpoint(7);
  editor.ToggleBreakpoint(3);  // a declaration line holds no instruction
  editor.ToggleBreakpoint(40);
  editor.Compile();
  // In the gutter, 0 marks a valid plain breakpoint and 2 one on a line without an instruction; 1
  // marks it once it is made conditional below.
  EXPECT_EQ(view.gutter.at(7), 0);
  EXPECT_EQ(view.gutter.at(3), 2);
  EXPECT_EQ(view.gutter.count(40), 0u);  // beyond the text: dropped
  EXPECT_EQ(editor.RunPlc().Breakpoints().Count(), 2);
  // A click with the second argument false on a marked line makes its breakpoint conditional.
  editor.GutterClick(7, false);
  EXPECT_EQ(view.gutter.at(7), 1);
  EXPECT_TRUE(editor.RunPlc().Breakpoints().FindAtLine(7)->IsConditional());
  editor.GutterClick(9, false);  // other button on a line without mark: nothing
  EXPECT_EQ(view.gutter.count(9), 0u);
  // With the second argument true, the click removes the breakpoint, whether valid or not.
  editor.GutterClick(3, true);
  EXPECT_EQ(view.gutter.count(3), 0u);
  EXPECT_FALSE(editor.RunPlc().Breakpoints().HasBreakpointAt(3));
}

TEST_F(Fixture, RunPausesAtBreakpointsStepsAndStops) {
  view.text = kProgram;
  editor.Compile();
  ASSERT_TRUE(editor.IsCompiled());
  editor.ToggleBreakpoint(8);
  TRelvo_Class& plc = editor.RunPlc();
  plc.InitSimulation(0.01);
  // BeginRun makes the text read-only and switches to run mode; the cycle itself is started on the
  // machine.
  editor.BeginRun();
  EXPECT_TRUE(view.readOnly);
  EXPECT_EQ(editor.Mode(), kModeRun);
  plc.StartCycle();
  EXPECT_FALSE(editor.ContinueCycle(0, 0.01));
  EXPECT_EQ(editor.Mode(), kModePaused);
  EXPECT_EQ(view.currentLine, 8);
  EXPECT_TRUE(view.visible);
  EXPECT_TRUE(view.commands.Enabled(C::Run));
  EXPECT_FALSE(view.commands.Enabled(C::LeaveBracket));

  editor.ContinueCycle(0, 0.01);  // paused: the host step makes no progress
  EXPECT_EQ(view.currentLine, 8);
  editor.SingleInstructionClick();
  EXPECT_FALSE(editor.ContinueCycle(0, 0.01));
  EXPECT_EQ(editor.Mode(), kModePaused);
  EXPECT_EQ(view.currentLine, 9);
  editor.RunClick();
  // Run lets the cycle finish, so ContinueCycle reports true. Y = 1 + 2 = 3 and Z loads Y, so both
  // outputs are 3.
  EXPECT_TRUE(editor.ContinueCycle(0, 0.01));
  EXPECT_EQ(editor.Mode(), kModeRun);
  std::vector<long double> out(2);
  plc.WriteOutputs(out.data());
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[1], 3);

  plc.StartCycle();
  EXPECT_FALSE(editor.ContinueCycle(0, 0.01));  // the breakpoint again
  // Stopping clears the current line, turns off the run commands and Properties, and logs an end
  // message located at the line where the run stood.
  editor.StopClick();
  EXPECT_EQ(editor.Mode(), kModeStopped);
  EXPECT_EQ(view.currentLine, 0);
  for (C c : {C::Run, C::Stop, C::SingleInstruction, C::LeaveBracket, C::Properties})
    EXPECT_FALSE(view.commands.Enabled(c)) << static_cast<int>(c);
  ASSERT_FALSE(editor.Messages().empty());
  EXPECT_EQ(editor.Messages().back().text, "Die Ausführung dieser AWL wurde durch den Anwender beendet!");
  EXPECT_EQ(editor.Messages().back().position->Line, 8);
  // After a stop the cycle cannot continue, and closing only minimises until EndRun returns to
  // editing.
  EXPECT_FALSE(editor.ContinueCycle(0, 0.01));
  EXPECT_EQ(editor.CloseRequested(), CloseAction::Minimize);
  editor.EndRun();
  EXPECT_EQ(editor.Mode(), kModeEditing);
  EXPECT_FALSE(view.readOnly);
}

TEST_F(Fixture, LeavingABracketLevelPausesBehindTheClosingBracket) {
  view.text =
      "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n"
      "         LD    1\n"     // 5
      "         ADD(  2\n"     // 6
      "         MUL   3\n"     // 7
      "         )\n"           // 8
      "         ST    Y";      // 9
  editor.Compile();
  ASSERT_TRUE(editor.IsCompiled());
  editor.ToggleBreakpoint(7);
  TRelvo_Class& plc = editor.RunPlc();
  plc.InitSimulation(0.01);
  editor.BeginRun();
  plc.StartCycle();
  editor.ContinueCycle(0, 0.01);
  ASSERT_EQ(view.currentLine, 7);
  EXPECT_TRUE(view.commands.Enabled(C::LeaveBracket));
  editor.LeaveBracketClick();
  EXPECT_EQ(editor.Mode(), kModeLeaveBracket);
  EXPECT_FALSE(editor.ContinueCycle(0, 0.01));
  EXPECT_EQ(editor.Mode(), kModePaused);
  EXPECT_EQ(view.currentLine, 9);
  EXPECT_FALSE(view.commands.Enabled(C::LeaveBracket));
}

struct Mailbox : IPlcMailslot {
  // It always reports open and records each written message for the checks.
  bool IsOpen() const override { return true; }
  void Write(const std::string& m) override { received.push_back(m); }
  std::vector<std::string> received;
};

TEST_F(Fixture, LinesAddedWhileHiddenGoToTheMailslotAndTheLayoutShowsThePanel) {
  Mailbox box;
  editor.SetMailslot(&box);
  editor.LayoutText().SetDataString("[Error-DLG]\r\n0\r\n[WATCH-WINDOW]\r\n");
  // The window is still hidden, so the message goes to the mailslot and the stored value after
  // [Error-DLG] changes from 0 to 1.
  editor.RunPlc().Log().AddMessage(nullptr, "[Fehler: 1013] x", MakeSourceRef(0, 3, 2));
  EXPECT_TRUE(view.messagePanel) << "the panel's toggle is pressed while hidden, so it shows with the window";
  ASSERT_EQ(box.received.size(), 1u);
  EXPECT_NE(box.received[0].find("[Fehler: 1013] x"), std::string::npos);
  EXPECT_EQ(editor.LayoutText().DataString(), "[Error-DLG]\r\n1\r\n[WATCH-WINDOW]\r\n");
  view.ShowWindow();
  // With the panel already shown the stored value is left as it stands.
  editor.LayoutText().SetDataString("[Error-DLG]\r\n0\r\n[WATCH-WINDOW]\r\n");
  // Once the window is shown, new messages neither reach the mailslot nor change the stored
  // layout.
  editor.RunPlc().Log().AddMessage(nullptr, "second", nullptr);
  EXPECT_EQ(editor.LayoutText().DataString(), "[Error-DLG]\r\n0\r\n[WATCH-WINDOW]\r\n");
  EXPECT_EQ(box.received.size(), 1u);
  EXPECT_TRUE(view.messagePanel);
  // Deleting removes the entry from the editor's list only; the machine's log keeps both.
  editor.DeleteMessage(0);
  EXPECT_EQ(editor.Messages().size(), 1u);
  EXPECT_EQ(editor.RunPlc().Log().Count(), 2);  // the list only
  editor.ShowLogLine(0);  // source line 0: only selected
  EXPECT_EQ(view.selectedMessage, 0);
  EXPECT_EQ(view.errorLine, 0);
}

TEST_F(Fixture, ClosingFollowsTheMode) {
  view.text = kProgram;
  view.ShowWindow();
  // While editing, closing only hides the window, and the program counts as compiled although
  // Compile is never called here.
  EXPECT_EQ(editor.CloseRequested(), CloseAction::Hide);
  EXPECT_FALSE(view.visible);
  EXPECT_TRUE(editor.IsCompiled());
  editor.ToggleBreakpoint(6);
  editor.RunPlc().InitSimulation(0.01);
  editor.BeginRun();
  editor.RunPlc().StartCycle();
  editor.ContinueCycle(0, 0.01);
  EXPECT_EQ(editor.CloseRequested(), CloseAction::Refuse);
  EXPECT_EQ(view.informed.back(),
            "Die Simulation erwartet, dass die SPS ihren Zyklus beendet! Sie müssen die Ausführung der AWL fortsetzen.");
}

TEST_F(Fixture, ClosingKeepsTheWindowLayoutUnlessMaximised) {
  struct Case {
    const char* what;
    uint8_t mode;
    bool maximized;
    bool saved;
  };
  const Case cases[] = {
      {"editing: hidden", kModeEditing, false, true},
      {"editing, maximised", kModeEditing, true, false},
      {"stopped run: minimised", kModeStopped, false, true},
      {"stopped run, maximised", kModeStopped, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeding a known layout text shows whether the close wrote over it.
    editor.LayoutText().SetDataString("[AWLEDITOR-DLG]\r\n1\r\n2\r\n3\r\n4\r\n");
    const std::string before = editor.LayoutText().DataString();
    view.layout.editor = {40, 30, 500, 400};
    view.layout.editorValid = true;
    view.maximized = c.maximized;
    editor.SetEditorMode(c.mode);
    editor.CloseRequested();
    TExtStringStream expected;
    WriteLayout(view.layout, expected);
    // A close saves the current layout in editing and stopped modes unless the window is
    // maximised; when maximised, the stored text is left as it was.
    EXPECT_EQ(editor.LayoutText().DataString(), c.saved ? expected.DataString() : before);
  }
}

TEST_F(Fixture, SystemMinimiseIsRefusedWhileThePlcWaitsInsideACycle) {
  view.text = kProgram;
  editor.Compile();
  editor.ToggleBreakpoint(7);
  struct Case {
    uint8_t mode;
    bool onBreakpoint;
    bool allowed;
  };
  // Minimising is refused whenever the machine waits inside a cycle: stepping, leaving a bracket,
  // paused, or running but halted at a breakpoint. Each refusal informs the user once.
  const Case cases[] = {{kModeEditing, false, true},          {kModeRun, false, true},
                        {kModeStopped, false, true},          {kModeSingleInstruction, false, false},
                        {kModeLeaveBracket, false, false},    {kModePaused, false, false},
                        {kModeRun, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TRelvo_Class& plc = editor.RunPlc();
    plc.InitSimulation(0.01);
    editor.BeginRun();
    plc.StartCycle();
    if (c.onBreakpoint) {
      editor.ContinueCycle(0, 0.01);
      ASSERT_TRUE(plc.IsAtBreakpoint());
    }
    // The mode is forced after BeginRun, so each mode is checked with the machine mid-cycle.
    editor.SetEditorMode(c.mode);
    view.informed.clear();
    view.layout.editor = {1, 2, 300, 200};
    // Emptying the layout text first lets the non-empty check below prove that a save happened.
    editor.LayoutText().SetDataString("");
    EXPECT_EQ(editor.SystemMinimizeAllowed(true), c.allowed);
    EXPECT_EQ(view.informed.size(), c.allowed ? 0u : 1u);
    EXPECT_FALSE(editor.LayoutText().DataString().empty()) << "the layout is saved first in every mode";
    // Ends the run so the next case starts again from a fresh BeginRun.
    editor.EndRun();
  }
  EXPECT_EQ(view.informed.back(),
            "Die Simulation erwartet, dass die SPS ihren Zyklus beendet! Sie müssen die Ausführung der AWL fortsetzen.");
}

}  // namespace
}  // namespace velix::plc::editor
