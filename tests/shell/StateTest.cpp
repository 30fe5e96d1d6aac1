// Main-form state: defaults, settings of the "VELIX" subkey, history, search folders and the
// command line.
#include <unistd.h>

#include "platform/SettingsStore.h"
#include "shell/CommandLine.h"
#include "shell/CommandLineApply.h"
#include "tests/shell/ShellFixture.h"

namespace velix::shell::test {
namespace {

// Adds nothing to ShellTest and only names this group; each test works on the fixture's form, its
// scratch folder dir and the posted list of commands.
class StateTest : public ShellTest {};

TEST_F(StateTest, SetDefaultsRestoresTheStartValues) {
  // Every field is first moved off its start value, so each expectation below holds only if
  // SetDefaults wrote the value back.
  form.EndTime = 3, form.StepSize = 1, form.RealTime = true, form.ProgressDisplay = 0;
  form.TolerateLateness = false, form.ThreadPriority = 6, form.RangeCheck = false;
  form.LogicHigh = 1, form.SystemFileName = "x.bsy", form.StepCount = 7, form.Paused = true;
  form.FilePassword = "a", form.LockPassword = "b", form.Locked = true, form.ReadOnly = true;
  form.FileAccessMode = 2, form.SingleStepRequested = false, form.IntegrationMethod = 2;
  form.SetDefaults();
  // A newly built form is the reference for RealTime, so that check holds whatever start value the
  // constructor picks.
  TMainForm fresh;
  EXPECT_EQ(form.EndTime, 10.0L);
  EXPECT_EQ(form.StepSize, 0.1L);
  EXPECT_EQ(form.RealTime, fresh.RealTime);
  EXPECT_EQ(form.ProgressDisplay, 2);
  EXPECT_TRUE(form.TolerateLateness);
  EXPECT_EQ(form.ThreadPriority, 4);
  EXPECT_TRUE(form.RangeCheck);
  EXPECT_EQ(form.LogicHigh, 5.0L);
  // LogicThreshold is never set above; 2.5 is half of the 5.0 that LogicHigh is reset to.
  EXPECT_EQ(form.LogicThreshold, 2.5L);
  EXPECT_EQ(form.SystemFileName, "*.BSY");
  EXPECT_EQ(form.StepCount, -1);
  EXPECT_FALSE(form.Paused || form.Locked || form.ReadOnly);
  EXPECT_TRUE(form.FilePassword.empty() && form.LockPassword.empty());
  EXPECT_EQ(form.FileAccessMode, 0);
  EXPECT_TRUE(form.SingleStepRequested);
  EXPECT_EQ(form.IntegrationMethod, 0);
  // These four checks read fresh, the values a new form starts with, not the form that SetDefaults
  // reset.
  EXPECT_EQ(fresh.OptControlPars, studies::TParOptControlPars{});
  EXPECT_EQ(fresh.HistoryList.size(), 5u);
  EXPECT_EQ(fresh.NewConnectionColour, RGB(0, 0, 255));
  EXPECT_EQ(fresh.ConnectionStyle, 6);
}

// The history has five slots, and a name is matched without regard to letter case, umlauts
// included.
TEST_F(StateTest, HistoryKeepsFiveDistinctEntriesMostRecentFirst) {
  struct Case {
    std::vector<std::string> Before;
    const char* Opened;
    std::vector<std::string> After;
  };
  // Tracing the rows: "C" moves to the front and the others keep their order; a new "F" pushes "E"
  // out; "a" already heads the list as "A", which leaves it untouched; "e" matches the last entry,
  // which is taken out and put first in the new spelling; "Ä.BSY" against a leading "ä.bsy"
  // changes nothing.
  const Case cases[] = {
      {{"A", "B", "C", "D", "E"}, "C", {"C", "A", "B", "D", "E"}},
      {{"A", "B", "C", "D", "E"}, "F", {"F", "A", "B", "C", "D"}},
      {{"A", "B", "C", "D", "E"}, "a", {"A", "B", "C", "D", "E"}},
      {{"A", "B", "C", "D", "E"}, "e", {"e", "A", "B", "C", "D"}},
      {{"A", "", "", "", ""}, "B", {"B", "A", "", "", ""}},
      {{"", "", "", "", ""}, "Ä.BSY", {"Ä.BSY", "", "", "", ""}},
      {{"ä.bsy", "B", "", "", ""}, "Ä.BSY", {"ä.bsy", "B", "", "", ""}},
  };
  int rebuilt = 0;
  // Counts the calls of OnHistoryChanged so the test can tell a real change from a no-op.
  form.OnHistoryChanged = [&] { ++rebuilt; };
  for (const Case& c : cases) {
    // Each case starts from its own list, so the cases do not depend on one another.
    form.HistoryList = c.Before;
    form.AddToHistory(c.Opened);
    EXPECT_EQ(form.HistoryList, c.After) << c.Opened;
  }
  // Of the seven cases, the "a" and "Ä.BSY" cases leave the list as it was and raise no change: 7
  // - 2 = 5 calls.
  EXPECT_EQ(rebuilt, 5);
}

TEST_F(StateTest, CommandLine) {
  struct Case {
    std::vector<std::string> Args;
    const char* File;
    std::vector<char> Switches;
    // Arguments that start with "/" but name no switch are collected here rather than taken as the
    // file.
    std::vector<std::string> Unknown = {};  // passed over
  };
  // From the rows: a switch letter is kept upper case ("/s" gives 'S'); the last plain argument
  // wins ("a", "b" gives "b"); a name without a dot in its last part gets ".BSY", and a dot in a
  // folder ("u.v") does not count; "/Start" yields neither a switch nor an unknown entry; "/s"
  // alone yields no switch, but "/C" does.
  const Case cases[] = {
      {{"x.bsy", "/s"}, "x.bsy", {'S'}},
      {{"/s"}, "", {}},
      {{"a", "b", "/C"}, "b.BSY", {'C'}},
      {{"/home/u/Sim/x.bsy", "/e"}, "/home/u/Sim/x.bsy", {'E'}},
      {{"/home/u/Sim/anlage"}, "/home/u/Sim/anlage.BSY", {}},
      {{"/home/u.v/Sim/anlage", "/O", "/S"}, "/home/u.v/Sim/anlage.BSY", {'O', 'S'}},
      {{"/Start", "y.sbl"}, "y.sbl", {}},
      {{}, "", {}},
      // A "-" starts no switch: such an argument is a name like any other.
      {{"x.bsy", "-s"}, "-s.BSY", {}},
      {{"x.bsy", "-c", "/S"}, "-c.BSY", {'S'}},
      {{"-e"}, "-e.BSY", {}},
      // "/" and a character that names no switch is neither a switch nor the file.
      {{"x.bsy", "/X"}, "x.bsy", {}, {"/X"}},
      {{"x.bsy", "/q", "/s", "/7"}, "x.bsy", {'S'}, {"/q", "/7"}},
      {{"/X", "/C"}, "", {'C'}, {"/X"}},
  };
  for (const Case& c : cases) {
    const TCommandLine cmd = ParseCommandLine(c.Args);
    // A failing case is marked only by its argument count.
    EXPECT_EQ(cmd.FileName, c.File) << c.Args.size();
    EXPECT_EQ(cmd.Switches, c.Switches) << c.Args.size();
    EXPECT_EQ(cmd.UnknownSwitches, c.Unknown) << c.Args.size();
  }
}

// Neither an argument that names no switch nor a file that is not there shows a box; the
// missing file is told on stderr, and the switches still count.
TEST_F(StateTest, CommandLineShowsNoBoxForUnknownSwitchesOrAMissingFile) {
  // Copies the golden system file to x.bsy so that a readable file exists for the last call.
  WriteBytes(Path("x.bsy"), ReadBytes(GoldenPath()));
  std::vector<std::string> echoed;
  // With no file named, "/X" is passed over silently and "/S" still posts the start command.
  TCommandLineResult r = ApplyCommandLine(form, {"/X", "/S"}, [&](const std::string& line) { echoed.push_back(line); });
  EXPECT_TRUE(r.FileName.empty());
  EXPECT_FALSE(r.FileMissing);
  EXPECT_TRUE(echoed.empty());
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(posted, std::vector<std::string>{"&Start"});

  posted.clear();
  // "fehlt" becomes "fehlt.BSY" before the lookup; the echoed line names that extended path.
  // SystemFileName keeps its default, yet the switches are still posted.
  r = ApplyCommandLine(form, {Path("fehlt"), "/O", "/c", "/E"}, [&](const std::string& line) { echoed.push_back(line); });
  EXPECT_EQ(form.SystemFileName, "*.BSY");
  EXPECT_TRUE(r.FileMissing);
  EXPECT_FALSE(r.FileRefused);
  EXPECT_EQ(echoed, std::vector<std::string>{"RTVelix: Datei nicht gefunden: " + Path("fehlt.BSY")});
  EXPECT_TRUE(ui.Boxes().empty());
  // A folder of the file's name is passed over like a missing file: no box, nothing opened.
  std::filesystem::create_directories(Path("ordner.bsy"));
  echoed.clear();
  // "ordner.bsy" already has a dot, so no ".BSY" is added; the folder is reported as not found and
  // is not read as a broken file.
  r = ApplyCommandLine(form, {Path("ordner.bsy")}, [&](const std::string& line) { echoed.push_back(line); });
  EXPECT_TRUE(r.FileMissing);
  EXPECT_FALSE(r.FileBroken);
  EXPECT_EQ(echoed, std::vector<std::string>{"RTVelix: Datei nicht gefunden: " + Path("ordner.bsy")});
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(form.SystemFileName, "*.BSY");
  // The member overload takes no echo callback. "x" becomes "x.BSY", which finds x.bsy regardless
  // of case, and SystemFileName takes the spelling of the file on disk.
  r = form.ApplyCommandLine({Path("x"), "/O", "/c", "/E"});  // x.BSY finds x.bsy
  EXPECT_EQ(form.SystemFileName, Path("x.bsy"));
  EXPECT_FALSE(r.FileMissing || r.FileRefused);
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_TRUE(form.AutoOptimise);
  EXPECT_TRUE(form.CloseAfterRun);
  // The first pair comes from the call with the missing file and the second from the call above;
  // the folder call posted nothing because it had no switches.
  EXPECT_EQ(posted, (std::vector<std::string>{"O&ptimierung starten...", "Start &Endlossimulation",
                                              "O&ptimierung starten...", "Start &Endlossimulation"}));
}

TEST_F(StateTest, SearchFolders) {
  std::filesystem::create_directories(dir / "lib");
  WriteBytes(Path("lib/Tank.SBL"), "x");
  // The first folder does not exist, and the second ends in a slash; the search accepts both.
  form.SearchPaths = {Path("leer"), Path("lib") + "/"};
  // Only the file part of a backslash path is looked for in the search folders.
  std::string name = "C:\\Sim\\Tank.SBL";
  EXPECT_TRUE(form.FindFileInSearchPaths(name));
  EXPECT_EQ(name, Path("lib/Tank.SBL"));
  name = "tank.sbl";  // case differs
  EXPECT_TRUE(form.FindFileInSearchPaths(name));
  EXPECT_EQ(name, Path("lib/Tank.SBL"));
  name = "*.SBL";
  // A wildcard name matches no file.
  EXPECT_FALSE(form.FindFileInSearchPaths(name));
  name = "fehlt.sbl";
  EXPECT_FALSE(form.FindFileInSearchPaths(name));
  // When the search fails, the name is left as given.
  EXPECT_EQ(name, "fehlt.sbl");

  // A folder of the file's name is no file: neither as named nor in an earlier search folder.
  std::filesystem::create_directories(dir / "arbeit" / "Tank.SBL");
  std::filesystem::create_directories(dir / "ordner" / "TANK.sbl");
  form.SearchPaths = {Path("ordner"), Path("lib")};
  // Both spellings first hit a folder, by name or in the earlier search folder "ordner"
  // (case-blind), so the hit in lib is the one taken.
  for (const std::string& named : {Path("arbeit/Tank.SBL"), Path("arbeit/TANK.SBL")}) {
    name = named;
    EXPECT_TRUE(form.FindFileInSearchPaths(name)) << named;
    EXPECT_EQ(name, Path("lib/Tank.SBL")) << named;
  }
}

// A name a user typed keeps its letters: the search still finds the file whatever the case of
// its letters (umlauts too), and hands that file to the reader; only a search folder's hit puts
// the folder before the name's own file part.
TEST_F(StateTest, SearchFoldersKeepTheLettersOfAGivenName) {
  std::filesystem::create_directories(dir / "lib");
  std::filesystem::create_directories(dir / "Arbeit");
  WriteBytes(Path("lib/REGLER.FUZ"), "x");
  WriteBytes(Path("lib/Kühler_Ä.fuz"), "x");
  WriteBytes(Path("Arbeit/Tank.SBL"), "x");
  // The first search folder is missing; the search goes on to lib.
  form.SearchPaths = {Path("leer"), Path("lib") + "/"};
  struct TRow {
    std::string Given;
    bool Found;
    std::string Name;  // the name afterwards
    std::string File;  // the file to read
  } rows[] = {
      {Path("Arbeit/Tank.SBL"), true, Path("Arbeit/Tank.SBL"), Path("Arbeit/Tank.SBL")},
      {Path("arbeit/tank.sbl"), true, Path("arbeit/tank.sbl"), Path("Arbeit/Tank.SBL")},
      {Path("Arbeit/TANK.sbl"), true, Path("Arbeit/TANK.sbl"), Path("Arbeit/Tank.SBL")},
      {"regler.fuz", true, Path("lib/regler.fuz"), Path("lib/REGLER.FUZ")},
      {"C:\\Sim\\Regler.Fuz", true, Path("lib/Regler.Fuz"), Path("lib/REGLER.FUZ")},
      {"KÜHLER_ä.FUZ", true, Path("lib/KÜHLER_ä.FUZ"), Path("lib/Kühler_Ä.fuz")},
      {Path("lib/kühler_ä.fuz"), true, Path("lib/kühler_ä.fuz"), Path("lib/Kühler_Ä.fuz")},
      {"fehlt.fuz", false, "fehlt.fuz", ""},
      {"*.FUZ", false, "*.FUZ", ""},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.Given);
    std::string name = r.Given, file;
    // The two-argument form keeps the given letters in name (adding the folder on a search hit)
    // and puts the file as spelled on disk into file.
    EXPECT_EQ(form.FindFileInSearchPaths(name, file), r.Found);
    EXPECT_EQ(name, r.Name);
    EXPECT_EQ(file, r.File);
    // The plain search hands back the file itself.
    name = r.Given;
    EXPECT_EQ(form.FindFileInSearchPaths(name), r.Found);
    // The one-argument form returns the spelling on disk when found, and otherwise the name
    // unchanged.
    EXPECT_EQ(name, r.Found ? r.File : r.Given);
  }
}

TEST_F(StateTest, RuntimeSettingsAndTheirDefaults) {
  // Saved because ReadRuntimeSettings can change the current folder (checked further down).
  const std::string cwd = std::filesystem::current_path().string();
  TSettingsStore store(dir.string());
  form.ProgramDir = Path("prog") + "/";
  // The store is still empty, so every value below is a default.
  form.ReadRuntimeSettings(store);
  EXPECT_TRUE(form.ShowBackground && form.ShowControlPanel);
  EXPECT_EQ(form.ControlPanelLeft, 100);
  EXPECT_EQ(form.DefStartDir, form.ProgramDir);
  EXPECT_EQ(form.LastDir, cwd);  // the program folder does not exist: the current one
  EXPECT_TRUE(form.MsgOnlineSave && form.MsgAutoClear && form.MsgAutoShow && form.MsgBeep);
  EXPECT_FALSE(form.MsgOnlinePrint);
  EXPECT_EQ(form.SearchPaths, std::vector<std::string>{form.ProgramDir});

  const std::string key = "Software\\Tessor Engineering\\Kontrix 6\\VELIX\\";
  store.WriteString(key + "Runtime Settings", "Background", "0");
  store.WriteString(key + "Runtime Settings", "Left", "250");
  // "kein" is no number, so Top falls back to the default 100.
  store.WriteString(key + "Runtime Settings", "Top", "kein");
  store.WriteString(key + "Start Directory", "Mode", "1");
  // Mode 1 together with this DefStartDir makes ReadRuntimeSettings switch the current folder to
  // dir.
  store.WriteString(key + "Start Directory", "DefStartDir", dir.string());
  // "File 2" fills the second slot; the other slots stay empty.
  store.WriteString(key + "History List", "File 2", "b.bsy");
  store.WriteString(key + "Message Settings", "MsgTimeFormat", "2");
  store.WriteString(key + "Search Paths", "Path 1", "/opt/a");
  // Reading stops at the first missing number, so "Path 3" is ignored, and ProgramDir is appended
  // after the stored paths.
  store.WriteString(key + "Search Paths", "Path 3", "/opt/c");  // two values: Path 1 and 2 read
  TMainForm f;
  f.ProgramDir = "/prog/";
  f.ReadRuntimeSettings(store);
  EXPECT_EQ(std::filesystem::current_path(), dir);
  // Restores the folder so later tests do not run inside the scratch folder.
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(f.ShowBackground);
  EXPECT_EQ(f.ControlPanelLeft, 250);
  EXPECT_EQ(f.ControlPanelTop, 100);
  EXPECT_EQ(f.HistoryList, (std::vector<std::string>{"", "b.bsy", "", "", ""}));
  EXPECT_EQ(f.MsgTimeFormat, 2);
  EXPECT_EQ(f.SearchPaths, (std::vector<std::string>{"/opt/a", "/prog/"}));
}

TEST_F(StateTest, HistoryEntryAsksToSaveChanges) {
  // The argument to OpenHistoryEntry counts from 1, so entry 1 is this golden file.
  form.HistoryList = {GoldenPath(), "", "", "", ""};
  form.Modified = true;
  // With unsaved changes, Cancel ends the open before anything is loaded.
  ui.QueueAnswer(IDCANCEL);
  EXPECT_FALSE(form.OpenHistoryEntry(1));
  EXPECT_EQ(form.BlockList.Count(), 0);
  // No drops the changes and opens the file, whose 15 blocks are counted below.
  ui.QueueAnswer(IDNO);
  EXPECT_TRUE(form.OpenHistoryEntry(1));
  EXPECT_EQ(form.BlockList.Count(), 15);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  // The box shows the message key, compared as it is.
  EXPECT_EQ(ui.Boxes()[0].Text, "M1126");
  EXPECT_EQ(ui.Boxes()[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
}

}  // namespace
}  // namespace velix::shell::test

namespace velix::shell::test {
namespace {

TEST_F(StateTest, MissingHardwareLoaderLeavesEveryEntryPointNull) {
  // No loader library lies in the scratch folder.
  form.ProgramDir = dir.string() + "/";
  // Binding fails without a box and leaves the entry points null.
  form.BindHardwareLoader();
  EXPECT_FALSE(form.HWLoaderLib.Loaded());
  EXPECT_EQ(form.HWLoaderFunctions.LD_GetHWName, nullptr);
  EXPECT_EQ(form.HWLoaderFunctions.LD_CloseDriver, nullptr);
  form.FreeHardwareLoader();  // harmless without a library
  EXPECT_TRUE(ui.Boxes().empty());
}

}  // namespace
}  // namespace velix::shell::test

namespace velix::shell::test {
namespace {

TEST_F(StateTest, FormCreateReadsSettingsThenRunsTheCommandLine) {
  TSettingsStore store(dir.string());
  store.WriteString("Software\\Tessor Engineering\\Kontrix 6\\VELIX\\Search Paths", "Path 1", "/opt/a");
  form.ProgramDir = Path("prog") + "/";
  // Set off its default so the later check shows that FormCreate reset it and the file then set
  // it.
  form.EndTime = 5;
  int updates = 0;
  form.OnUpdateControls = [&] { ++updates; };
  WriteBytes(Path("x.bsy"), ReadBytes(GoldenPath()));
  // The store is read first, then the command line opens x.bsy and /S posts the start command.
  form.FormCreate(store, {Path("x.bsy"), "/S"});
  EXPECT_EQ(form.SystemFileName, Path("x.bsy"));
  EXPECT_EQ(form.EndTime, 20.0L);  // from the file, after the defaults
  EXPECT_EQ(form.SearchPaths, (std::vector<std::string>{"/opt/a", form.ProgramDir}));
  EXPECT_EQ(posted, std::vector<std::string>{"&Start"});
  EXPECT_EQ(form.HistoryList[0], Path("x.bsy"));
  // Counts calls of OnUpdateControls: the controls are refreshed at least once during creation.
  EXPECT_GE(updates, 1);
  EXPECT_FALSE(form.HWLoaderLib.Loaded());
}

}  // namespace
}  // namespace velix::shell::test
