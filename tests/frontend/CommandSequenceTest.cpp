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
// program offers on a diagram with a file output; a second program is stood in for by an
// exclusive lock on the output file (the lock the program's runs take).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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

namespace velix::frontend::test {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace velix::frontend::test
