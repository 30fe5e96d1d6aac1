// What a command takes, it gives back: each command of the program that claims files, locks
// them, prepares the diagram or changes its modified mark, followed by each command (itself
// included), on one diagram in one program. Between them no claim is held, the run's output file
// is free for another program, nothing runs, the diagram holds its own blocks only (no expanded
// superblock left) and the modified mark is as the command leaves it; and every command gives the
// same result after any other as it gives alone.
//
// Dimensions: the command (a run, a run refused in its checks, a run refused because another
// program writes its file, a generation, a generation refused by the generator, a generation
// refused in the checks, the identifier check and its refusal in the checks, the system save, the
// documentation, the saved message list) x the command before it. The commands are those the
// program offers on a diagram with a file output; in the pairs a second program is stood in for
// by an exclusive lock on the output file (the lock the program's runs take). The program itself
// is the second program of the commands that claim files: started while a command of this one
// runs, and started after each command on the file the command claimed. Then a second program
// runs each command that claims files (a run, a generation, a save, the documentation) on this
// diagram's files after each command of this program, and this program's command follows it:
// neither finds anything the other took. The built program runs a run as a job; a generation, a
// save and the documentation, which it offers a user only, run in a second process of the
// program's own code (forked from this one between the commands, so it holds only what it takes).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageList.h"
#include "blocks/display/SinkEnvironment.h"
#include "codegen/GenerateCommand.h"
#include "shell/DocumentExport.h"
#include "shell/RunEnvironment.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/JobSystem.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

// The diagram: the generator's chain (two blocks marked for code) with two file outputs; the
// second one's name turns into a pattern for the commands refused in their checks, after the
// first one claimed its file.
struct TDiagram {
  codegen::test::TChain Chain{1.5L};
  display::TFileOutput* Out = nullptr;
  display::TFileOutput* Second = nullptr;
  fs::path File;
  TScriptedUiServices Boxes;

  TDiagram() {
    File = Chain.Dir.Path / "AUS.SIM";
    Out = Output("Ausgang", File.string());
    Second = Output("Zweiter", (Chain.Dir.Path / "ZWEI.SIM").string());
    Chain.Form.Ui = &Boxes;
    Chain.Form.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>(Chain.Config);
    display::MessagesOf(&Chain.Form).Entries.push_back({"Druck hoch", 2, "00:00:01", "Alarm"});
  }
  ~TDiagram() { Chain.Form.Ui = nullptr; }

  display::TFileOutput* Output(const std::string& name, const std::string& file) {
    auto* out = new display::TFileOutput(&Chain.Form);
    Chain.Form.BlockList.Add(out);
    out->BlockName = name;
    out->FileName = file;
    Wire(Chain.Form, Chain.P, out);
    return out;
  }
  int Generate() {
    static const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    codegen::TGenerateHooks hooks;
    hooks.Show = [](codegen::TCodeGenerator& g) { g.Generate(); };
    return codegen::GenerateCCode(Chain.Form, ui, env, emitters, codegen::test::FixedStamp(), hooks);
  }
  bool CheckIdentifiers() {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    std::vector<std::string> lines;
    return codegen::ParamIdentReport(Chain.Form, ui, env, lines);
  }
};

struct TCommand {
  const char* Name;
  std::function<int(TDiagram&)> Run;  // the command's result
  int Result;                         // what it gives on its own and after any other
  bool Saves = false;                 // the modified mark is cleared by it
};

// The output file, refused in the checks for the length of a command.
int WithPatternName(TDiagram& d, const std::function<int()>& command) {
  const std::string name = d.Second->FileName;
  d.Second->FileName = "*.SIM";
  const int result = command();
  d.Second->FileName = name;
  return result;
}

const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = {
      {"run", [](TDiagram& d) { return int(blocks::test::RunSystem(d.Chain.Form, d.Boxes)); }, 1},
      {"run refused in its checks",
       [](TDiagram& d) { return WithPatternName(d, [&] { return int(blocks::test::RunSystem(d.Chain.Form, d.Boxes)); }); },
       0},
      {"run while another program writes its file",
       [](TDiagram& d) {
         std::ofstream(d.File, std::ios::app).flush();
         const int fd = ::open(d.File.c_str(), O_RDONLY | O_CLOEXEC);
         if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return -100;
         const int result = int(blocks::test::RunSystem(d.Chain.Form, d.Boxes));
         ::close(fd);
         return result;
       },
       0},
      {"generation", [](TDiagram& d) { return d.Generate(); }, 0},
      {"generation refused by the generator",
       [](TDiagram& d) {
         const std::string c = d.Chain.Form.CCodeConfig->Params.CFileName;
         d.Chain.Form.CCodeConfig->Params.CFileName = d.File.string();
         const int result = d.Generate();
         d.Chain.Form.CCodeConfig->Params.CFileName = c;
         return result;
       },
       9},
      {"generation refused in the checks", [](TDiagram& d) { return WithPatternName(d, [&] { return d.Generate(); }); },
       -1},
      {"identifier check", [](TDiagram& d) { return int(d.CheckIdentifiers()); }, 1},
      {"identifier check refused in the checks",
       [](TDiagram& d) { return WithPatternName(d, [&] { return int(d.CheckIdentifiers()); }); }, 0},
      {"system save", [](TDiagram& d) { return int(d.Chain.Form.SaveAs((d.Chain.Dir.Path / "sys.bsy").string())); }, 1,
       true},
      {"documentation",
       [](TDiagram& d) {
         std::string error;
         return int(shell::GenerateDocFile(d.Chain.Form, (d.Chain.Dir.Path / "doc.rtf").string(), error));
       },
       1},
      {"message list saved",
       [](TDiagram& d) { return int(display::MessagesOf(&d.Chain.Form).SaveToFile((d.Chain.Dir.Path / "msg.txt").string())); },
       1},
  };
  return commands;
}

// What every command gives back.
void ExpectNothingLeft(TDiagram& d, int32_t blocks, bool modified, const std::string& after) {
  SCOPED_TRACE("after " + after);
  TMainForm& f = d.Chain.Form;
  EXPECT_EQ(f.FileClaims.Count(), 0u) << "a claim is left";
  EXPECT_FALSE(f.Running);
  EXPECT_EQ(f.BlockList.Count(), blocks) << "the prepared diagram is left";
  EXPECT_EQ(f.Modified, modified) << "the modified mark";
  for (const fs::path& file : {d.File, d.Chain.Dir.Path / "ZWEI.SIM"}) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << file << " stays held for other programs";
    ::close(fd);
  }
}

TEST(CommandSequence, EveryCommandAfterEveryOtherGivesBackWhatItTook) {
  for (const TCommand& first : Commands()) {
    for (const TCommand& second : Commands()) {
      SCOPED_TRACE(std::string(first.Name) + ", then " + second.Name);
      TDiagram d;
      const int32_t blocks = d.Chain.Form.BlockList.Count();
      bool modified = d.Chain.Form.Modified;
      EXPECT_EQ(first.Run(d), first.Result) << first.Name;
      if (first.Saves) modified = false;
      ExpectNothingLeft(d, blocks, modified, first.Name);
      EXPECT_EQ(second.Run(d), second.Result) << second.Name;
      if (second.Saves) modified = false;
      ExpectNothingLeft(d, blocks, modified, second.Name);
    }
  }
}


// The program itself as the second program: a job on a system whose signal output writes the
// diagram's output file.
class CommandSequenceSecondProgram : public ProgramTest {
 protected:
  // `holds`: a run paced to real time for 1000 s, which holds its file until it is stopped.
  std::string SecondSystem(const fs::path& output, bool holds) {
    const std::string name = holds ? "HOLD.BSY" : "SECOND.BSY";
    const std::string path = (dir / name).string();
    const fs::path work = dir / "work";
    EXPECT_TRUE(WriteExample({name, "", [&](TMainForm& f) { BuildJob(f, {.Long = holds, .Output = output.string()}, work); }},
                             path));
    return path;
  }

  // Starts the program on `system` with `switches` without a display; its pid.
  pid_t Start(const std::string& system, const std::string& switches) {
    const std::string command = "cd '" + dir.string() + "' && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" +
                                " XDG_CONFIG_HOME='" + (dir / "config").string() + "' XDG_RUNTIME_DIR='" +
                                RuntimeFolder() + "' VELIX_CONTROL_SOCKET='" + ControlSocket() +
                                "' '" VELIX_BINARY_DIR "/RTVelix' '" + system + "' " + switches +
                                " >/dev/null 2>second.txt";
    const pid_t pid = SpawnShell(command);
    EXPECT_GT(pid, 0);
    return pid;
  }

  // Waits for `done`; false after a minute, which only keeps a fault from hanging the suite.
  static bool Until(const std::function<bool()>& done) {
    for (int k = 0; k < 6000; ++k) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  static bool HeldByAnother(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  }

  // The exit status of a program stopped by SIGTERM (or -1 when it did not end).
  static int Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!Until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Each command that claims, locks or marks, with the program as the second program: started
// while the command runs on a file that program writes, the command gives what it gives while
// another program writes its file and leaves that program's file alone; and after the command a
// job of that program on the command's file runs (nothing of it is left claimed or locked).
TEST_F(CommandSequenceSecondProgram, EveryCommandLeavesItsFilesToASecondProgram) {
  struct TRow {
    const char* Command;  // one of Commands()
    int WhileHeld;        // its result while the second program writes the output file
  };
  const TRow rows[] = {
      {"run", 0},
      {"generation", -1},
      {"identifier check", 0},
      {"system save", 1},
      {"documentation", 1},
      {"message list saved", 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Command);
    const TCommand* command = nullptr;
    for (const TCommand& c : Commands())
      if (std::string(c.Name) == row.Command) command = &c;
    ASSERT_NE(command, nullptr);
    TDiagram d;
    const int32_t blocks = d.Chain.Form.BlockList.Count();
    const bool modified = d.Chain.Form.Modified;

    // While the second program's run writes the output file.
    const pid_t holder = Start(SecondSystem(d.File, true), "/S /C");
    ASSERT_TRUE(Until([&] { return HeldByAnother(d.File) && !ReadAll(d.File).empty(); }))
        << ReadAll(dir / "second.txt");
    const std::string before = ReadAll(d.File);
    EXPECT_EQ(command->Run(d), row.WhileHeld);
    EXPECT_EQ(Stop(holder), 143) << ReadAll(dir / "second.txt");
    ExpectNothingLeft(d, blocks, command->Saves ? false : modified, std::string(row.Command) + " while held");
    // The second program's file is its own: what it had written stays, its lines whole.
    const std::string written = ReadAll(d.File);
    EXPECT_EQ(written.substr(0, before.size()), before);
    EXPECT_TRUE(written.ends_with("\r\n"));

    // After the command, and after it once more: the second program's job on the same file.
    EXPECT_EQ(command->Run(d), command->Result);
    ExpectNothingLeft(d, blocks, command->Saves ? false : modified, row.Command);
    std::string err;
    fs::remove(d.File);
    EXPECT_EQ(Run("'" + SecondSystem(d.File, false) + "' /S /C", err), 0) << err;
    EXPECT_FALSE(ReadAll(d.File).empty());
  }
}

// The commands a second program runs on this diagram's files: its result is what the command
// gives alone. The run is the built program's job on a system whose signal output writes the
// output file; the others run in a forked process of the program's code on its copy of the
// diagram, which ends with the command's result.
TEST_F(CommandSequenceSecondProgram, ASecondProgramsCommandsFollowEveryCommandOfThisOne) {
  struct TSecond {
    const char* Command;  // "run" as the built program's job, else one of Commands()
  };
  const TSecond seconds[] = {{"run"}, {"generation"}, {"system save"}, {"documentation"}};
  const auto commandNamed = [](const std::string& name) -> const TCommand& {
    for (const TCommand& c : Commands())
      if (name == c.Name) return c;
    throw std::runtime_error("no command " + name);
  };
  // A command in a second process; its result, or -100 when it did not end by itself.
  const auto inSecondProcess = [](TDiagram& d, const TCommand& command) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(command.Run(d) + 100);  // no destructors: the folder stays this program's
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -100;
    return WEXITSTATUS(status) - 100;
  };
  // The built program's run follows, in the suite, the commands that claim the output file by
  // each route (a run, a generation, an identifier check, and a refusal of each); the full sweep
  // (VELIX_FULL_SWEEP=1) runs it after every command. The second process's commands follow all.
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  const std::set<std::string> runFollows = {"run", "run refused in its checks", "generation",
                                            "generation refused by the generator", "identifier check",
                                            "identifier check refused in the checks"};
  int later = 0;
  for (const TCommand& first : Commands()) {
    for (const TSecond& second : seconds) {
      if (std::string(second.Command) == "run" && !full && !runFollows.count(first.Name)) {
        ++later;
        continue;
      }
      SCOPED_TRACE(std::string(first.Name) + ", then a second program's " + second.Command);
      TDiagram d;
      const int32_t blocks = d.Chain.Form.BlockList.Count();
      bool modified = d.Chain.Form.Modified;
      EXPECT_EQ(first.Run(d), first.Result) << first.Name;
      if (first.Saves) modified = false;
      ExpectNothingLeft(d, blocks, modified, first.Name);
      // The second program finds nothing of this one's command left.
      if (std::string(second.Command) == "run") {
        std::string err;
        fs::remove(d.File);
        EXPECT_EQ(Run("'" + SecondSystem(d.File, false) + "' /S /C", err), 0) << err;
        EXPECT_FALSE(ReadAll(d.File).empty()) << "the second program's run wrote nothing";
      } else {
        const TCommand& command = commandNamed(second.Command);
        EXPECT_EQ(inSecondProcess(d, command), command.Result) << "the second program's " << second.Command;
      }
      // And this one nothing of the second program's: its command gives what it gives alone.
      EXPECT_EQ(first.Run(d), first.Result) << first.Name << " after the second program";
      if (first.Saves) modified = false;
      ExpectNothingLeft(d, blocks, modified, std::string(first.Name) + " after the second program");
    }
  }
  if (later > 0) std::cout << "[ sequence ] " << later << " pairs in the full sweep only (VELIX_FULL_SWEEP=1)\n";
}

}  // namespace
}  // namespace velix::frontend::test
