// The files sweep: every file a job of the program writes while it runs (signal output, table
// output, state output, message log, optimisation protocol), each named by the program's own
// system file, crossed with another writer of the same run of every kind, a second program,
// a missing folder, a folder that cannot take a file, a file-size limit and names that lead to
// another writer's file (a symbolic link, a hard link, another case). Each row runs the program
// as the batch job it is (no display, /C) and asserts its status, that the message names the
// writers, that no file came into the folder that no writer named, and that no file there was
// changed but a writer's own on a job that ran.
//
// Rows of one kind: the default run takes every writer kind once in each column and every pair
// in one order; VELIX_FULL_SWEEP=1 adds the pairs in the other order. A file-size limit and the
// folder rows need no second writer; the second-program rows hold the file the way another
// run does (an exclusive flock), and two rows start a second program for real. The message log
// under a relative name (started from a program folder of its own) and the printout of a run's
// messages without a printer have rows of their own.
//
// The writers outside a run (the saves of the diagram, under a system's and a superblock's name,
// its exports, the generated files and the generator's configuration, the soft-PLC program, the
// picture file, the characteristic map, the export-parameter values, the batch log, the RTF
// viewer's document) have rows of their own: their failures, names that lead to
// another existing file, and the generator's files against a run that writes one of them. One
// table crosses every writer, those of a run included, with every case of its file.
//
// Limits: the tests run as root, where a folder without write permission still takes files; the
// folder that cannot take a file is therefore a path through a regular file (as for anybody),
// and the read-only folder row runs only for other users.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <iostream>
#include <unistd.h>
#include <vector>

#include "blocks/coupling/userdll/PlugInFiles.h"
#include "blocks/coupling/userdll/User1.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/static_logic/KennfeldFile.h"
#include "animation/Picture.h"
#include "animation/PictureText.h"
#include "animation/designer/DesignerSession.h"
#include "codegen/CCodeConfig.h"
#include "codegen/GenerateCommand.h"
#include "codegen/TextFiles.h"
#include "foundation/DataFiles.h"
#include "foundation/FileClaims.h"
#include "foundation/RunTimeErrors.h"
#include "foundation/Settings.h"
#include "model/ExportPar.h"
#include "plc/editor/AwlEditor.h"
#include "platform/Canvas.h"
#include "platform/IniFile.h"
#include "shell/DocumentExport.h"
#include "shell/EditCommands.h"
#include "shell/PictureExport.h"
#include "shell/RevisionFile.h"
#include "shell/RunEnvironment.h"
#include "shell/SuperblockGroup.h"
#include "studies/BatchRun.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/PictureJob.h"
#include "tests/frontend/ProgramFixture.h"
#include "tests/frontend/TracedProgram.h"
#include "tests/plc/PlcTestSupport.h"
#include "tests/plc_editor/HeadlessView.h"
#include "tests/support/OtherProgram.h"

namespace velix::frontend::test {
namespace {

// The writers a row can name. S is the fit system's own signal output ("Antwort"); it is passive
// in rows that do not name it, so that only the named writers write.
enum class W { S, S2, T, T2, Z, Z2, M, P };

struct TWriterKind {
  W Kind;
  const char* Says;  // how its messages name it
};
constexpr TWriterKind kWriters[] = {
    {W::S, "Antwort"},  {W::S2, "Auch"},     {W::T, "Tabelle"}, {W::T2, "Tabelle2"},
    {W::Z, "Zustand"},  {W::Z2, "Zustand2"}, {W::M, "Meldung"}, {W::P, "Optimierungsprotokoll"},
};
const char* Says(W w) {
  for (const TWriterKind& k : kWriters)
    if (k.Kind == w) return k.Says;
  return "";
}

// The folder's contents before a job: a file two writers may name, a regular file a path can
// lead through, a symbolic and a hard link to the first.
constexpr const char* kOld = "ALT\r\n";
const std::vector<std::string> kBefore = {"DATEI.TXT", "GLEICH.TXT", "HARD.TXT", "LINK.TXT"};

// "{W}" in a name stands for the job's start folder.
std::string InWork(std::string name, const fs::path& work) {
  const size_t at = name.find("{W}");
  if (at != std::string::npos) name.replace(at, 3, work.string());
  return name;
}

model::TBlock* Named(TMainForm& f, const std::string& name) {
  for (int32_t i = 0; i < f.BlockList.Count(); ++i)
    if (f.BlockList.Get(i)->BlockName == name) return f.BlockList.Get(i);
  throw std::runtime_error("no block " + name);
}

void WireFrom(TMainForm& f, const std::string& from, model::TBlock* to) { Wire(f, Named(f, from), to); }

// The PT1 fit (a goal-index block, two optimisation rows, its signal output "Antwort") with two
// short generations, and the writers `names` gives added and named.
// `more` changes the system further.
bool WriteSystem(const fs::path& path, const std::vector<std::pair<W, std::string>>& names, const fs::path& work,
                 const std::function<void(TMainForm&)>& more = nullptr, bool shortStudy = true) {
  std::string text = ReadAll(std::string(VELIX_TEST_DATA) + "/studies/pt1_fit.bsy");
  const std::string control = "20   5   500   3   10";
  if (shortStudy) text.replace(text.find(control), control.size(), "10   3   2   3   1");
  const fs::path base = path.parent_path() / "fit.bsy";
  std::ofstream(base, std::ios::binary) << text;
  TMainForm f;
  f.SetDefaults();
  f.CurrentDayNumber = [] { return 46000; };
  if (!f.OpenSystemFile(base.string(), false, true)) return false;
  bool signal = false;
  for (const auto& [kind, stored] : names) {
    const std::string name = InWork(stored, work);
    switch (kind) {
      case W::S:
        static_cast<display::TFileOutput*>(Named(f, "Antwort"))->FileName = name;
        signal = true;
        break;
      case W::S2: {
        auto* b = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Auch", 700);
        b->FileName = name;
        WireFrom(f, "Referenz", b);
        break;
      }
      case W::T:
      case W::T2: {
        auto* b = AddBlock<display::TTabFileOutput>(f, display::TTabFileOutput::kTypeId, Says(kind), 800);
        b->FileName = name;
        WireFrom(f, "Modell", b);
        break;
      }
      case W::Z:
      case W::Z2:
        AddBlock<blocks::TState2File>(f, blocks::TState2File::kTypeId, Says(kind), 900)->FileName = name;
        break;
      case W::M:
        f.MessageLogFileName = name;
        break;
      case W::P:
        f.OptControlPars.ProtFilename = name;
        break;
    }
  }
  Named(f, "Antwort")->Passive = !signal;
  if (more) more(f);
  return f.SaveAs(path.string());
}

struct TRow {
  std::string Name;
  std::vector<std::pair<W, std::string>> Names;
  std::string Switches;         // "/S /C" or "/O /C"
  int Status;                   // 1 refused before anything was written, 2 failed, 0 ran
  std::vector<std::string> Says;  // each on stderr
  std::string Shell = "";       // put before the program (a file-size limit)
  bool Held = false;            // another program holds GLEICH.TXT during the job
  bool Full = false;            // only in the full sweep
  std::function<void(TMainForm&)> More = nullptr;  // the system changed further
  bool Backups = false;                  // the settings ask for backups ("Create Bak Files")
  std::string HeldFile = "GLEICH.TXT";   // the file another program holds (made when missing)
  // Writes the job's system in place of WriteSystem (the picture's systems).
  std::function<bool(const fs::path& system, const fs::path& work)> System = nullptr;
  std::string Env = "";                  // put before the program in its environment (a display)
  std::string Messages = "";             // more values of the settings' "Message Settings" key
  std::string Program = "";              // the program started (empty: the build's)
};

// A message block on a fast pulse train across the system's logic levels: the message log gets
// a line every step.
void SendMessages(TMainForm& f) {
  auto* pulses = AddBlock<blocks::TGenerator>(f, blocks::TGenerator::kTypeId, "Takt", 40);
  pulses->SignalType = blocks::TGenerator::kPulse;
  pulses->Amplitude = 2 * f.LogicThreshold + 1;
  pulses->TWidth = f.StepSize, pulses->TPeriod = 2 * f.StepSize;
  auto* message = AddBlock<display::TVeMessage>(f, display::TVeMessage::kTypeId, "Meldung", 160);
  message->OnMessage = "Takt an";
  message->OffMessage = "Takt aus";
  Wire(f, pulses, message);
}

class FilesSweep : public TracedProgramTest {
 protected:
  // One folder per row (settings with the message log on, start folder, socket), the system,
  // the files before, and a script; all rows run four at a time.
  // `prepare` makes a row's own files in its start folder before its job starts.
  void RunRows(const std::vector<TRow>& rows,
               const std::function<void(size_t row, const fs::path& work)>& prepare = nullptr) {
    std::string list;
    std::vector<int> held;
    for (size_t i = 0; i < rows.size(); ++i) {
      // The case's runtime folder and control socket, under the short socket folder.
      const fs::path folder = Folder(i), run = fs::path(RuntimeFolder()) / ("c" + std::to_string(i));
      const fs::path work =
          PrepareJobFolders(folder, run,
                            rows[i].Messages +
                                "[Software\\Tessor Engineering\\Kontrix 6\\General Settings]\nCreate Bak Files=" +
                                (rows[i].Backups ? "1" : "0") + "\n");
      std::ofstream(work / "GLEICH.TXT", std::ios::binary) << kOld;
      std::ofstream(work / "DATEI.TXT", std::ios::binary) << kOld;
      fs::create_symlink("GLEICH.TXT", work / "LINK.TXT");
      fs::create_hard_link(work / "GLEICH.TXT", work / "HARD.TXT");
      ASSERT_TRUE(rows[i].System ? rows[i].System(folder / "sys.bsy", work)
                                 : WriteSystem(folder / "sys.bsy", rows[i].Names, work, rows[i].More))
          << rows[i].Name;
      if (rows[i].Held) {
        // Another run holds the file the way this program's runs hold theirs.
        if (!fs::exists(work / rows[i].HeldFile)) std::ofstream(work / rows[i].HeldFile, std::ios::binary) << kOld;
        const int fd = ::open((work / rows[i].HeldFile).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        held.push_back(fd);
      }
      if (prepare) prepare(i, work);
      // The limit holds in a subshell only; the messages and the status leave it through a pipe,
      // which no file-size limit stops. The time limit only ends a hang: an optimised row, four
      // at a time on a busy machine, took more than one minute.
      std::ofstream(folder / "job.sh") << "cd '" << folder.string() << "' && ( " << rows[i].Shell
                                       << "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " << rows[i].Env << "XDG_CONFIG_HOME='"
                                       << (folder / "config").string() << "' XDG_RUNTIME_DIR='"
                                       << run.string() << "' VELIX_CONTROL_SOCKET='"
                                       << (run / "control.sock").string() << "' timeout 180 '"
                                       << (rows[i].Program.empty() ? std::string(VELIX_BINARY_DIR) + "/RTVelix"
                                                                   : rows[i].Program)
                                       << "' sys.bsy " << rows[i].Switches
                                       << " 2>&1 >/dev/null; echo \"STATUS $?\" ) | cat > err.txt; "
                                       << "sed -n 's/^STATUS //p' err.txt > status.txt\n";
      list += (folder / "job.sh").string() + "\n";
    }
    std::ofstream(dir / "jobs.txt") << list;
    const std::string command = "xargs -d '\\n' -P 4 -n 1 sh < '" + (dir / "jobs.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    for (const int fd : held) ::close(fd);
  }

  fs::path Folder(size_t i) const { return dir / ("r" + std::to_string(i)); }

  void Check(const std::vector<TRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      const TRow& row = rows[i];
      SCOPED_TRACE(row.Name);
      const fs::path work = Folder(i) / "work";
      const std::string err = ReadAll(Folder(i) / "err.txt");
      EXPECT_EQ(std::atoi(ReadAll(Folder(i) / "status.txt").c_str()), row.Status) << err;
      for (const std::string& says : row.Says) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
      std::set<std::string> named;
      for (const auto& [kind, stored] : row.Names) {
        // A stored name is a Windows name: "\\" separates as "/" does.
        std::string name = InWork(stored, work);
        std::replace(name.begin(), name.end(), '\\', '/');
        const fs::path p = fs::path(name).lexically_normal();
        if (p.parent_path() == work.lexically_normal() || !p.has_parent_path()) named.insert(p.filename().string());
      }
      // Nothing came into the folder that no writer named; the links stay links.
      std::vector<std::string> after;
      for (const auto& e : fs::directory_iterator(work)) after.push_back(e.path().filename().string());
      std::sort(after.begin(), after.end());
      for (const std::string& name : after) {
        const bool before = std::find(kBefore.begin(), kBefore.end(), name) != kBefore.end() ||
                            (row.Held && name == row.HeldFile);
        EXPECT_TRUE(before || (row.Status != 1 && named.count(name))) << "a file nobody named: " << name;
      }
      for (const std::string& name : kBefore) EXPECT_TRUE(fs::exists(fs::symlink_status(work / name))) << name;
      EXPECT_TRUE(fs::is_symlink(work / "LINK.TXT"));
      EXPECT_FALSE(fs::exists(Folder(i) / "fehlt")) << "a missing folder was made";
      // A refused job leaves every file as it was; a job that ran changed only its writers'.
      for (const std::string& name : {std::string("GLEICH.TXT"), std::string("DATEI.TXT"), row.HeldFile}) {
        if (fs::exists(work / name) && (row.Status == 1 || !named.count(name))) {
          EXPECT_EQ(ReadAll(work / name), kOld) << name;
        }
      }
    }
  }
};

// Two writers of one run (of every kind, the optimisation protocol around the runs) name one
// file: refused before anything is written, naming both.
TEST_F(FilesSweep, TwoWritersOfOneRunOnOneFileAreRefusedNamingBoth) {
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  const W runWriters[] = {W::S, W::S2, W::T, W::T2, W::Z, W::Z2, W::M};
  std::vector<TRow> rows;
  const std::string file = "{W}/GLEICH.TXT";
  for (size_t a = 0; a < std::size(runWriters); ++a) {
    for (size_t b = 0; b < std::size(runWriters); ++b) {
      const W x = runWriters[a], y = runWriters[b];
      if (x == y) continue;
      // One of each pair by default; both orders of the list in the full sweep (the message log
      // always claims first, so its pairs have one order only).
      const bool reversed = b < a;
      if (reversed && (x == W::M || y == W::M)) continue;
      rows.push_back({std::string(Says(x)) + " + " + Says(y), {{x, file}, {y, file}}, "/S /C", 1,
                      {"schreibt schon", Says(x), Says(y)}, "", false, reversed});
    }
    rows.push_back({std::string("Optimierungsprotokoll + ") + Says(runWriters[a]),
                    {{W::P, file}, {runWriters[a], file}},
                    "/O /C",
                    1,
                    {"schreibt schon das Optimierungsprotokoll", Says(runWriters[a]), "kein Ergebnis"}});
  }
  // A name that leads to another writer's file: a symbolic link, a hard link, another case.
  rows.push_back({"signal output + table output through a symbolic link", {{W::S, file}, {W::T, "{W}/LINK.TXT"}},
                  "/S /C", 1, {"schreibt schon der Block \"Antwort\"", "Tabelle"}});
  rows.push_back({"table output + state output through a hard link", {{W::T, file}, {W::Z, "{W}/HARD.TXT"}},
                  "/S /C", 1, {"schreibt schon der Block \"Tabelle\"", "Zustand"}});
  rows.push_back({"signal output + table output in another case", {{W::S, "gleich.txt"}, {W::T, "GLEICH.txt"}},
                  "/S /C", 1, {"schreibt schon der Block \"Antwort\"", "Tabelle"}});
  rows.push_back({"protocol + message log through a symbolic link", {{W::P, "{W}/LINK.TXT"}, {W::M, file}},
                  "/O /C", 1, {"schreibt schon das Optimierungsprotokoll", "Meldung"}});
  if (!full) std::erase_if(rows, [](const TRow& r) { return r.Full; });
  RunRows(rows);
  Check(rows);
}

// Every writer alone: another program holds its file, its folder is missing, its path leads
// through a regular file, the file-size limit stops its writes; and every writer on its own
// file, all at once, runs.
TEST_F(FilesSweep, EveryWriterAgainstAnotherProgramFoldersAndLimits) {
  struct TKind {
    W Kind;
    std::string Switches;
    std::string Unwritable;  // its refusal of a file it cannot create
    std::string Says;        // how its own messages name it
  };
  const TKind kinds[] = {
      {W::S, "/S /C", "Antwort: ", "Antwort"},          {W::T, "/S /C", "Tabelle: ", "Tabelle"},
      {W::Z, "/S /C", "Zustand: ", "Zustand"},          {W::M, "/S /C", "Meldungsdatei", "Meldungsdatei"},
      {W::P, "/O /C", "Die Protokolldatei", "Protokolldatei"},
  };
  std::vector<TRow> rows;
  for (const TKind& k : kinds) {
    const std::string says = k.Says;
    rows.push_back({says + ", another program holds the file", {{k.Kind, "{W}/GLEICH.TXT"}}, k.Switches, 1,
                    {"wird gerade von einem anderen Lauf geschrieben", says}, "", true});
    rows.push_back({says + ", through a symbolic link to a file another program holds", {{k.Kind, "{W}/LINK.TXT"}},
                    k.Switches, 1, {"wird gerade von einem anderen Lauf geschrieben", says}, "", true});
    rows.push_back({says + ", a missing folder", {{k.Kind, "{W}/../fehlt/X.TXT"}}, k.Switches, 1, {k.Unwritable}});
    rows.push_back({says + ", a path through a regular file", {{k.Kind, "{W}/DATEI.TXT/X.TXT"}}, k.Switches, 1,
                    {k.Unwritable}});
    if (::geteuid() != 0) {
      fs::create_directories(dir / "nurlesen");
      fs::permissions(dir / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
      rows.push_back({says + ", a read-only folder", {{k.Kind, (dir / "nurlesen" / "X.TXT").string()}}, k.Switches,
                      1, {k.Unwritable}});
    }
  }
  // The file-size limit (512-byte blocks of the shell): every write fails; the job ends on it.
  rows.push_back({"signal output, file-size limit", {{W::S, "{W}/AUS.SIM"}}, "/S /C", 2, {"Antwort"}, "ulimit -f 0; "});
  rows.push_back({"table output, file-size limit", {{W::T, "{W}/AUS.TXT"}}, "/S /C", 2, {"Tabelle"}, "ulimit -f 0; "});
  rows.push_back({"state output, file-size limit", {{W::Z, "{W}/AUS.INI"}}, "/S /C", 2, {"Zustand"}, "ulimit -f 0; "});
  rows.push_back({"protocol, file-size limit", {{W::P, "{W}/AUS.DAT"}}, "/O /C", 2, {"Die Protokolldatei"},
                  "ulimit -f 0; "});
  rows.push_back({"message log, file-size limit", {{W::M, "{W}/AUS.LOG"}}, "/S /C", 2,
                  {"Meldungsdatei", "kann nicht geschrieben werden"}, "ulimit -f 0; ", false, false, SendMessages});
  // Every writer on a file of its own: the claims refuse nothing that is sound.
  const std::vector<std::pair<W, std::string>> own = {{W::S, "{W}/A.SIM"}, {W::S2, "{W}/B.SIM"}, {W::T, "{W}/C.TXT"},
                                                      {W::T2, "{W}/D.TXT"}, {W::Z, "{W}/E.INI"}, {W::Z2, "{W}/F.INI"},
                                                      {W::M, "{W}/G.LOG"}};
  rows.push_back({"every writer on its own file", own, "/S /C", 0, {}});
  auto withProtocol = own;
  withProtocol.push_back({W::P, "{W}/H.DAT"});
  rows.push_back({"every writer on its own file, optimised", withProtocol, "/O /C", 0, {}});
  RunRows(rows);
  Check(rows);
  for (size_t i = rows.size() - 2; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    for (const auto& [kind, stored] : rows[i].Names) {
      // The log takes only messages; this system sends none.
      if (kind == W::M) continue;
      EXPECT_FALSE(ReadAll(InWork(stored, Folder(i) / "work")).empty()) << stored;
    }
  }
}

// The names a run's writers reach besides their own, and the names they are given:
// - a table output's backup (settings "Create Bak Files") is the file of another writer of the
//   same run, or a file another program holds: the run is refused before anything is written,
//   naming the backup, and the other file stays as it was;
// - a writer named through a symbolic link whose file is not there yet: the file is made behind
//   the link, the link stays;
// - the optimisation protocol under a Windows name ("\\" separators): resolved as every other
//   name of a system file, so it is written into the folder it names.
TEST_F(FilesSweep, BackupsLinksAndWindowsNamesOfARunsWriters) {
  std::vector<TRow> rows;
  rows.push_back({"table output's backup is the signal output's file",
                  {{W::T, "{W}/GLEICH.TXT"}, {W::S, "{W}/GLEICH.~.TXT"}},
                  "/S /C", 1, {"Sicherungskopie", "GLEICH.~.TXT", "schreibt schon"}});
  rows.back().Backups = true;
  rows.push_back({"table output's backup is a file another program holds", {{W::T, "{W}/DATEI.TXT"}}, "/S /C", 1,
                  {"Tabelle: Die Sicherungskopie", "DATEI.~.TXT", "wird gerade von einem anderen Lauf geschrieben"},
                  "", true});
  rows.back().Backups = true;
  rows.back().HeldFile = "DATEI.~.TXT";
  rows.push_back({"table output with backups, nobody else on its names", {{W::T, "{W}/DATEI.TXT"}}, "/S /C", 0, {}});
  rows.back().Backups = true;
  const W dangling[] = {W::S, W::T, W::Z, W::M};
  for (const W w : dangling)
    rows.push_back({std::string(Says(w)) + " through a link whose file is missing", {{w, "{W}/NEU.TXT"}}, "/S /C", 0,
                    {}, "", false, false, w == W::M ? SendMessages : nullptr});
  rows.push_back({"protocol under a Windows name", {{W::P, "{W}\\OPT.DAT"}}, "/O /C", 0, {}});
  // The links are made before the jobs start: NEU.TXT leads to ziel/NEU.TXT, not there yet.
  for (size_t i = 0; i < rows.size(); ++i) {
    fs::remove_all(Folder(i));
    fs::create_directories(Folder(i) / "work" / "ziel");
    fs::create_symlink("ziel/NEU.TXT", Folder(i) / "work" / "NEU.TXT");
  }
  RunRows(rows);
  const auto isRow = [&](size_t i, const char* name) { return rows[i].Name == name; };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    const fs::path work = Folder(i) / "work";
    const std::string err = ReadAll(Folder(i) / "err.txt");
    EXPECT_EQ(std::atoi(ReadAll(Folder(i) / "status.txt").c_str()), rows[i].Status) << err;
    for (const std::string& says : rows[i].Says) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
    EXPECT_EQ(ReadAll(work / "GLEICH.TXT"), kOld);
    if (isRow(i, "table output's backup is the signal output's file")) {
      EXPECT_FALSE(fs::exists(work / "GLEICH.~.TXT"));
    } else if (isRow(i, "table output's backup is a file another program holds")) {
      EXPECT_EQ(ReadAll(work / "DATEI.~.TXT"), kOld);
      EXPECT_EQ(ReadAll(work / "DATEI.TXT"), kOld);
    } else if (isRow(i, "table output with backups, nobody else on its names")) {
      EXPECT_EQ(ReadAll(work / "DATEI.~.TXT"), kOld);
      EXPECT_NE(ReadAll(work / "DATEI.TXT"), kOld);
    } else if (isRow(i, "protocol under a Windows name")) {
      EXPECT_FALSE(ReadAll(work / "OPT.DAT").empty()) << "the protocol is not in the folder its name gives";
      for (const auto& e : fs::directory_iterator(Folder(i)))
        EXPECT_EQ(e.path().filename().string().find('\\'), std::string::npos) << e.path();
    } else {
      EXPECT_TRUE(fs::is_symlink(work / "NEU.TXT")) << "the link was replaced";
      EXPECT_FALSE(ReadAll(work / "ziel" / "NEU.TXT").empty()) << "the file behind the link was not written";
    }
  }
}

// Two programs started in one folder: the second is refused at once while the first runs, and
// the first one's files stay whole. A table output of an endless run against a run of the same
// system; an optimisation against a second one with the same protocol and one with its own
// protocol but the same signal output (refused at its first run, not run in part).
TEST_F(FilesSweep, ASecondProgramInTheSameFolderIsRefusedAtOnce) {
  const fs::path work = dir / "work";
  ASSERT_TRUE(WriteSystem(dir / "tab.bsy", {{W::T, "TAB.TXT"}}, work, [](TMainForm& f) { f.RealTime = true; }));
  // The whole optimisation: it runs far longer than the second programs take.
  ASSERT_TRUE(WriteSystem(dir / "opt.bsy", {{W::S, "PT1FIT.SIM"}}, work,
                          [](TMainForm& f) { f.OptControlPars.QMin = 0; }, false));
  ASSERT_TRUE(WriteSystem(dir / "opt2.bsy", {{W::S, "PT1FIT.SIM"}, {W::P, "ZWEI.DAT"}}, work, nullptr));
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                          (dir / "config").string() + "' XDG_RUNTIME_DIR='" + RuntimeFolder() +
                          "' VELIX_CONTROL_SOCKET='" + ControlSocket() + "' timeout 60 '" +
                          VELIX_BINARY_DIR + "/RTVelix' ";
  // The first program runs until its file has a line (waiting on the file, with a give-up
  // count that never decides the row), then the second one starts.
  auto wait = [](const std::string& file) {
    return "i=0; while [ ! -s " + file + " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; ";
  };
  std::ofstream(dir / "two.sh") << "cd '" << dir.string() << "' || exit 1; "
                                << env << "tab.bsy /E /C 2>errA.txt >/dev/null & A=$!; " << wait("work/TAB.TXT")
                                << env << "tab.bsy /S /C 2>errB.txt >/dev/null; echo $? > statusB.txt; "
                                << "kill -TERM $A; wait $A; echo $? > statusA.txt; "
                                << env << "opt.bsy /O /C 2>errC.txt >/dev/null & C=$!; " << wait("work/PT1FIT.SIM")
                                << env << "opt.bsy /O /C 2>errD.txt >/dev/null; echo $? > statusD.txt; "
                                << env << "opt2.bsy /O /C 2>errE.txt >/dev/null; echo $? > statusE.txt; "
                                << "kill -KILL $C; wait $C; true\n";
  EXPECT_EQ(std::system(("sh '" + (dir / "two.sh").string() + "'").c_str()), 0);
  auto status = [&](const char* name) { return std::atoi(ReadAll(dir / name).c_str()); };
  const std::string errB = ReadAll(dir / "errB.txt");
  EXPECT_EQ(status("statusB.txt"), 1) << errB << "\nfirst: " << ReadAll(dir / "errA.txt");
  EXPECT_NE(errB.find("Tabelle: Die Ausgabedatei"), std::string::npos) << errB;
  EXPECT_NE(errB.find("wird gerade von einem anderen Lauf geschrieben"), std::string::npos) << errB;
  EXPECT_EQ(status("statusA.txt"), 143) << ReadAll(dir / "errA.txt");
  // The first program's table: its heading, then whole lines whose times only go forward.
  std::istringstream table(ReadAll(work / "TAB.TXT"));
  std::string line;
  std::getline(table, line);
  long double last = -1;
  int lines = 0;
  while (std::getline(table, line)) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "a cut line: " << line;
    std::string time = line.substr(0, line.find('\t'));
    std::replace(time.begin(), time.end(), ',', '.');
    const long double t = std::stold(time);
    EXPECT_GT(t, last) << "the time goes back: " << line;
    last = t;
    ++lines;
  }
  EXPECT_GT(lines, 0);

  // The same protocol: refused before any run.
  const std::string errD = ReadAll(dir / "errD.txt");
  EXPECT_EQ(status("statusD.txt"), 1) << errD << "\nfirst: " << ReadAll(dir / "errC.txt");
  EXPECT_NE(errD.find("Optimierung: Die Protokolldatei \"OPT.DAT\" wird gerade von einem anderen Lauf geschrieben."),
            std::string::npos)
      << errD;
  // Its own protocol, the same output: its first run is refused and the study with it, without a
  // result, without further runs and without a protocol.
  const std::string errE = ReadAll(dir / "errE.txt");
  EXPECT_EQ(status("statusE.txt"), 1) << errE;
  EXPECT_NE(errE.find("kein Ergebnis"), std::string::npos) << errE;
  size_t refusals = 0;
  for (size_t at = errE.find("anderen Lauf"); at != std::string::npos; at = errE.find("anderen Lauf", at + 1)) ++refusals;
  EXPECT_EQ(refusals, 1u) << errE;
  EXPECT_FALSE(fs::exists(work / "ZWEI.DAT"));
}

// The program started from a folder of its own, `folder`/prog: a hard link of the build's program
// (a program's folder is the one it was started from; a symbolic link would lead back to the
// build's) beside links to everything else it finds in
// its folder, and, with `configured`, the "KX6INI.CFG" that names the folder its relative names
// start in.
void ProgramIn(const fs::path& folder, const std::string& configured) {
  const fs::path prog = folder / "prog", build(VELIX_BINARY_DIR);
  fs::create_directories(prog);
  for (const auto& e : fs::directory_iterator(build)) {
    const std::string name = e.path().filename().string();
    if (name != "RTVelix" && name != "KX6INI.CFG") fs::create_symlink(e.path(), prog / name);
  }
  // A copy where the build lies on another file system.
  std::error_code linked;
  fs::create_hard_link(build / "RTVelix", prog / "RTVelix", linked);
  if (linked) fs::copy_file(build / "RTVelix", prog / "RTVelix");
  if (!configured.empty()) std::ofstream(prog / "KX6INI.CFG", std::ios::binary) << configured << "\r\n";
}

// A relative name of the message log starts in the program's folder, or in the folder its
// "KX6INI.CFG" names, not in the start folder: held there against the run's other writers (the
// run refused before anything is written, naming both), written there when nobody else names
// it, and a configured folder that is missing refuses the run without making the folder.
TEST_F(FilesSweep, AMessageLogUnderARelativeNameStartsInTheProgramsFolder) {
  struct TCase {
    TRow Row;
    const char* Configured;  // the folder KX6INI.CFG names, in the row's folder (empty: none)
  };
  std::vector<TCase> cases = {
      {{"relative log name on the signal output's file in the program folder",
        {{W::S, "{W}/../prog/GLEICH.TXT"}, {W::M, "GLEICH.TXT"}}, "/S /C", 1, {"schreibt schon", "Antwort", "Meldung"}},
       ""},
      {{"relative log name on the table output's file in the configured folder",
        {{W::T, "{W}/../ablage/LOG.TXT"}, {W::M, "LOG.TXT"}}, "/S /C", 1, {"schreibt schon", "Tabelle", "Meldung"}},
       "ablage"},
      {{"relative log name in the configured folder", {{W::M, "LOG.TXT"}}, "/S /C", 0, {}}, "ablage"},
      {{"relative log name, the configured folder missing", {{W::M, "LOG.TXT"}}, "/S /C", 1,
        {"Meldungsdatei \"LOG.TXT\" kann nicht angelegt werden"}},
       "fehlt"},
  };
  std::vector<TRow> rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    TRow row = cases[i].Row;
    row.Program = (Folder(i) / "prog" / "RTVelix").string();
    row.More = SendMessages;
    rows.push_back(row);
  }
  RunRows(rows, [&](size_t i, const fs::path&) {
    fs::create_directories(Folder(i) / "ablage");
    const std::string configured = cases[i].Configured;
    ProgramIn(Folder(i), configured.empty() ? "" : (Folder(i) / configured).string());
  });
  Check(rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    EXPECT_FALSE(fs::exists(Folder(i) / "work" / "LOG.TXT")) << "the log went into the start folder";
    EXPECT_FALSE(fs::exists(Folder(i) / "prog" / "GLEICH.TXT")) << "a refused run left a file";
    if (rows[i].Status == 0) {
      EXPECT_NE(ReadAll(Folder(i) / "ablage" / "LOG.TXT").find("Takt an"), std::string::npos)
          << "the log is not in the configured folder";
    } else {
      EXPECT_FALSE(fs::exists(Folder(i) / "ablage" / "LOG.TXT")) << "a refused run left a file";
    }
  }
}

// The printout of a run's messages ("MsgOnlinePrint") on a system without a printer goes into
// "Meldungen.pdf" in the start folder at the run's end: the job ends 0 with the file there. A
// file-size limit ends the job 2 with a message naming the file. A "Meldungen.pdf" of another
// writer (a signal output of the same run, another program) stays whole: the printout takes the
// next free name. The animation's message list prints online only to a printer: without one the
// run prints nothing and writes no file.
TEST_F(FilesSweep, TheMessagePrintoutWithoutAPrinterGoesIntoAFileOfItsOwn) {
  const auto printing = [](TRow row) {
    row.Messages = "MsgOnlinePrint=1\n";
    // No print server: the machine's printers do not decide the rows.
    row.Env = "CUPS_SERVER=/nonexistent/cups.sock ";
    if (!row.More) row.More = SendMessages;
    return row;
  };
  std::vector<TRow> rows = {
      printing({"message printout", {}, "/S /C", 0, {}}),
      printing({"message printout, file-size limit", {}, "/S /C", 2,
                {"Meldungen: Die Druckausgabe kann nicht in die Datei", "Meldungen.pdf"}, "ulimit -f 0; "}),
      printing({"message printout, a signal output on Meldungen.pdf", {{W::S, "{W}/Meldungen.pdf"}}, "/S /C", 0, {}}),
      printing({"message printout, another program holds Meldungen.pdf", {}, "/S /C", 0, {}, "", true}),
  };
  rows.back().HeldFile = "Meldungen.pdf";
  TRow picture = printing({"picture's message list printing online", {}, "/S /C", 0, {}});
  picture.System = [](const fs::path& system, const fs::path&) {
    std::string text = PictureSystem("", "");
    const std::string off = "\tSinus steigt %4.2f\t0.5\t0\t32768\t0\t0\t\r\n";
    const size_t at = text.find(off);
    if (at == std::string::npos) return false;
    text.replace(at, off.size(), "\tSinus steigt %4.2f\t0.5\t0\t32768\t0\t1\t\r\n");
    std::ofstream(system, std::ios::binary) << text;
    return true;
  };
  rows.push_back(picture);
  RunRows(rows);
  const auto isPdf = [](const std::string& bytes) { return bytes.rfind("%PDF", 0) == 0; };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRow& row = rows[i];
    SCOPED_TRACE(row.Name);
    const fs::path work = Folder(i) / "work";
    const std::string err = ReadAll(Folder(i) / "err.txt");
    EXPECT_EQ(std::atoi(ReadAll(Folder(i) / "status.txt").c_str()), row.Status) << err;
    for (const std::string& says : row.Says) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
    // The folder after the job: the files before, and the printout's and the writers' own.
    std::set<std::string> expected(kBefore.begin(), kBefore.end());
    if (i == 0) {
      EXPECT_TRUE(isPdf(ReadAll(work / "Meldungen.pdf"))) << "no printout in Meldungen.pdf";
      expected.insert("Meldungen.pdf");
    } else if (i == 1) {
      EXPECT_NE(err.find((work / "Meldungen.pdf").string()), std::string::npos) << err;
      if (fs::exists(work / "Meldungen.pdf")) expected.insert("Meldungen.pdf");
    } else if (i == 2 || i == 3) {
      const std::string other = ReadAll(work / "Meldungen.pdf");
      EXPECT_FALSE(isPdf(other)) << "the printout went over another writer's file";
      if (i == 2) {
        EXPECT_TRUE(!other.empty() && other.ends_with("\r\n")) << "the signal output's file is not whole";
      } else {
        EXPECT_EQ(other, kOld);
      }
      EXPECT_TRUE(isPdf(ReadAll(work / "Meldungen (2).pdf"))) << "no printout under the next free name";
      expected.insert({"Meldungen.pdf", "Meldungen (2).pdf"});
    }
    std::set<std::string> after;
    for (const auto& e : fs::directory_iterator(work)) after.insert(e.path().filename().string());
    EXPECT_EQ(after, expected);
    for (const char* name : {"GLEICH.TXT", "DATEI.TXT"}) EXPECT_EQ(ReadAll(work / name), kOld) << name;
  }
}

// The designer of a picture, without a window.
struct TQuietDesignerView : anx::TDesignerView {
  void PostSelectErrorCell() override {}
};

using TOutsideWriter = std::pair<std::string, std::function<bool(const std::string&)>>;

// The writers that write outside a run, each writing the file it is given (the soft-PLC editor
// keeps its side files in `plcFolder`); true when it reports the file written.
std::vector<TOutsideWriter> OutsideWriters(const fs::path& plcFolder) {
  auto form = [] {
    auto f = std::make_unique<TMainForm>();
    f->SetDefaults();
    f->CurrentDayNumber = [] { return 46000; };
    auto* c = AddBlock<blocks::TConst>(*f, blocks::TConst::kTypeId, "Quelle", 50);
    auto* out = AddBlock<display::TFileOutput>(*f, display::TFileOutput::kTypeId, "Datei", 400);
    out->FileName = "AUS.SIM";
    Wire(*f, c, out);
    display::MessagesOf(f.get()).Entries.push_back({"Druck hoch", 2, "00:00:01", "Alarm"});
    return f;
  };
  // Far longer than the file-size limit of the rows below.
  const std::vector<std::string> lines(200, std::string(40, 'x'));
  return {
      {"system file", [=](const std::string& p) { return form()->SaveAs(p); }},
      {"documentation",
       [=](const std::string& p) {
         std::string error;
         auto f = form();
         for (int i = 0; i < 40; ++i) f->ProjectInfo.SetLine(1 + i % 8, std::string(60, 'y'));
         return shell::GenerateDocFile(*f, p, error);
       }},
      {"message list",
       [=](const std::string& p) {
         auto f = form();
         for (int i = 0; i < 40; ++i) display::MessagesOf(f.get()).Entries.push_back({"Druck hoch", 2, "00:00:01", "Alarm"});
         return display::MessagesOf(f.get()).SaveToFile(p);
       }},
      {"generated C, header and parameter file", [=](const std::string& p) { return codegen::WriteTextLines(p, lines); }},
      {"picture export, bitmap",
       [](const std::string& p) {
         std::string error;
         return shell::SaveBitmapFile(p, TBitmap(64, 64), error);
       }},
      {"picture export, metafile",
       [=](const std::string& p) {
         std::string error;
         return shell::ExportMetafile(*form(), p, [](model::TBlock& b) { return TBitmap(b.Width, b.Height); }, error);
       }},
      {"revision file",
       [=](const std::string& p) {
         std::string error;
         shell::TRevisionLines text = shell::NewRevisionLines("geheim");
         text.insert(text.end(), lines.begin(), lines.end());
         return shell::WriteRevisionFile(p, text, error);
       }},
      {"copy file",
       [=](const std::string& p) {
         auto f = form();
         for (int32_t i = 0; i < f->BlockList.Count(); ++i) f->BlockList.Get(i)->Selected = true;
         return shell::CopySelection(*f, p);
       }},
      {"superblock file",
       [=](const std::string& p) {
         auto f = form();
         for (int32_t i = 0; i < f->BlockList.Count(); ++i) f->BlockList.Get(i)->Selected = true;
         return shell::GroupToSuperblock(*f, p);
       }},
      {"plot data file",
       [](const std::string& p) {
         TSingleList times, values;
         for (int i = 0; i < 200; ++i) times.AddValue(0.01f * static_cast<float>(i)), values.AddValue(1.5f);
         TProjectInfo info;
         try {
           WriteSimFile(p, times, values, info);
           return true;
         } catch (const EInOutError&) {
           return false;
         }
       }},
      {"PLC program",
       [=](const std::string& p) {
         plc::editor::test::HeadlessView view;
         plc::editor::TAWLEditor editor{view, "/opt/velix/RELVO.so", plcFolder.string(),
                                        plc::test::StandingWatchdog()};
         view.text = "PROGRAM P\n";
         for (const std::string& l : lines) view.text += "  (* " + l + " *)\n";
         view.text += "END_PROGRAM";
         view.fileNames = {p};
         return editor.SaveAs();
       }},
      {"characteristic map",
       [](const std::string& p) {
         std::string error;
         return blocks::WriteKennfeldFile(
             p, TProjectInfo(), 12, 12, [](int i, int j) { return std::to_string(i * j) + ",25"; }, 0, 1, 0, 1, error);
       }},
      {"export-parameter values",
       [=](const std::string& p) {
         std::string lacking;
         return model::WriteExportParValues(p, lines, lacking);
       }},
      {"batch log",
       [=](const std::string& p) {
         std::string lacking;
         return studies::WriteBatchLog(p, lines, lacking);
       }},
      {"RTF viewer document",
       [=](const std::string& p) {
         std::string rtf = "{\\rtf1\\ansi ";
         for (const std::string& l : lines) rtf += l + "\\par\r\n";
         return WriteFileAtomically(p, rtf + "}").empty();
       }},
      {"code-generation configuration",
       [=](const std::string& p) {
         codegen::TCCodeConfigObject config;
         config.SetDefaults("/opt/velix");
         config.CommandLines = {lines.begin(), lines.begin() + 10};
         bool written = false;
         config.WriteSettings(p, &written);
         return written;
       }},
      {"system file under a superblock name",
       [=](const std::string& p) {
         // What the save does for a name with ".SBL": the superblock's file, without a backup.
         auto f = form();
         for (int i = 0; i < 40; ++i) f->ProjectInfo.SetLine(1 + i % 8, std::string(60, 'y'));
         f->SystemFileName = p;
         return f->SaveSuperblockFile();
       }},
      {"animation picture file",
       [](const std::string& p) {
         anx::TPicture picture;
         if (!anx::ReadPictureFile(picture, ReadAll(std::string(VELIX_TEST_DATA) + "/animation/golden.anx")))
           return false;
         TScriptedUiServices ui;
         TQuietDesignerView view;
         anx::TDesignerCore core(picture, ui, view);
         anx::TDesignerSession session(core);
         session.Open(0, 0, picture.Settings.Width, picture.Settings.Height);
         return session.SaveTo(p, ui);
       }},
  };
}

// The writers outside a run, those of a diagram from a form of a constant into a file output: the
// system file, the documentation, the saved message list, the generated C, header and parameter
// files (one writer for all three), the picture exports (bitmap and metafile), the revision file,
// the copy file, the superblock file, a plot's data file, the soft-PLC program, the characteristic
// map, the export-parameter values, the batch log, the RTF viewer's document, the generator's
// configuration, the system saved under a superblock's name and the animation picture file. Each
// one's failures: a missing folder, a path through a regular file, a
// file-size limit (in a child process, the limit's signal ignored as the program does) over an
// existing file. Each reports the failure, makes no folder, leaves the existing file as it was
// and leaves no other file behind.
TEST_F(FilesSweep, WritersOutsideARunFailWithoutTouchingAnotherFile) {
  const std::vector<TOutsideWriter> writers = OutsideWriters(dir / "plc");
  for (const auto& [name, write] : writers) {
    SCOPED_TRACE(name);
    const fs::path folder = dir / "w";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "DATEI.TXT", std::ios::binary) << kOld;
    std::ofstream(folder / "ALT.BSY", std::ios::binary) << kOld;
    // Sound: the writer writes the file it was given.
    ASSERT_TRUE(write((folder / "NEU.BSY").string()));
    EXPECT_FALSE(ReadAll(folder / "NEU.BSY").empty());
    fs::remove(folder / "NEU.BSY");
    EXPECT_FALSE(write((folder / "fehlt" / "X.BSY").string())) << "a missing folder";
    EXPECT_FALSE(fs::exists(folder / "fehlt"));
    EXPECT_FALSE(write((folder / "DATEI.TXT" / "X.BSY").string())) << "a path through a regular file";
    // The file-size limit over an existing file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{128, 128};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(write((folder / "ALT.BSY").string()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the file-size limit is not reported: " << status;
    EXPECT_EQ(ReadAll(folder / "ALT.BSY"), kOld);
    EXPECT_EQ(ReadAll(folder / "DATEI.TXT"), kOld);
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(folder)) after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"ALT.BSY", "DATEI.TXT"}));
  }
}

// The generation as the program's command runs it, on the chain's settings: its result, and the
// generator's error text in `error`.
int Generate(codegen::test::TChain& chain, std::string& error) {
  static const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
  chain.Form.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>(chain.Config);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  codegen::TGenerateHooks hooks;
  hooks.Show = [&error](codegen::TCodeGenerator& g) {
    g.Generate();
    error = g.ErrorText();
  };
  return codegen::GenerateCCode(chain.Form, ui, env, emitters, codegen::test::FixedStamp(), hooks);
}

// The preparation of a generation and of the identifier check claims the run's output files as a
// run does; the command gives them back when it ends, by success, by the generator's refusal or by
// another block's failed check: the next generation is not refused by the one before, this
// program holds no claim, and another program finds the file free (its exclusive lock is granted).
TEST_F(FilesSweep, AGenerationAndAnIdentifierCheckGiveBackTheFilesTheirPreparationClaimed) {
  codegen::test::TChain chain(1.5L);
  const fs::path file = chain.Dir.Path / "AUS.SIM";
  auto* out = new display::TFileOutput(&chain.Form);
  chain.Form.BlockList.Add(out);
  out->BlockName = "Ausgang";
  out->FileName = file.string();
  Wire(chain.Form, chain.P, out);
  TScriptedUiServices boxes;
  chain.Form.Ui = &boxes;
  const std::string writer = BlockWriterName("Ausgang");
  auto freeAfter = [&](const std::string& command) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(chain.Form.FileClaims.Holds(writer));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "another program finds the file held";
      ::close(fd);
    }
  };
  std::string error;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(Generate(chain, error), 0) << "generation " << i << ": " << error;
    freeAfter("generation " + std::to_string(i));
  }
  for (int i = 1; i <= 2; ++i) {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    std::vector<std::string> lines;
    EXPECT_TRUE(codegen::ParamIdentReport(chain.Form, ui, env, lines)) << "identifier check " << i;
    freeAfter("identifier check " + std::to_string(i));
  }
  // The generator refuses its C file under the output's name: the output's claim ends with it.
  const std::string cFile = chain.Config.Params.CFileName;
  chain.Config.Params.CFileName = file.string();
  EXPECT_EQ(Generate(chain, error), 9) << error;
  EXPECT_NE(error.find("schreibt schon " + writer), std::string::npos) << error;
  freeAfter("generation refused by the generator");
  chain.Config.Params.CFileName = cFile;
  // Another block's check fails after the output claimed its file: the command ends there.
  auto* second = new display::TFileOutput(&chain.Form);
  chain.Form.BlockList.Add(second);
  second->BlockName = "Zweiter";
  second->FileName = "*.SIM";
  Wire(chain.Form, chain.P, second);
  const size_t shown = boxes.Boxes().size();
  EXPECT_EQ(Generate(chain, error), -1);
  EXPECT_GT(boxes.Boxes().size(), shown) << "the failed check says nothing";
  freeAfter("generation refused in the checks");
  {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    std::vector<std::string> lines;
    EXPECT_FALSE(codegen::ParamIdentReport(chain.Form, ui, env, lines));
    freeAfter("identifier check refused in the checks");
  }
  chain.Form.Ui = nullptr;
}

// The generated C file, header and parameter file are one writer's three files: two of them
// under one name (the same name, another spelling of the path, a hard or a symbolic link to the
// other's existing file) are refused before any of them is written, the error naming both; the
// existing file stays as it was and no file is added.
TEST_F(FilesSweep, GeneratedFilesUnderOneNameAreRefusedBeforeWriting) {
  struct TCase {
    const char* Name;
    std::string Header, Parameter;  // relative to the generator's folder
    const char* Says;
  };
  const TCase cases[] = {
      {"header under the C file's name", "ctrl.c", "ctrl.par", "(C-Datei, Headerdatei)"},
      {"parameter file under the C file's name", "ctrl.h", "ctrl.c", "(C-Datei, Parameterdatei)"},
      {"parameter file under the header's name", "ctrl.h", "ctrl.h", "(Headerdatei, Parameterdatei)"},
      {"header in another spelling of the C file's path", "sub/../ctrl.c", "ctrl.par", "(C-Datei, Headerdatei)"},
      {"header through a hard link to the C file", "hard.c", "ctrl.par", "(C-Datei, Headerdatei)"},
      {"parameter file through a symbolic link to the C file", "ctrl.h", "link.c", "(C-Datei, Parameterdatei)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    codegen::test::TChain chain(1.5L);
    const fs::path folder = chain.Dir.Path;
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "ctrl.c", std::ios::binary) << kOld;
    fs::create_hard_link(folder / "ctrl.c", folder / "hard.c");
    fs::create_symlink("ctrl.c", folder / "link.c");
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(folder)) before.push_back(e.path().filename().string());
    std::sort(before.begin(), before.end());
    chain.Config.Params.ConstFileName = (folder / c.Header).string();
    chain.Config.Params.ParameterFileName = (folder / c.Parameter).string();
    std::string error;
    EXPECT_EQ(Generate(chain, error), 9) << error;
    EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    EXPECT_EQ(ReadAll(folder / "ctrl.c"), kOld);
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(folder)) after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::is_symlink(folder / "link.c"));
  }
}

// The writers outside a run, each given a name that leads to another existing file:
// - a symbolic link to a file in another folder: the file the link leads to is written and the
//   link stays. That is the intended behaviour: the user named the link, and saving through it
//   saves the file it stands for (as the run's writers do); nothing is put beside the link, and
//   the file behind it is replaced whole, never cut.
// - the name of an existing file in another case ("alt.bsy" beside "ALT.BSY"): a name given here
//   is this system's name (only names stored in Windows files are matched without regard to
//   case), so the writer makes the file it was given and the existing one stays as it was.
// No other file of either folder is touched, and no file is added but the one named.
TEST_F(FilesSweep, WritersOutsideARunThroughALinkOrAnotherCaseWriteOnlyTheNamedFile) {
  const auto listing = [](const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
      files[e.path().filename().string()] = fs::is_symlink(e.symlink_status()) ? "-> " + fs::read_symlink(e.path()).string()
                                                                               : ReadAll(e.path());
    return files;
  };
  for (const auto& [name, write] : OutsideWriters(dir / "plc")) {
    SCOPED_TRACE(name);
    const fs::path folder = dir / "w", other = dir / "ziel";
    for (const fs::path& f : {folder, other}) {
      fs::remove_all(f);
      fs::create_directories(f);
    }
    std::ofstream(folder / "ALT.BSY", std::ios::binary) << kOld;
    std::ofstream(folder / "DATEI.TXT", std::ios::binary) << kOld;
    std::ofstream(other / "ZIEL.BSY", std::ios::binary) << kOld;
    std::ofstream(other / "DATEI.TXT", std::ios::binary) << kOld;
    fs::create_symlink("../ziel/ZIEL.BSY", folder / "LINK.BSY");
    const auto before = listing(folder), beforeOther = listing(other);

    ASSERT_TRUE(write((folder / "LINK.BSY").string()));
    const std::string written = ReadAll(other / "ZIEL.BSY");
    EXPECT_NE(written, kOld) << "the file behind the link was not written";
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(listing(folder), before) << "the link and its neighbours stay";
    auto expectedOther = beforeOther;
    expectedOther["ZIEL.BSY"] = written;
    EXPECT_EQ(listing(other), expectedOther);

    ASSERT_TRUE(write((folder / "alt.bsy").string()));
    auto expected = before;
    expected["alt.bsy"] = ReadAll(folder / "alt.bsy");
    EXPECT_FALSE(expected["alt.bsy"].empty());
    EXPECT_EQ(listing(folder), expected) << "ALT.BSY stays as it was";
    EXPECT_EQ(listing(other), expectedOther);
  }
}

// The writers outside a run against a file that is held and a link whose file is missing:
// - another program holds the file (an exclusive lock, as its runs take), or a run of this
//   program holds it under its claim (a running run's signal output, message log, ...): the
//   writer refuses before anything is written, and the file stays as it was;
// - a symbolic link whose file is not there yet: the file is made behind the link, the link stays.
TEST_F(FilesSweep, WritersOutsideARunAgainstAHeldFileAndALinkWhoseFileIsMissing) {
  for (const auto& [name, write] : OutsideWriters(dir / "plc")) {
    SCOPED_TRACE(name);
    const fs::path folder = dir / "w";
    fs::remove_all(folder);
    fs::create_directories(folder / "ziel");
    std::ofstream(folder / "HELD.BSY", std::ios::binary) << kOld;
    {
      const int fd = ::open((folder / "HELD.BSY").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
      EXPECT_FALSE(write((folder / "HELD.BSY").string())) << "written over a file another program holds";
      ::close(fd);
    }
    EXPECT_EQ(ReadAll(folder / "HELD.BSY"), kOld);
    {
      TFileClaims claims;
      claims.BeginRun();
      ASSERT_TRUE(claims.Claim(BlockWriterName("Ausgang"), (folder / "HELD.BSY").string()));
      EXPECT_FALSE(write((folder / "HELD.BSY").string())) << "written over a file a run of this program holds";
      claims.EndRun();
    }
    EXPECT_EQ(ReadAll(folder / "HELD.BSY"), kOld);
    fs::create_symlink("ziel/NEU.BSY", folder / "LINK.BSY");
    EXPECT_TRUE(write((folder / "LINK.BSY").string()));
    EXPECT_TRUE(fs::is_symlink(folder / "LINK.BSY")) << "the link was replaced";
    EXPECT_FALSE(ReadAll(folder / "ziel" / "NEU.BSY").empty()) << "the file behind the link was not written";
    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(folder)) after.push_back(e.path().filename().string());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{"HELD.BSY", "LINK.BSY", "ziel"}));
  }
}

// The system save with backups ("Create Bak Files"): the backup is made once the new file is
// whole. A save that fails (a file-size limit) leaves the old file under its name; a save
// through a symbolic link writes the file behind it and keeps the link, the backup holding the
// old text; a save whose backup name another program holds is refused with the old file kept.
TEST_F(FilesSweep, TheSystemSaveKeepsItsBackupOnlyWhenTheNewFileIsWhole) {
  const auto save = [](const fs::path& p) {
    TMainForm f;
    f.SetDefaults();
    f.CurrentDayNumber = [] { return 46000; };
    f.General.CreateBakFiles = true;
    AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Quelle", 50);
    for (int i = 0; i < 40; ++i) f.ProjectInfo.SetLine(1 + i % 8, std::string(60, 'y'));
    return f.SaveAs(p.string());
  };
  const fs::path folder = dir / "w";
  fs::create_directories(folder / "ziel");
  // A failed save.
  std::ofstream(folder / "ALT.BSY", std::ios::binary) << kOld;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{128, 128};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(save(folder / "ALT.BSY") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadAll(folder / "ALT.BSY"), kOld) << "a failed save took the old file from its name";
  // A sound save: the backup holds the old text.
  ASSERT_TRUE(save(folder / "ALT.BSY"));
  EXPECT_EQ(ReadAll(folder / "ALT.~.BSY"), kOld);
  EXPECT_NE(ReadAll(folder / "ALT.BSY"), kOld);
  // Through a link.
  std::ofstream(folder / "ziel" / "Z.BSY", std::ios::binary) << kOld;
  fs::create_symlink("ziel/Z.BSY", folder / "LINK.BSY");
  ASSERT_TRUE(save(folder / "LINK.BSY"));
  EXPECT_TRUE(fs::is_symlink(folder / "LINK.BSY")) << "the link was moved";
  EXPECT_NE(ReadAll(folder / "ziel" / "Z.BSY"), kOld);
  EXPECT_EQ(ReadAll(folder / "LINK.~.BSY"), kOld) << "the old text is lost";
  // The backup name held by another program.
  std::ofstream(folder / "B.BSY", std::ios::binary) << kOld;
  std::ofstream(folder / "B.~.BSY", std::ios::binary) << kOld;
  const int fd = ::open((folder / "B.~.BSY").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(save(folder / "B.BSY"));
  ::close(fd);
  EXPECT_EQ(ReadAll(folder / "B.BSY"), kOld);
  EXPECT_EQ(ReadAll(folder / "B.~.BSY"), kOld);
}

// A generation while another program's endless run writes its signal output under the C file's
// name: the generation is refused before any of its files is written, naming the C file and the
// other run; the run's file holds its own whole lines only, and the run goes on to its stop.
TEST_F(FilesSweep, AGenerationIntoTheFileOfARunningSignalOutputIsRefusedBeforeWriting) {
  const fs::path work = dir / "work";
  ASSERT_TRUE(WriteSystem(dir / "lauf.bsy", {{W::S, "{W}/ctrl.c"}}, work, [](TMainForm& f) { f.RealTime = true; }));
  const std::string command = "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                              " XDG_CONFIG_HOME='" + (dir / "config").string() + "' XDG_RUNTIME_DIR='" +
                              RuntimeFolder() + "' VELIX_CONTROL_SOCKET='" + ControlSocket() + "' '" +
                              VELIX_BINARY_DIR + "/RTVelix' lauf.bsy /E /C 2>errL.txt >/dev/null";
  const pid_t run = ::fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The run has written a line (a give-up count only ends a hang; it never decides the row).
  const fs::path file = work / "ctrl.c";
  for (int i = 0; i < 1200 && !(fs::exists(file) && fs::file_size(file) > 0); ++i) ::usleep(50000);
  const bool running = fs::exists(file) && fs::file_size(file) > 0;

  codegen::test::TChain chain(1.5L);
  const fs::path folder = chain.Dir.Path;
  chain.Config.Params.CFileName = file.string();
  std::string error;
  const int generated = Generate(chain, error);
  ::kill(run, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(run, &status, 0), run);
  ASSERT_TRUE(running) << "the run wrote nothing\n" << ReadAll(dir / "errL.txt");
  EXPECT_EQ(generated, 9) << error;
  EXPECT_NE(error.find("C-Datei: Die Datei \"" + file.string() + "\" wird gerade von einem anderen Lauf geschrieben."),
            std::string::npos)
      << error;
  EXPECT_FALSE(fs::exists(folder / "ctrl.h"));
  EXPECT_FALSE(fs::exists(folder / "ctrl.par"));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status << ReadAll(dir / "errL.txt");
  // The run's lines, whole, and nothing of the generator's.
  const std::string text = ReadAll(file);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find("#include"), std::string::npos) << text.substr(0, 400);
}

using velix::test::TSecondProgramHolds;

// The cases of a writer's file in the table below.
enum TTableCase {
  kSameRun, kThisProgram, kSecondProgram, kBackupOn, kBackupOff, kLink, kDangling, kFolder, kMissing,
  kSizeLimit, kWindowsName, kCaseCount
};

// A writer of a run in the table: one of the program's (`Kind`), or one of the animation
// plug-in's, which write through the service the program hands its blocks.
struct TRunWriterOfTable {
  enum TSource { Program, Online, Sequence };
  std::string Name;
  TSource Source;
  W Kind;                // a writer of the program
  bool Backups;          // the settings ask for backups ("Create Bak Files")
  const char* Switches;  // the job
  const char* Says;      // its own words in a message of its failure
  W Other;               // the other writer of the same run put on its file (a program's writer)
};

const std::vector<TRunWriterOfTable>& RunWritersOfTable() {
  using R = TRunWriterOfTable;
  static const std::vector<R> writers = {
      {"signal output", R::Program, W::S, false, "/S /C", "Antwort", W::T},
      {"table output without backups", R::Program, W::T, false, "/S /C", "Tabelle", W::S},
      {"table output with backups", R::Program, W::T, true, "/S /C", "Tabelle", W::S},
      {"state output", R::Program, W::Z, false, "/S /C", "Zustand", W::S},
      {"message log", R::Program, W::M, false, "/S /C", "Meldungsdatei", W::S},
      {"optimisation protocol", R::Program, W::P, false, "/O /C", "Protokolldatei", W::S},
      {"picture's message-list online file", R::Online, W::S, false, "/S /C", "kann nicht", W::S},
      {"picture's bitmap sequence", R::Sequence, W::S, false, "/S /C", "kann nicht", W::S},
  };
  return writers;
}

// Why a case does not apply to a writer of a run (empty: it does).
std::string NotApplying(const TRunWriterOfTable& w, int k) {
  if (k == kThisProgram)
    return "outside its run a job's program writes only its settings file, and a writer outside a run ends before "
           "a run can start (one thread does both): a run of this program against those writers is their row";
  const bool table = w.Source == TRunWriterOfTable::Program && w.Kind == W::T;
  if (table && k == (w.Backups ? kBackupOff : kBackupOn))
    return w.Backups ? "the writer is the table output with backups on: the row without them is its own writer"
                     : "the writer is the table output with backups off: the row with them is its own writer";
  return {};
}

// A row of the table run as a job, and what it asserts beyond TRow's status and messages.
struct TTableJob {
  TRow Row;
  std::string Written;                 // the file that must hold the new text (relative to the start folder)
  std::vector<std::string> MayChange;  // files that may come or change beside it ("x*": every name so begun)
  std::string Backup;                  // the backup that must hold the old text
  std::string Named;                   // the file a failure's message names (full path)
  std::function<void(const fs::path& work)> Prepare = nullptr;
};

// A folder's entries, its sub-folders' too: a file's bytes, a link's target, a folder's mark.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();  // a link stays its own name
    if (fs::is_symlink(e.symlink_status()))
      entries[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (fs::is_directory(e.symlink_status()))
      entries[name] = "<folder>";
    else
      entries[name] = ReadAll(e.path());
  }
  return entries;
}

TTableJob TableJob(const TRunWriterOfTable& w, int k, const char* caseName) {
  const bool sequence = w.Source == TRunWriterOfTable::Sequence;
  const bool program = w.Source == TRunWriterOfTable::Program;
  // The name given to the writer (relative to the start folder) and the file it reaches. The
  // sequence takes the first free number of its name: a name that is there (a file, a folder, a
  // link to a file) is passed over and keeps what it holds, the next one is written.
  std::string given = sequence ? "bild.bmp" : "DATEI.TXT";
  const std::string first = sequence ? "bild_0001.bmp" : "DATEI.TXT";
  TTableJob j;
  j.Row.Name = w.Name + " x " + caseName;
  j.Row.Switches = w.Switches;
  j.Row.Backups = w.Backups || k == kBackupOn;
  j.Row.Status = 0;
  j.Row.Says = {w.Says};
  j.Written = first;
  std::string other;  // another writer's name on the file
  switch (k) {
    case kSameRun:
      // The picture's other writer of the run is its sequence (its first picture under the
      // online file's name); a writer of the program meets another of the program.
      if (sequence || w.Source == TRunWriterOfTable::Online) {
        given = sequence ? "bild.bmp" : "bild_0001.bmp";
        other = sequence ? "{W}/bild_0001.bmp" : "{W}/bild.bmp";
        j.Written = sequence ? "bild_0002.bmp" : "bild_0001.bmp";
        // The other writer's files: the online file, the pictures after it.
        j.MayChange = sequence ? std::vector<std::string>{"bild_0001.bmp"}
                               : std::vector<std::string>{"bild_0002.bmp", "bild_0003.bmp", "bild_0004.bmp"};
      } else {
        other = "{W}/" + first;
        j.Row.Status = 1;
        j.Row.Says = {"schreibt schon", Says(w.Kind), Says(w.Other)};
        j.Written.clear();
      }
      break;
    case kSecondProgram:
      j.Row.Held = true;
      j.Row.HeldFile = first;
      if (sequence) {
        j.Written = "bild_0002.bmp";
      } else {
        j.Row.Status = 1;
        j.Row.Says = {"wird gerade von einem anderen Lauf geschrieben"};
        j.Written.clear();
      }
      break;
    case kLink:
      // VERWEIS.TXT leads to ziel/ECHT.TXT (for the sequence its first picture is such a link).
      if (sequence) {
        j.Prepare = [](const fs::path& work) { fs::create_symlink(work / "ziel" / "ECHT.TXT", work / "bild_0001.bmp"); };
        j.Written = "bild_0002.bmp";
      } else {
        given = "VERWEIS.TXT";
        j.Written = "ziel/ECHT.TXT";
      }
      break;
    case kDangling:
      if (sequence)
        j.Prepare = [](const fs::path& work) { fs::create_symlink(work / "ziel" / "NEU.TXT", work / "bild_0001.bmp"); };
      else
        given = "NEU.TXT";
      j.Written = "ziel/NEU.TXT";
      break;
    case kFolder:
      if (sequence) {
        j.Prepare = [](const fs::path& work) { fs::create_directories(work / "bild_0001.bmp"); };
        j.Written = "bild_0002.bmp";
      } else {
        given = "ORDNER.TXT";
        j.Row.Status = 1;
        j.Written.clear();
      }
      break;
    case kMissing:
      given = "fehlt/" + given;
      j.Row.Status = sequence ? 2 : 1;
      j.Written.clear();
      break;
    case kSizeLimit:
      // A new file: a writer of a run writes its file from the start, and the limit cuts it. The
      // picture's systems need room to load the plug-in's data: the online file's limit is 8 KB
      // (its lines are long), the sequence's one picture.
      given = sequence ? "neu.bmp" : "AUS.TXT";
      j.Row.Shell = sequence ? "ulimit -f 2000; " : program ? "ulimit -f 0; " : "ulimit -f 16; ";
      j.Row.Status = 2;
      j.Written.clear();
      j.MayChange = {sequence ? "neu_0001.bmp" : "AUS.TXT"};
      break;
    case kWindowsName:
      // Stored as a Windows name: "\\" separates, and the name finds an existing file in another
      // case.
      given = sequence ? "BILD.BMP" : "datei.txt";
      if (sequence) j.Written = "BILD_0001.BMP";
      break;
    default:
      break;
  }
  if (sequence) {
    for (const char* later : {"bild_0002.bmp", "bild_0003.bmp", "bild_0004.bmp", "BILD_0002.BMP", "BILD_0003.BMP",
                              "neu_0002.bmp", "neu_0003.bmp"})
      if (later != j.Written) j.MayChange.push_back(later);
  }
  const std::string stored = k == kWindowsName ? "{W}\\" + given : "{W}/" + given;
  j.Named = k == kMissing     ? "fehlt/" + first
            : k == kSizeLimit ? (sequence ? "neu_0001.bmp" : "AUS.TXT")
            : k == kFolder    ? "ORDNER.TXT"
                              : first;
  if (j.Row.Status == 0 && program && w.Kind == W::T && w.Backups && (k == kWindowsName || k == kBackupOn))
    j.Backup = "DATEI.~.TXT";
  if (k == kBackupOn && program && w.Kind == W::T) j.Backup = "DATEI.~.TXT";
  if (k == kLink && w.Backups) j.Backup = "VERWEIS.~.TXT";
  if (j.Row.Status == 0) j.Row.Says.clear();
  if (program) {
    j.Row.Names = {{w.Kind, stored}};
    if (!other.empty()) j.Row.Names.push_back({w.Other, other});
    // The log takes only messages: a message block sends one every step.
    if (w.Kind == W::M) j.Row.More = SendMessages;
  } else {
    const std::string online = sequence ? other : stored, pictures = sequence ? stored : other;
    j.Row.System = [online, pictures](const fs::path& system, const fs::path& work) {
      std::ofstream(system, std::ios::binary) << PictureSystem(online.empty() ? "" : InWork(online, work),
                                                               pictures.empty() ? "" : InWork(pictures, work));
      return true;
    };
    // The sequence records what a window shows.
    if (sequence || !pictures.empty()) j.Row.Env = "QT_QPA_PLATFORM=offscreen ";
  }
  return j;
}

// What a row of the table asserts once its job has ended.
void CheckTableJob(const TTableJob& j, const fs::path& folder, std::map<std::string, std::string> before) {
  SCOPED_TRACE(j.Row.Name);
  const fs::path work = folder / "work";
  const std::string err = ReadAll(folder / "err.txt");
  EXPECT_EQ(std::atoi(ReadAll(folder / "status.txt").c_str()), j.Row.Status) << err;
  for (const std::string& says : j.Row.Says) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
  if (j.Row.Status != 0) {
    // A name in a folder that is not there is the writer's Windows name: its case may differ.
    const auto lower = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return std::tolower(ch); });
      return t;
    };
    EXPECT_NE(lower(err).find(lower((work / j.Named).string())), std::string::npos)
        << "the message does not name the file " << j.Named << "\n" << err;
  }
  std::map<std::string, std::string> after = Listing(work);
  const auto mayChange = [&j](const std::string& name) {
    for (const std::string& m : j.MayChange)
      if (m == name || (m.ends_with("*") && name.starts_with(m.substr(0, m.size() - 1)))) return true;
    return false;
  };
  if (!j.Written.empty()) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work / j.Written))) << j.Written;
    EXPECT_NE(after[j.Written], kOld) << "not written: " << j.Written;
    EXPECT_FALSE(after[j.Written].empty()) << "not written: " << j.Written;
  }
  if (!j.Backup.empty()) {
    EXPECT_EQ(after[j.Backup], kOld) << "the backup does not hold the old text";
  }
  for (auto& [name, bytes] : after) {
    if (name == j.Written || name == j.Backup || mayChange(name)) continue;
    // A backup is made only where one is asked for, and only of the old file.
    if (name.find(".~") != std::string::npos) {
      ADD_FAILURE() << "a backup nobody asked for: " << name;
      continue;
    }
    const auto was = before.find(name);
    if (was == before.end()) {
      ADD_FAILURE() << "a file came that nobody named: " << name;
    } else {
      EXPECT_EQ(bytes, was->second) << "changed: " << name;
      before.erase(was);
    }
  }
  for (const auto& [name, bytes] : before)
    if (name != j.Written && name != j.Backup && !mayChange(name) && !after.count(name))
      ADD_FAILURE() << "gone: " << name;
}

// The table of every writer: those outside a run, the files a plug-in writes through the
// program's writer, and the writers of a run (signal output, table output without and with
// backups, state output, message log, optimisation protocol, the picture's online file and
// bitmap sequence, which write through the service the program hands the plug-in's block),
// crossed with every case of its file: another writer of the same run, a run of this program, a
// second program, backups on and off, a symbolic and a dangling link, a folder in its place, a
// missing folder, a file-size limit, a name that resolves elsewhere. A case that does not apply
// to a writer is counted and printed with its reason. A writer that writes puts the whole file in
// place (through a link, which stays), makes a backup only of the old file and only with backups
// on; one that does not write says so (a run's writer: the job's status and a message naming the
// file) and leaves every file as it was.
TEST_F(FilesSweep, EveryWriterAgainstEveryCaseOfItsFile) {
  std::vector<TOutsideWriter> writers = OutsideWriters(dir / "plc");
  // The plug-in's whole files (the picture sequence, the editor's files) through the service a
  // plug-in block of the program hands out.
  TMainForm host;
  host.SetDefaults();
  auto* block = new coupling::TUser1(&host);
  block->BlockName = "Bild";
  host.BlockList.Add(block);
  const std::unique_ptr<coupling::TFileService> service = coupling::MakeBlockFiles(*block);
  writers.push_back({"plug-in file through the program's writer", [&service](const std::string& p) {
                       return coupling::WritePlugInFile(service->Table(), p, std::string(6000, 'b'));
                     }});
  const char* const caseNames[kCaseCount] = {"another writer of the same run", "a run of this program",
                                             "a second program", "backups on", "backups off", "a symbolic link",
                                             "a dangling link", "a folder in its place", "a missing folder",
                                             "a file-size limit", "a name that resolves elsewhere"};
  std::vector<std::string> skipped;
  int ran = 0;
  std::map<std::string, std::pair<int, int>> counts;  // per writer: rows run, cases that do not apply
  const bool backupsBefore = GeneralSettings().CreateBakFiles;
  for (const auto& [name, write] : writers) {
    const bool plugIn = name.rfind("plug-in", 0) == 0;
    for (int k = 0; k < kCaseCount; ++k) {
      SCOPED_TRACE(name + " x " + caseNames[k]);
      if (k == kSameRun) {
        skipped.push_back(name + " x " + caseNames[k] + ": it writes outside a run, a run's writers have rows of their own");
        ++counts[name].second;
        continue;
      }
      if (k == kWindowsName) {
        skipped.push_back(name + " x " + caseNames[k] +
                          (plugIn ? ": a whole file takes the name its plug-in resolved (the run files resolve theirs)"
                                  : ": its name comes from a file dialog, a name of this system"));
        ++counts[name].second;
        continue;
      }
      ++ran;
      ++counts[name].first;
      const fs::path folder = dir / "t";
      fs::remove_all(folder);
      fs::create_directories(folder / "ziel");
      const fs::path file = folder / "ALT.BSY";
      std::ofstream(file, std::ios::binary) << kOld;
      std::string target = file.string();
      fs::path written = file;    // where the text must arrive when the writer writes
      bool mustWrite = true;
      std::unique_ptr<TFileClaims> run;
      std::unique_ptr<TSecondProgramHolds> other;
      GeneralSettings().CreateBakFiles = k == kBackupOn;
      switch (k) {
        case kThisProgram:
          run = std::make_unique<TFileClaims>();
          ASSERT_TRUE(run->Claim(BlockWriterName("Ausgang"), file.string()));
          mustWrite = false;
          break;
        case kSecondProgram:
          other = std::make_unique<TSecondProgramHolds>(file);
          ASSERT_TRUE(other->Held);
          mustWrite = false;
          break;
        case kLink:
          std::ofstream(folder / "ziel" / "ECHT.BSY", std::ios::binary) << kOld;
          fs::create_symlink(folder / "ziel" / "ECHT.BSY", folder / "LINK.BSY");
          target = (folder / "LINK.BSY").string();
          written = folder / "ziel" / "ECHT.BSY";
          break;
        case kDangling:
          fs::create_symlink(folder / "ziel" / "NEU.BSY", folder / "LINK.BSY");
          target = (folder / "LINK.BSY").string();
          written = folder / "ziel" / "NEU.BSY";
          break;
        case kFolder:
          fs::create_directories(folder / "ORDNER.BSY");
          target = (folder / "ORDNER.BSY").string();
          mustWrite = false;
          break;
        case kMissing:
          target = (folder / "fehlt" / "X.BSY").string();
          mustWrite = false;
          break;
        case kWindowsName:
          target = folder.string() + "\\ZIEL\\neu.bsy";
          written = folder / "ziel" / "neu.bsy";
          break;
        default:
          break;
      }
      bool result = false;
      if (k == kSizeLimit) {
        GeneralSettings().CreateBakFiles = true;  // a backup must not cost the old file its name
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          std::signal(SIGXFSZ, SIG_IGN);
          const rlimit limit{128, 128};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          ::_exit(write(target) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        result = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        mustWrite = false;
      } else {
        result = write(target);
      }
      run.reset();
      other.reset();
      GeneralSettings().CreateBakFiles = backupsBefore;
      EXPECT_EQ(result, mustWrite);
      // The old file keeps its name and, unless it was written, its bytes.
      if (!mustWrite) {
        EXPECT_EQ(ReadAll(file), kOld);
      }
      if (mustWrite) {
        EXPECT_TRUE(fs::is_regular_file(written)) << written;
        EXPECT_NE(ReadAll(written), kOld);
        EXPECT_FALSE(ReadAll(written).empty());
      }
      if (k == kLink || k == kDangling) {
        EXPECT_TRUE(fs::is_symlink(folder / "LINK.BSY"));
      }
      if (k == kFolder) {
        EXPECT_TRUE(fs::is_directory(folder / "ORDNER.BSY"));
      }
      if (k == kMissing) {
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
      }
      // A backup only with backups on, only of the old file, and only by a writer whose save
      // keeps one: the system file's; a superblock file, like every other file, is replaced
      // without one.
      const bool keepsBackup = name == "system file";
      for (const auto& e : fs::directory_iterator(folder)) {
        const std::string n = e.path().filename().string();
        if (n.find(".~") == std::string::npos) continue;
        EXPECT_EQ(k, kBackupOn) << "a backup without the setting: " << n;
        EXPECT_TRUE(keepsBackup) << "a backup by a save that keeps none: " << n;
        EXPECT_EQ(ReadAll(e.path()), kOld) << n;
      }
      if (k == kBackupOn && keepsBackup) {
        EXPECT_EQ(ReadAll(folder / "ALT.~.BSY"), kOld) << "no backup of the old file";
      }
    }
  }

  // The writers of a run, each as a job of the program on its own folder, crossed with the same
  // cases. The file is DATEI.TXT of the start folder (the picture sequence's is its first picture,
  // bild_0001.bmp); a row asserts the job's status, that a failure's message names the file, the
  // file written where the writer writes (the whole folder listed before and after: nothing else
  // changed, nothing else came, links stay links), and a backup only of the old file.
  // The suite runs a third of these jobs, every writer and every case among them, and the rows of
  // mended faults; the full sweep (VELIX_FULL_SWEEP=1) runs all.
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  std::vector<TTableJob> jobs;
  std::map<std::string, int> later;  // per writer: rows of the full sweep only
  int laterCount = 0;
  for (size_t i = 0; i < RunWritersOfTable().size(); ++i) {
    const TRunWriterOfTable& w = RunWritersOfTable()[i];
    for (int k = 0; k < kCaseCount; ++k) {
      const std::string why = NotApplying(w, k);
      if (!why.empty()) {
        skipped.push_back(w.Name + " x " + caseNames[k] + ": " + why);
        ++counts[w.Name].second;
        continue;
      }
      // The rows of a mended fault always run: the table output's backup of a file its own claim
      // made (behind a dangling link, a new file).
      const bool mended = w.Kind == W::T && w.Backups && (k == kDangling || k == kSizeLimit);
      if (!full && !mended && (i + static_cast<size_t>(k)) % 3 != 0) {
        ++later[w.Name];
        ++laterCount;
        continue;
      }
      jobs.push_back(TableJob(w, k, caseNames[k]));
      ++counts[w.Name].first;
      ++ran;
    }
  }
  std::vector<TRow> rows;
  for (const TTableJob& j : jobs) rows.push_back(j.Row);
  std::vector<std::map<std::string, std::string>> before(rows.size());
  RunRows(rows, [&](size_t i, const fs::path& work) {
    fs::create_directories(work / "ziel");
    fs::create_directories(work / "ORDNER.TXT");
    std::ofstream(work / "ziel" / "ECHT.TXT", std::ios::binary) << kOld;
    fs::create_symlink(work / "ziel" / "ECHT.TXT", work / "VERWEIS.TXT");
    fs::create_symlink(work / "ziel" / "NEU.TXT", work / "NEU.TXT");
    if (jobs[i].Prepare) jobs[i].Prepare(work);
    before[i] = Listing(work);
  });
  for (size_t i = 0; i < jobs.size(); ++i) CheckTableJob(jobs[i], Folder(i), before[i]);

  std::cout << "[ files table ] " << writers.size() + std::size(RunWritersOfTable()) << " writers x " << kCaseCount
            << " cases: " << ran << " ran, " << skipped.size() << " do not apply, " << laterCount
            << " in the full sweep only (VELIX_FULL_SWEEP=1)\n";
  for (const TOutsideWriter& w : writers)
    std::cout << "  " << w.first << ": " << counts[w.first].first << " ran, " << counts[w.first].second
              << " do not apply\n";
  for (const TRunWriterOfTable& w : RunWritersOfTable())
    std::cout << "  " << w.Name << ": " << counts[w.Name].first << " ran, " << counts[w.Name].second
              << " do not apply, " << later[w.Name] << " in the full sweep only\n";
  for (const std::string& s : skipped) std::cout << "  " << s << "\n";
  EXPECT_EQ(ran + static_cast<int>(skipped.size()) + laterCount,
            static_cast<int>(writers.size() + std::size(RunWritersOfTable())) * kCaseCount);
}

// The blocks that read a file while their run goes, each adding itself to a system under its
// name reading `file`: how its refusals name it and its file.
struct TReaderKind {
  const char* Says;
  const char* Noun;
  const char* File;
  std::function<void(TMainForm&, const std::string&)> Add;
};
const std::vector<TReaderKind>& ReaderKinds() {
  static const std::vector<TReaderKind> kinds = {
      {"Aufnahme", "Eingabedatei", "REC.SIM",
       [](TMainForm& f, const std::string& file) {
         AddBlock<blocks::TFileInput>(f, blocks::TFileInput::kTypeId, "Aufnahme", 300)->FileName = file;
       }},
      {"Tafel", "Eingabedatei", "TAFEL.TXT",
       [](TMainForm& f, const std::string& file) {
         AddBlock<blocks::TTabFileInput>(f, blocks::TTabFileInput::kTypeId, "Tafel", 340)->FileName = file;
       }},
      {"Anfang", "Zustandsdatei", "ANFANG.INI",
       [](TMainForm& f, const std::string& file) {
         AddBlock<blocks::TFile2State>(f, blocks::TFile2State::kTypeId, "Anfang", 380)->FileName = file;
       }},
      {"Meldung", "WAV-Datei", "TON.WAV",
       [](TMainForm& f, const std::string& file) {
         auto* message = AddBlock<display::TVeMessage>(f, display::TVeMessage::kTypeId, "Meldung", 420);
         message->OnPlay = true;
         message->OnWavFile = file;
         WireFrom(f, "Referenz", message);
       }},
  };
  return kinds;
}

// Every block that reads a file during its run, while another program writes that file now (it
// holds the lock a run's writer holds): the run is refused before it starts, naming the block
// and the file, and the file stays as it was.
TEST_F(FilesSweep, EveryReaderIsRefusedAFileAnotherProgramWritesNow) {
  std::vector<TRow> rows;
  for (const TReaderKind& kind : ReaderKinds()) {
    const fs::path file = Folder(rows.size()) / "work" / kind.File;
    TRow row{std::string(kind.Says) + " reads a file another program writes", {}, "/S /C", 1,
             {std::string(kind.Says) + ": Die " + kind.Noun + " \"" + file.string() +
              "\" wird gerade von einem anderen Lauf geschrieben."}};
    row.Held = true;
    row.HeldFile = kind.File;
    row.More = [add = kind.Add, file](TMainForm& f) { add(f, file.string()); };
    rows.push_back(std::move(row));
  }
  RunRows(rows);
  Check(rows);
}

// A program runs while it reads a recording and plays a sound; a second program whose run would
// write either file is refused at once, and so is a writer outside a run of a third one; the
// files stay whole, and the first program runs on to its stop.
TEST_F(FilesSweep, ASecondProgramIsRefusedTheFilesARunningProgramReads) {
  const fs::path work = dir / "work";
  fs::create_directories(work);
  const std::string recording = ReadAll(std::string(VELIX_TEST_DATA) + "/static_logic/system/ANAIN.SIM");
  ASSERT_FALSE(recording.empty());
  std::ofstream(work / "REC.SIM", std::ios::binary) << recording;
  std::ofstream(work / "TON.WAV", std::ios::binary) << kOld;
  ASSERT_TRUE(WriteSystem(dir / "lies.bsy", {{W::S, "LAUF.SIM"}}, work, [&](TMainForm& f) {
    f.RealTime = true;
    ReaderKinds()[0].Add(f, (work / "REC.SIM").string());
    ReaderKinds()[3].Add(f, (work / "TON.WAV").string());
  }));
  ASSERT_TRUE(WriteSystem(dir / "rec.bsy", {{W::S, "REC.SIM"}}, work, nullptr));
  ASSERT_TRUE(WriteSystem(dir / "ton.bsy", {{W::T, "TON.WAV"}}, work, nullptr));
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" +
                          (dir / "config").string() + "' XDG_RUNTIME_DIR='" + RuntimeFolder() +
                          "' VELIX_CONTROL_SOCKET='" + ControlSocket() + "' ";
  const std::string program = std::string("'") + VELIX_BINARY_DIR + "/RTVelix' ";
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // The program itself, so that the stop reaches it.
    const std::string command = "cd '" + dir.string() + "' && exec " + env + program + "lies.bsy /E /C 2>errA.txt >/dev/null";
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The first program's run has begun (a give-up count only ends a hang; it never decides the row).
  const fs::path started = work / "LAUF.SIM";
  for (int i = 0; i < 1200 && !(fs::exists(started) && fs::file_size(started) > 0); ++i) ::usleep(50000);
  const bool running = fs::exists(started) && fs::file_size(started) > 0;
  auto job = [&](const std::string& system) {
    const std::string command =
        "cd '" + dir.string() + "' && " + env + "timeout 60 " + program + system + " /S /C 2>err.txt >/dev/null";
    const int status = std::system(command.c_str());
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir / "err.txt"));
  };
  const auto [recStatus, recSays] = job("rec.bsy");
  const auto [tonStatus, tonSays] = job("ton.bsy");
  // A writer outside a run, in this test's own process: another program still.
  TMainForm save;
  save.SetDefaults();
  const bool saved = save.SaveAs((work / "REC.SIM").string());
  ::kill(reader, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  ASSERT_TRUE(running) << "the reading program never ran\n" << ReadAll(dir / "errA.txt");
  EXPECT_EQ(recStatus, 1) << recSays;
  EXPECT_NE(recSays.find("Antwort: Die Ausgabedatei"), std::string::npos) << recSays;
  EXPECT_NE(recSays.find("REC.SIM\" wird gerade von einem anderen Lauf geschrieben."), std::string::npos) << recSays;
  EXPECT_EQ(tonStatus, 1) << tonSays;
  EXPECT_NE(tonSays.find("Tabelle: Die Ausgabedatei"), std::string::npos) << tonSays;
  EXPECT_NE(tonSays.find("TON.WAV\" wird gerade von einem anderen Lauf geschrieben."), std::string::npos) << tonSays;
  EXPECT_FALSE(saved) << "a save over a file another program's run reads";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status << ReadAll(dir / "errA.txt");
  EXPECT_EQ(ReadAll(work / "REC.SIM"), recording);
  EXPECT_EQ(ReadAll(work / "TON.WAV"), kOld);
}

}  // namespace
}  // namespace velix::frontend::test
