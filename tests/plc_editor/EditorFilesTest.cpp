// The editor's files: history and its menu plan, window layout text, desktop file, and the
// program-file commands with their questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "plc/editor/AwlEditor.h"
#include "plc/editor/EditorConfig.h"
#include "plc/editor/RtfExport.h"
#include "plc/editor/WindowLayout.h"
#include "platform/rtl/Cp1252.h"
#include "plc/engine/RelvoClass.h"
#include "plc/engine/SectionStream.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"

namespace velix::plc::editor {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "plceditorXXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }
  std::string Touch(const std::string& name) const {
    std::ofstream(File(name)) << "x";
    return File(name);
  }
  std::string path;
};

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The side files are small: their bytes leave the file buffer when the file is closed, and a
// device that takes none (a full disk) must make the save fail, not pass as written.
TEST(SideFiles, ASaveTheDeviceRefusesIsReportedAsFailed) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no device that is always full";
  }
  THistoryList history;
  history.Add("/anlage/pumpe.awl");
  EditorConfig options;
  TDesktopFile desktops;
  desktops.Store("Debuggen", "[Editor]\r\n1\r\n");
  const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> saves = {
      {"history", [&](const std::string& p) { return history.SaveToFile(p); }},
      {"options", [&](const std::string& p) { return options.Save(p); }},
      {"desktops", [&](const std::string& p) { return desktops.Save(p); }},
  };
  const TempFolder folder;
  for (const auto& [name, save] : saves) {
    EXPECT_TRUE(save(folder.File(name))) << name;
    EXPECT_GT(fs::file_size(folder.File(name)), 0u) << name;
    EXPECT_FALSE(save("/dev/full")) << name;
  }
}

TEST(History, KeepsFiveMostRecentWithOneSeparator) {
  TempFolder dir;
  THistoryList h;
  h.SetMaxCount(5);
  for (int i = 1; i <= 6; ++i) h.Add(dir.Touch("p" + std::to_string(i) + ".AWL"));
  ASSERT_EQ(h.Count(), 5);
  EXPECT_EQ(h.Get(0), dir.File("p6.AWL"));
  EXPECT_EQ(h.Get(4), dir.File("p2.AWL"));
  h.Add(dir.File("p4.AWL"));
  EXPECT_EQ(h.Count(), 5);
  EXPECT_EQ(h.Get(0), dir.File("p4.AWL"));
  EXPECT_EQ(h.Get(1), dir.File("p6.AWL"));

  const auto menu = h.InlineMenuPlan();
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(std::count_if(menu.begin(), menu.end(), [](auto& m) { return m.caption == "-"; }), 1);
  EXPECT_EQ(menu[0].caption, "-");
  EXPECT_EQ(menu[1].caption, "&5 " + dir.File("p4.AWL"));  // most recent on top, highest number
  EXPECT_EQ(menu[5].caption, "&1 " + dir.File("p2.AWL"));
  EXPECT_EQ(h.PopupPlan()[0].caption, "&1 " + dir.File("p4.AWL"));
  h.SetFilter(dir.File("p6.AWL"));  // a filter the temporary folder's own name cannot match
  ASSERT_EQ(h.InlineMenuPlan().size(), 2u);
  EXPECT_EQ(h.InlineMenuPlan()[1].index, 1);
}

TEST(History, FileRoundTripDropsMissingFilesAndNeverReadsBeyondTheMaximum) {
  TempFolder dir;
  std::string text;
  for (int n = 0; n < 8; ++n) text += "last awl file " + std::to_string(n) + "=" + dir.Touch("f" + std::to_string(n)) + "\r\n";
  fs::remove(dir.File("f1"));
  std::ofstream(dir.File("h.HST"), std::ios::binary) << text;
  THistoryList h;
  h.SetMaxCount(5);
  h.LoadFromFile(dir.File("h.HST"));
  ASSERT_EQ(h.Count(), 4);
  EXPECT_EQ(h.Get(0), dir.File("f0"));
  EXPECT_EQ(h.Get(3), dir.File("f4"));
  ASSERT_TRUE(h.SaveToFile(dir.File("out.HST")));
  // Windows-1252 text, the folder's letters included.
  auto cp = [&](const std::string& name) { return rtl::Utf8ToCp1252(dir.File(name)); };
  EXPECT_EQ(ReadAll(dir.File("out.HST")), "LAST AWL FILE 0=" + cp("f0") + "\r\nLAST AWL FILE 1=" + cp("f2") +
                                              "\r\nLAST AWL FILE 2=" + cp("f3") + "\r\nLAST AWL FILE 3=" +
                                              cp("f4") + "\r\n");
  THistoryList none;
  none.LoadFromFile(dir.File("missing.HST"));
  EXPECT_EQ(none.Count(), 0);
}

WindowLayout SampleLayout() {
  WindowLayout l;
  l.editor = {10, 20, 739, 561};
  l.memoryDisplayMode = 1;
  l.memory = {{100, 760, 200, 300}, 2, true, true};
  l.bracketStack = {{400, 760, 200, 150}, 0, false, true};
  l.messagesShown = true;
  l.watch = {{600, 20, 739, 120}, 8, true, true};
  l.watchColumns = {120, 80, 200};
  return l;
}

TEST(Layout, RoundTripsByteForByteWithCrLf) {
  TExtStringStream out;
  WriteLayout(SampleLayout(), out);
  const std::string text = out.DataString();
  EXPECT_EQ(text.substr(0, 17), "[AWLEDITOR-DLG]\r\n");
  EXPECT_NE(text.find("[Error-DLG]\r\n1\r\n[WATCH-WINDOW]\r\n600\r\n"), std::string::npos);
  TExtStringStream in;
  in.SetDataString(text);
  WindowLayout back;
  ReadLayout(in, back);
  TExtStringStream again;
  WriteLayout(back, again);
  EXPECT_EQ(again.DataString(), text);
}

TEST(Layout, ADamagedSectionIsSkippedAndZeroNeverHides) {
  TExtStringStream in;
  in.SetDataString("[AWLEDITOR-DLG]\r\n1\r\n2\r\n3\r\n4\r\n[MEMM-DLG]\r\nx\r\n[Error-DLG]\r\n0\r\n"
                   "[WATCH-WINDOW]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n0\r\n");
  WindowLayout l;
  l.memory.shown = true;
  l.memory.bounds = {9, 9, 9, 9};
  l.watch.shown = true;
  l.messagesShown = true;
  ReadLayout(in, l);
  EXPECT_TRUE(l.editorValid);
  EXPECT_EQ(l.editor.height, 4);
  EXPECT_FALSE(l.memory.valid);
  EXPECT_EQ(l.memory.bounds.top, 9);
  EXPECT_FALSE(l.bracketStack.valid);
  EXPECT_TRUE(l.messagesShown);
  EXPECT_TRUE(l.watch.valid);
  EXPECT_TRUE(l.watch.shown);
  EXPECT_EQ(l.watchColumns[2], 8);
}

// A stored position, size or column width must leave room for a sum of two in 32 bits (a window's
// right edge is left + width): up to 2^29 - 1 either way it is taken, beyond that its section
// counts as damaged and the window stays as it was.
TEST(Layout, BoundsBeyondTheWindowRangeDamageTheirSection) {
  const int kMax = (1 << 29) - 1;
  const struct {
    int top, left, width, height, column;
    bool boundsTaken, columnTaken;
  } cases[] = {{kMax, -kMax, kMax, -kMax, kMax, true, true},
               {0, 2147483000, 2000, 10, 80, false, false},
               {kMax + 1, 0, 10, 10, 80, false, false},
               {0, 0, 10, -kMax - 1, 80, false, false},
               {0, 0, 10, 10, 2147483647, true, false}};
  for (const auto& c : cases) {
    const std::string bounds = std::to_string(c.top) + "\r\n" + std::to_string(c.left) + "\r\n" +
                               std::to_string(c.width) + "\r\n" + std::to_string(c.height) + "\r\n";
    TExtStringStream in;
    in.SetDataString("[AWLEDITOR-DLG]\r\n" + bounds + "[CPU-KL-STACK]\r\n" + bounds + "0\r\n1\r\n" +
                     "[WATCH-WINDOW]\r\n" + bounds + "0\r\n" + std::to_string(c.column) + "\r\n60\r\n100\r\n1\r\n");
    WindowLayout l;
    ReadLayout(in, l);
    SCOPED_TRACE(bounds + std::to_string(c.column));
    EXPECT_EQ(l.editorValid, c.boundsTaken);
    EXPECT_EQ(l.editor.left, c.boundsTaken ? c.left : 0);
    EXPECT_EQ(l.bracketStack.valid, c.boundsTaken);
    EXPECT_EQ(l.bracketStack.shown, c.boundsTaken);
    EXPECT_EQ(l.bracketStack.bounds.left, c.boundsTaken ? c.left : 0);
    EXPECT_EQ(l.watch.valid, c.boundsTaken);
    EXPECT_EQ(l.watch.shown, c.columnTaken);
    EXPECT_EQ(l.watchColumns[0], c.columnTaken ? c.column : 0);
  }
}

// The memory window takes its display mode as soon as the mode is read: damaged bounds after it
// skip the rest of the section (bounds, dock state, visibility), not the mode.
TEST(Layout, TheMemoryModeIsTakenBeforeItsBoundsAreRead) {
  const struct {
    const char* text;
    bool modeTaken;
    int mode;
  } cases[] = {{"[MEMM-DLG]\r\n1\r\nx\r\n1\r\n", true, 1},
               {"[MEMM-DLG]\r\n1\r\n10\r\n20\r\n", true, 1},
               {"[MEMM-DLG]\r\nx\r\n10\r\n", false, 0},
               {"[Error-DLG]\r\n1\r\n", false, 0}};
  for (const auto& c : cases) {
    TExtStringStream in;
    in.SetDataString(c.text);
    WindowLayout l;
    l.memory.bounds = {9, 9, 9, 9};
    ReadLayout(in, l);
    EXPECT_EQ(l.memoryModeValid, c.modeTaken) << c.text;
    EXPECT_EQ(l.memoryDisplayMode, c.mode) << c.text;
    EXPECT_FALSE(l.memory.valid) << c.text;
    EXPECT_FALSE(l.memory.shown) << c.text;
    EXPECT_EQ(l.memory.bounds.top, 9) << c.text;
  }
}

// A damaged dock state is passed over: the bounds before it and what follows it are taken.
TEST(Layout, ADamagedDockStateKeepsTheRestOfItsSection) {
  TExtStringStream in;
  in.SetDataString("[MEMM-DLG]\r\n1\r\n10\r\n20\r\n300\r\n200\r\nxyz\r\n1\r\n"
                   "[CPU-KL-STACK]\r\n11\r\n21\r\n301\r\n201\r\n?\r\n1\r\n"
                   "[WATCH-WINDOW]\r\n12\r\n22\r\n302\r\n202\r\n-\r\n5\r\n6\r\n7\r\n1\r\n");
  WindowLayout l;
  for (ToolWindowLayout* t : {&l.memory, &l.bracketStack, &l.watch}) t->dockState = 0x004;
  ReadLayout(in, l);
  EXPECT_EQ(l.memoryDisplayMode, 1);
  int n = 0;
  for (const ToolWindowLayout* t : {&l.memory, &l.bracketStack, &l.watch}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(t->valid);
    EXPECT_EQ(t->bounds.top, 10 + n);
    EXPECT_EQ(t->bounds.left, 20 + n);
    EXPECT_EQ(t->bounds.width, 300 + n);
    EXPECT_EQ(t->bounds.height, 200 + n);
    EXPECT_EQ(t->dockState, 0x004);  // as it was
    EXPECT_TRUE(t->shown);
    ++n;
  }
  EXPECT_EQ(l.watchColumns, (std::array<int, 3>{5, 6, 7}));
}

TEST(Desktops, StoreDeleteAndRoundTrip) {
  TempFolder dir;
  TExtStringStream a, b;
  WriteLayout(SampleLayout(), a);
  WindowLayout other = SampleLayout();
  other.editor.top = 77;
  WriteLayout(other, b);

  TDesktopFile d;
  d.Load(dir.File("missing.DSK"));
  EXPECT_TRUE(d.Names().empty());
  d.Store("zwei", a.DataString());
  d.Store("Eins", a.DataString());
  ASSERT_EQ(d.Names(), (std::vector<std::string>{"Eins", "zwei"}));
  EXPECT_EQ(d.Selected(), 0);
  d.Store("ZWEI", b.DataString());  // same desktop, another case: the stored layout stays
  ASSERT_EQ(d.Names().size(), 2u);
  EXPECT_EQ(d.LayoutOf(1), a.DataString());
  EXPECT_EQ(d.SelectedName(), "zwei");
  d.Store("zwei", b.DataString());  // the exact name takes the new one
  EXPECT_EQ(d.LayoutOf(1), b.DataString());
  ASSERT_TRUE(d.Save(dir.File("d.DSK")));
  const std::string text = ReadAll(dir.File("d.DSK"));
  EXPECT_EQ(text.rfind("[SECTIONS-IN-THIS-FILE]\r\n2\r\nEins\r\nzwei\r\n1\r\n<Eins>\r\n[AWLEDITOR-DLG]\r\n", 0), 0u);

  TDesktopFile back;
  back.Load(dir.File("d.DSK"));
  EXPECT_EQ(back.Text(), text);
  EXPECT_EQ(back.LayoutOf(0), a.DataString());
  back.Remove("EINS");
  EXPECT_EQ(back.Selected(), -1);
  EXPECT_EQ(back.Names(), std::vector<std::string>{"zwei"});
  EXPECT_EQ(back.LayoutOf(0), b.DataString());

  TDesktopFile damaged;
  damaged.Parse("[SECTIONS-IN-THIS-FILE]\r\n3\r\nA\r\n");
  EXPECT_EQ(damaged.Names(), std::vector<std::string>{"A"});
  EXPECT_EQ(damaged.Selected(), -1);
}

// Desktop names are one name whatever the case of their letters, umlauts included, and the list
// keeps the program's case-insensitive order (the upper-cased Windows-1252 text: "\u20AC" is 0x80,
// "\u00DC" 0xDC) also when the file was written in another one.
TEST(Desktops, NamesDifferingInTheCaseOfAnyLetterAreOneDesktopInTheListsOrder) {
  TDesktopFile d;
  d.Store("\u00DCbersicht", "[A]\r\n");
  d.Store("\u00FCbersicht", "[B]\r\n");  // the same desktop: its stored layout stays
  for (const char* name : {"Zeiger", "\u20ACuro", "alpha", "\u00C4nderung"}) d.Store(name, "[C]\r\n");
  EXPECT_EQ(d.Names(), (std::vector<std::string>{"alpha", "Zeiger", "\u20ACuro", "\u00C4nderung", "\u00DCbersicht"}));
  EXPECT_EQ(d.LayoutOf(d.IndexOf("\u00DCBERSICHT")), "[A]\r\n");
  d.Store("\u00E4NDERUNG", "[D]\r\n");
  EXPECT_EQ(d.SelectedName(), "\u00C4nderung");
  d.Remove("\u00FCBERSICHT");
  EXPECT_EQ(d.Names().size(), 4u);

  TDesktopFile read;
  read.Parse("[SECTIONS-IN-THIS-FILE]\r\n3\r\n\u00DCbersicht\r\nZeta\r\nalpha\r\n1\r\n"
             "<\u00DCbersicht>\r\n[U]\r\n<Zeta>\r\n[Z]\r\n<alpha>\r\n[A]\r\n");
  EXPECT_EQ(read.Names(), (std::vector<std::string>{"alpha", "Zeta", "\u00DCbersicht"}));
  EXPECT_EQ(read.SelectedName(), "Zeta");
  EXPECT_EQ(read.LayoutOf(0), "[A]\r\n");
  EXPECT_EQ(read.LayoutOf(2), "[U]\r\n");
  read.Store("beta", "[B]\r\n");
  EXPECT_EQ(read.Names(), (std::vector<std::string>{"alpha", "beta", "Zeta", "\u00DCbersicht"}));
}

const char kProgram[] = "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n         LD    1\n         ST    Y";

struct FileFixture : ::testing::Test {
  TempFolder dir;
  test::HeadlessView view;
  TAWLEditor editor{view, "/opt/velix/RELVO.so", dir.path, plc::test::StandingWatchdog()};
};

TEST_F(FileFixture, NewWithChangesAsksAndCancelKeepsEverything) {
  view.text = kProgram;
  view.modified = true;
  editor.SetFileName(dir.File("a.AWL"));
  editor.ToggleBreakpoint(5);
  view.answers = {DialogAnswer::Cancel};
  EXPECT_FALSE(editor.NewProgram());
  ASSERT_EQ(view.questions.size(), 1u);
  EXPECT_EQ(view.questions[0],
            "Änderungen müssen zur Ausführung der Simulation gespeichert werden. Jetzt \"Speichern unter...\" "
            "(Bei \"Nein\" werden die Änderungen verworfen!) ?");
  EXPECT_EQ(view.text, kProgram);
  EXPECT_EQ(editor.CurrentFile(), dir.File("a.AWL"));
  EXPECT_TRUE(editor.RunPlc().Breakpoints().HasBreakpointAt(5));

  // Yes with the save dialog cancelled must not discard the program either.
  view.answers = {DialogAnswer::Yes};
  EXPECT_FALSE(editor.NewProgram());
  EXPECT_EQ(view.text, kProgram);

  // Yes with a save into a folder that does not exist: reported, program kept.
  view.answers = {DialogAnswer::Yes};
  view.fileNames = {dir.File("no/such/folder/x.AWL")};
  EXPECT_FALSE(editor.NewProgram());
  EXPECT_EQ(view.text, kProgram);
  EXPECT_EQ(editor.CurrentFile(), dir.File("a.AWL"));
  EXPECT_EQ(view.informed.size(), 1u);

  view.answers = {DialogAnswer::Yes};
  view.fileNames = {dir.File("saved.AWL")};
  EXPECT_TRUE(editor.NewProgram());
  EXPECT_EQ(view.text, "");
  EXPECT_EQ(editor.CurrentFile(), "*.AWL");
  EXPECT_EQ(editor.RunPlc().Breakpoints().Count(), 0);
  EXPECT_TRUE(fs::exists(dir.File("saved.AWL")));
  EXPECT_EQ(editor.History().Get(0), dir.File("saved.AWL"));
}

TEST_F(FileFixture, NewKeepsProtectedDeclarationsAndStartsABody) {
  // kProgram: 1 PROGRAM, 2 VAR_OUTPUT, 3 Y, 4 END_VAR, 5 LD, 6 ST.
  struct Case {
    int protectedLines;
    std::string text;
    int caretLine, caretColumn;
  };
  const Case cases[] = {
      {0, "", 3, 7},  // the caret is the control's business
      {4, "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n\n    \n    RET", 6, 5},
      {1, "PROGRAM P\n\n    \n    RET", 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protectedLines);
    view.text = kProgram;
    view.modified = false;
    view.protectedLines = c.protectedLines;
    view.caretLine = 3;
    view.caretColumn = 7;
    editor.ToggleBreakpoint(5);
    ASSERT_TRUE(editor.NewProgram());
    EXPECT_EQ(view.text, c.text);
    EXPECT_EQ(view.caretLine, c.caretLine);
    EXPECT_EQ(view.caretColumn, c.caretColumn);
    EXPECT_EQ(editor.RunPlc().Breakpoints().Count(), 0);
    EXPECT_FALSE(view.modified);
  }
}

TEST(FileNames, DefaultExtensionAndRtfProposal) {
  struct Case {
    const char* chosen;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"/t/prog", "AWL", "/t/prog.AWL"},   {"/t/prog.awl", "AWL", "/t/prog.awl"},
      {"/t/a.b/prog", "AWL", "/t/a.b/prog.AWL"}, {"/t/export", "RTF", "/t/export.RTF"},
      {"/t/export.rtf", "RTF", "/t/export.rtf"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.chosen, c.extension), c.expected) << c.chosen;
  EXPECT_EQ(RtfFileProposal("/a/b/P.AWL"), "/a/b/P.rtf");
  EXPECT_EQ(RtfFileProposal("*.AWL"), "*.rtf");
}

// A CR alone (pasted from another program) ends a line in the edit control and for the
// compiler; the program file holds it as a line end too, and a final line end is kept as the
// empty line after it, so the program reopens as it was saved and compiled.
TEST_F(FileFixture, ALoneCarriageReturnIsSavedAsALineEnd) {
  view.text = "PROGRAM P\rVAR_OUTPUT\r\n    Y : INT;\nEND_VAR\n         LD    1\r         ST    Y\n";
  view.fileNames = {dir.File("cr.AWL")};
  ASSERT_TRUE(editor.SaveAs());
  const std::string file = ReadAll(dir.File("cr.AWL"));
  EXPECT_EQ(file.substr(0, file.find("[<<<END-OF-AWL>>>]")),
            "[AWL]\r\nPROGRAM P\r\nVAR_OUTPUT\r\n    Y : INT;\r\nEND_VAR\r\n         LD    1\r\n         ST    Y\r\n\r\n");
  ASSERT_TRUE(editor.OpenAWLFile(dir.File("cr.AWL")));
  EXPECT_EQ(view.text, "PROGRAM P\nVAR_OUTPUT\n    Y : INT;\nEND_VAR\n         LD    1\n         ST    Y\n");
  EXPECT_TRUE(editor.IsCompiled());
  ASSERT_TRUE(editor.Save());
  EXPECT_EQ(ReadAll(dir.File("cr.AWL")), file);
}

// The program file is Windows-1252: a letter it lacks is saved as "?", and the save says which
// (each once) instead of passing as a whole success; a program it can hold is saved without a word.
TEST_F(FileFixture, SavingLettersTheFileCannotHoldNamesThem) {
  const struct {
    std::string Text;
    const char* Letters;  // named in the warning; none without one
  } cases[] = {
      {std::string(kProgram) + "\n(* Y \u2265 5, \u03A9, \u0394, \u2265, M\u00FCller \u20AC *)\n", "\u2265 \u03A9 \u0394"},
      {std::string(kProgram) + "\n(* M\u00FCller \u20AC \u00DF *)\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    view.informed.clear();
    view.text = c.Text;
    view.fileNames = {dir.File("w.AWL")};
    ASSERT_TRUE(editor.SaveAs());
    if (c.Letters == nullptr) {
      EXPECT_TRUE(view.informed.empty());
    } else {
      EXPECT_EQ(view.informed, std::vector<std::string>{"Die Programmdatei " + dir.File("w.AWL") +
                                                        " kann diese Zeichen nicht aufnehmen; sie wurden als "
                                                        "\"?\" gespeichert: " + c.Letters});
    }
    // The file form stays: the letters are "?" in it, the others its Windows-1252 bytes.
    ASSERT_TRUE(editor.OpenAWLFile(dir.File("w.AWL")));
    EXPECT_EQ(view.text, c.Letters == nullptr ? c.Text : std::string(kProgram) + "\n(* Y ? 5, ?, ?, ?, M\u00FCller \u20AC *)\n");
  }
}

// A text of one line end, or ending in empty lines, keeps them through saving and opening.
TEST_F(FileFixture, FinalEmptyLinesAreKept) {
  const std::string texts[] = {"\n", "PROGRAM P\n\n", "\r", ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string name = dir.File("e" + std::to_string(text.size()) + std::to_string(text[0] == '\r') + ".AWL");
    view.text = text;
    view.fileNames = {name};
    ASSERT_TRUE(editor.SaveAs());
    ASSERT_TRUE(editor.OpenAWLFile(name));
    EXPECT_EQ(view.text, text == "\r" ? "\n" : text);
  }
}

TEST_F(FileFixture, SaveAndOpenRoundTripTheProgram) {
  view.text = kProgram;
  view.modified = true;
  view.fileNames = {dir.File("p.AWL")};
  ASSERT_TRUE(editor.SaveAs());
  EXPECT_FALSE(view.modified);
  EXPECT_EQ(editor.CurrentFile(), dir.File("p.AWL"));
  const std::string file = ReadAll(dir.File("p.AWL"));
  EXPECT_NE(file.find("[AWL]\r\nPROGRAM P\r\n"), std::string::npos);

  ASSERT_TRUE(editor.NewProgram());
  view.fileNames = {dir.File("p.AWL")};
  ASSERT_TRUE(editor.Open());
  EXPECT_EQ(view.text, kProgram);
  EXPECT_TRUE(editor.IsCompiled());
  EXPECT_EQ(view.caption, "AWL-Editor [" + dir.File("p.AWL") + "]");

  // Changed on disk behind the editor's back: reloaded before the next run.
  view.text = "changed";
  std::ofstream(dir.File("p.AWL"), std::ios::binary | std::ios::app) << "\r\n";
  fs::last_write_time(dir.File("p.AWL"), fs::last_write_time(dir.File("p.AWL")) + std::chrono::seconds(5));
  editor.ReloadIfChanged();
  EXPECT_EQ(view.text, kProgram);

  EXPECT_FALSE(editor.OpenAWLFile(dir.File("none.AWL")));
  EXPECT_EQ(view.informed.size(), 1u);
  EXPECT_EQ(editor.CurrentFile(), dir.File("p.AWL"));

  EXPECT_EQ(editor.CloseRequested(), CloseAction::Hide);
  EXPECT_NE(ReadAll(editor.HistoryFilePath()).find("LAST AWL FILE 0=" + rtl::Utf8ToCp1252(dir.File("p.AWL"))),
            std::string::npos);
}


// Every stored height maps to a size without leaving the int range: negative heights are point
// sizes at 96 dpi, positive ones pixel heights; the writer gives back what the reader takes.
// The side files are Windows-1252 text: paths, font and desktop names keep their letters, a text
// with a character beyond Windows-1252 keeps its UTF-8 bytes, and history and settings files
// earlier builds wrote in UTF-8 read back the same.
TEST(SideFiles, TextsAreStoredInWindows1252AndReadBackLetterForLetter) {
  TempFolder dir;
  const std::string program = dir.Touch("M\u00FCller.awl");
  const std::string programBytes = rtl::Utf8ToCp1252(dir.path) + "/M\xFCller.awl";
  const std::string wide = dir.Touch("\u4E2D.awl");

  THistoryList h;
  h.Add(wide);
  h.Add(program);
  ASSERT_TRUE(h.SaveToFile(dir.File("h.HST")));
  EXPECT_EQ(ReadAll(dir.File("h.HST")), h.FileText());  // one character beyond: all UTF-8
  THistoryList one;
  one.Add(program);
  ASSERT_TRUE(one.SaveToFile(dir.File("h.HST")));
  EXPECT_EQ(ReadAll(dir.File("h.HST")), "LAST AWL FILE 0=" + programBytes + "\r\n");
  for (const std::string& bytes : {ReadAll(dir.File("h.HST")), one.FileText()}) {
    std::ofstream(dir.File("in.HST"), std::ios::binary) << bytes;
    THistoryList back;
    back.LoadFromFile(dir.File("in.HST"));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Get(0), program);
  }

  EditorConfig c;
  c.fontName = "Schrift \u20AC";
  c.fontHeight = -13;
  c.searchFolders = {dir.path + "/M\u00FCller"};
  fs::create_directories(c.searchFolders[0]);  // a file of earlier builds reads in UTF-8 where that names the folder
  ASSERT_TRUE(c.Save(dir.File("o.CFG")));
  EXPECT_EQ(ReadAll(dir.File("o.CFG")), "Schrift \x80\r\n-13\r\n1\r\n" + rtl::Utf8ToCp1252(dir.path) + "/M\xFCller\r\n");
  for (const std::string& bytes : {ReadAll(dir.File("o.CFG")), c.Text()}) {
    std::ofstream(dir.File("in.CFG"), std::ios::binary) << bytes;
    EXPECT_EQ(EditorConfig::Load(dir.File("in.CFG")).Text(), c.Text());
  }

  TDesktopFile d;
  d.Store("B\u00FCro", "[X]\r\n");
  ASSERT_TRUE(d.Save(dir.File("d.DSK")));
  EXPECT_EQ(ReadAll(dir.File("d.DSK")), "[SECTIONS-IN-THIS-FILE]\r\n1\r\nB\xFCro\r\n0\r\n<B\xFCro>\r\n[X]\r\n");
  // The desktop file without the mark is Windows-1252 only: the UTF-8 text in memory, written
  // so by earlier builds, reads as the Windows-1252 letters of its bytes.
  for (const auto& [bytes, name] : {std::pair{ReadAll(dir.File("d.DSK")), std::string("B\u00FCro")},
                                    std::pair{d.Text(), std::string("B\u00C3\u00BCro")}}) {
    std::ofstream(dir.File("in.DSK"), std::ios::binary) << bytes;
    TDesktopFile back;
    back.Load(dir.File("in.DSK"));
    EXPECT_EQ(back.Names(), std::vector<std::string>{name});
    EXPECT_EQ(back.LayoutOf(0), "[X]\r\n");
  }
}

// The desktop file is read in the code page that wrote it: Windows-1252 letters that form UTF-8
// by chance ("\u00C4\u20AC" is C4 80, "\u00DF\u00B0" DF B0, "\u00C3\u00BC" C3 BC) come back as
// written, a name beyond Windows-1252 (the file then written in UTF-8, marked) too. A file
// without the mark is Windows-1252 whatever else its bytes could be.
TEST(Desktops, NamesComeBackInTheCodePageTheFileWasWrittenIn) {
  TempFolder dir;
  const struct {
    const char* Name;
    const char* Bytes;  // the name's line in the file
  } cases[] = {{"Regler \u00C4\u20AC", "Regler \xC4\x80"},
               {"Ma\u00DF\u00B0", "Ma\xDF\xB0"},
               {"Gr\u00F6\u00DFe", "Gr\xF6\xDF" "e"},
               {"\u00DC\u00B2-Regler", "\xDC\xB2-Regler"},
               {"\u00C3\u00BCbersicht", "\xC3\xBC" "bersicht"},
               {"\u00C2\u00B0C Anzeige", "\xC2\xB0" "C Anzeige"},
               {"\u4E2D \u00C4\u20AC", "\xE4\xB8\xAD \xC3\x84\xE2\x82\xAC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesktopFile d;
    d.Store(c.Name, "[X]\r\n");
    ASSERT_TRUE(d.Save(dir.File("d.DSK")));
    EXPECT_NE(ReadAll(dir.File("d.DSK")).find(std::string("\r\n") + c.Bytes + "\r\n"), std::string::npos);
    TDesktopFile back;
    back.Load(dir.File("d.DSK"));
    EXPECT_EQ(back.Names(), std::vector<std::string>{c.Name});
    EXPECT_EQ(back.SelectedName(), c.Name);
    EXPECT_EQ(back.LayoutOf(0), "[X]\r\n");
  }
  // A peer's file without the mark: its bytes are Windows-1252 letters even where they would
  // form UTF-8 (C3 B6 is "\u00C3\u00B6", not "\u00F6").
  std::ofstream(dir.File("peer.DSK"), std::ios::binary)
      << "[SECTIONS-IN-THIS-FILE]\r\n1\r\nGr\xC3\xB6\xC3\x9F" "e\r\n0\r\n<Gr\xC3\xB6\xC3\x9F" "e>\r\n[X]\r\n";
  TDesktopFile peer;
  peer.Load(dir.File("peer.DSK"));
  EXPECT_EQ(peer.Names(), std::vector<std::string>{"Gr\u00C3\u00B6\u00C3\u0178e"});
  EXPECT_EQ(peer.LayoutOf(0), "[X]\r\n");
}

// Paths in the history and folders in the settings are Windows-1252 letters. Letters such as
// "Ä€" or "ß°" form UTF-8 by chance: they keep their Windows-1252 reading where it names the file
// or folder; a line in UTF-8 (beyond Windows-1252, or of earlier builds) is read so where only
// that names one. The font name follows the file's folders.
TEST(SideFiles, NamesAreReadInTheCodePageThatNamesTheFile) {
  const struct {
    const char* Name;
    bool Utf8Line;
  } cases[] = {{"Kessel_\u00C4\u20AC", false}, {"Ma\u00DF\u00B0", false},   {"\u00DC\u00B2-", false},
               {"\u00D6\u00A7", false},        {"Gr\u00F6\u00DFe", false},  {"Gr\u00F6\u00DFe", true},
               {"Kessel_\u00C4\u20AC", true},  {"\u4E2D", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.Utf8Line ? " in UTF-8" : ""));
    TempFolder dir;
    const std::string program = dir.Touch(std::string(c.Name) + ".awl");
    const std::string folder = dir.File(std::string(c.Name) + "-Ordner");
    fs::create_directories(folder);
    auto bytes = [&](const std::string& name) { return c.Utf8Line ? name : rtl::Utf8ToCp1252(name); };
    std::ofstream(dir.File("h.HST"), std::ios::binary) << "LAST AWL FILE 0=" + bytes(program) + "\r\n";
    THistoryList h;
    h.LoadFromFile(dir.File("h.HST"));
    ASSERT_EQ(h.Count(), 1);
    EXPECT_EQ(h.Get(0), program);
    std::ofstream(dir.File("o.CFG"), std::ios::binary) << bytes("Schrift " + std::string(c.Name)) + "\r\n-13\r\n1\r\n" +
                                                            bytes(folder) + "\r\n";
    const EditorConfig read = EditorConfig::Load(dir.File("o.CFG"));
    EXPECT_EQ(read.searchFolders, std::vector<std::string>{folder});
    EXPECT_EQ(read.fontName, "Schrift " + std::string(c.Name));
  }
}

// The RTF file is Windows-1252 text in ASCII escapes: a font name with an umlaut included.
TEST(RtfExport, FontNameIsEscapedLikeTheText) {
  const std::string rtf = AwlToRtf("(* f\u00FCr *) LD 1", "Schrift \u00FC{1}", 10);
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fnil Schrift \\'FC\\{1\\};}}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("f\\'FCr"), std::string::npos) << rtf;
  EXPECT_EQ(std::count_if(rtf.begin(), rtf.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0);
}

TEST(Options, EveryStoredFontHeightMapsToASize) {
  const struct {
    int32_t height;
    int points, pixels;
  } cases[] = {{-13, 10, 0},           {-16, 12, 0},          {-1, 1, 0},
               {0, 0, 0},              {20, 0, 20},           {-29826162, 22369622, 0},
               {-2147483647 - 1, 1610612736, 0}, {2147483647, 0, 2147483647}};
  for (const auto& c : cases) {
    const EditorFontSize size = FontSizeOfHeight(c.height);
    EXPECT_EQ(size.points, c.points) << c.height;
    EXPECT_EQ(size.pixels, c.pixels) << c.height;
    const int32_t back = HeightOfFont(size.points > 0 ? size.points : -1, size.pixels);
    EXPECT_EQ(FontSizeOfHeight(back).points, size.points) << c.height;
    EXPECT_EQ(FontSizeOfHeight(back).pixels, size.pixels) << c.height;
  }
  EXPECT_EQ(HeightOfFont(-1, 17), 17) << "a font given in pixels keeps its pixel height";
  EXPECT_EQ(HeightOfFont(12, -1), -16);
}

TEST(Options, RoundTripAndUnreadableFilesGiveDefaults) {
  TempFolder dir;
  EditorConfig c;
  c.fontName = "DejaVu Sans Mono";
  c.fontHeight = -16;
  c.searchFolders = {"/srv/awl", "/home/u/prog s"};
  ASSERT_TRUE(c.Save(dir.File("o.CFG")));
  EXPECT_EQ(ReadAll(dir.File("o.CFG")), "DejaVu Sans Mono\r\n-16\r\n2\r\n/srv/awl\r\n/home/u/prog s\r\n");
  const EditorConfig back = EditorConfig::Load(dir.File("o.CFG"));
  EXPECT_EQ(back.Text(), c.Text());
  for (const char* bad : {"Font\r\nzehn\r\n", "Font\r\n-13\r\n3\r\n/a\r\n", ""}) {
    std::ofstream(dir.File("bad.CFG"), std::ios::binary) << bad;
    const EditorConfig d = EditorConfig::Load(dir.File("bad.CFG"));
    EXPECT_EQ(d.Text(), EditorConfig().Text()) << bad;
  }
  EXPECT_EQ(EditorConfig::Load(dir.File("none.CFG")).Text(), EditorConfig().Text());
}

}  // namespace
}  // namespace velix::plc::editor

namespace velix::plc::editor {
namespace {

TEST_F(FileFixture, DesktopsStoreAndApplyTheWindowLayout) {
  view.layout = SampleLayout();
  ASSERT_TRUE(editor.SaveDesktop("Debug"));
  view.layout.editor.top = 300;
  ASSERT_TRUE(editor.SaveDesktop("DEBUG"));  // the same desktop in another case: its layout stays
  TDesktopFile stored;
  stored.Load(editor.DesktopFilePath());
  ASSERT_EQ(stored.Names(), std::vector<std::string>{"Debug"});
  EXPECT_EQ(stored.Selected(), 0);
  TExtStringStream first;
  WriteLayout(SampleLayout(), first);
  EXPECT_EQ(stored.LayoutOf(0), first.DataString());
  ASSERT_TRUE(editor.SaveDesktop("Debug"));  // the exact name stores the current layout

  view.layout = WindowLayout();
  view.layout.watch.shown = true;
  ASSERT_TRUE(editor.LoadDesktop("debug"));
  EXPECT_EQ(view.layout.editor.top, 300);
  EXPECT_EQ(view.layout.watchColumns[1], 80);
  EXPECT_TRUE(view.layout.watch.shown);
  EXPECT_FALSE(editor.LoadDesktop("Anders"));

  editor.SaveLayout(editor.LayoutText());
  editor.SaveLayout(editor.LayoutText());  // its own text is emptied first
  TExtStringStream once;
  WriteLayout(view.layout, once);
  EXPECT_EQ(editor.LayoutText().DataString(), once.DataString());

  ASSERT_TRUE(editor.DeleteDesktop("DEBUG"));
  stored.Load(editor.DesktopFilePath());
  EXPECT_TRUE(stored.Names().empty());
}

}  // namespace
}  // namespace velix::plc::editor
