// What a command takes, it gives back: each command of the program that claims files, locks
// them, prepares the diagram or changes its modified mark, followed by each command (itself
// included), on one diagram in one program. Between them no claim is held, the run's output file
// is free for another program, nothing runs and no study is on, no run is left endless, the
// diagram holds its own blocks only (no expanded superblock left), the modified mark and the
// system's name are as the command leaves them; and every command gives the same result after
// any other as it gives alone.
//
// Dimensions: the command (a run, a run refused in its checks, a run refused because another
// program writes its file, a generation, a generation refused by the generator, a generation
// refused in the checks, the identifier check and its refusal in the checks, the system save, the
// documentation, the saved message list, a batch run, an optimisation; the endings of the commands
// that do not end by themselves: a run stopped by the user, ended by a stop block, by writes that
// fail on its way (a file-size limit), by the range check, an endless run stopped, a generation
// cancelled and one whose emitter fails, a batch run and an optimisation stopped; the edits that
// set the modified mark: grouping into a superblock, a paste, a merged system, the state taken
// as initial values) x the command before it. The commands that put another system in place of
// the open one (a system opened, "&Neu", a revision loaded) are followed by a run, the save and
// an edit. The commands are those the program offers on a diagram with a file output; in the
// pairs a second program is stood in for by an exclusive lock on the output file (the lock the
// program's runs take). The program itself is the second program of the commands that claim
// files: started while a command of this one runs, and started after each command on the file
// the command claimed. Then a second program runs each command that claims files (a run, a
// generation, a save, the documentation) on this diagram's files after each command of this
// program, and this program's command follows it: neither finds anything the other took. The
// built program runs a run as a job; a generation, a save and the documentation, which it offers
// a user only, run in a second process of the program's own code (forked from this one between
// the commands, so it holds only what it takes). Runs are stopped at a given simulated time by a
// block of the test (the stop command, a stop block's input, a value out of range, a file-size
// limit), never by the wall clock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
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
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/SinkEnvironment.h"
#include "codegen/GenerateCommand.h"
#include "shell/CommandTable.h"
#include "shell/DocumentExport.h"
#include "shell/EditCommands.h"
#include "shell/RevisionCommands.h"
#include "shell/RevisionFile.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "shell/StudyCodeCommands.h"
#include "shell/SuperblockGroup.h"
#include "shell/SystemMerge.h"
#include "studies/BatchRun.h"
#include "studies/Optimisation.h"
#include "studies/Quality.h"
#include "tests/codegen/CodegenFixture.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/JobSystem.h"
#include "tests/frontend/ProgramFixture.h"
#include "tests/frontend/TracedProgram.h"

namespace velix::frontend::test {
namespace {

// What a run meets at a given time: output 1 (the stop block's input) goes HIGH, output 2 leaves
// the range check's limits, or `Action` is called, once a run (the stop command, a file-size
// limit that makes the run's writes fail).
class THook : public model::TBlock {
 public:
  enum class TAct { None, StopBlock, Range, Action };
  explicit THook(TMainForm* f) : TBlock(f, "HOOK", 9004, 0, 2, 0, 0, 72, 52, false, -1) {}
  TAct Act = TAct::None;
  long double At = 0.25L;
  bool Overran = false;
  bool RunsOn = false;  // the run was started endless
  std::function<void()> Action;
  void InitSimulation() override {
    TBlock::InitSimulation();
    Outputs[1] = Outputs[2] = 0;
    done_ = false;
    Overran = false;
  }
  void Simulate(long double time, long double stepSize) override {
    // A run that goes on past its end time (one left endless by the command before, or an
    // endless one that missed its stop) is ended here: the fault shows as the run's result, not
    // as a run that never ends.
    if (time > (RunsOn ? 10 : 1) * Owner()->EndTime + stepSize / 2) {
      Overran = true;
      Owner()->StopRequested = true;
    }
    if (time < At) return;
    if (Act == TAct::StopBlock) Outputs[1] = 5;
    if (Act == TAct::Range) Outputs[2] = 1e30L;
    if (Act == TAct::Action && Action && !done_) {
      done_ = true;
      Action();
    }
  }

 private:
  bool done_ = false;
};

// A file-size limit for this process while it lives: writes beyond it fail (EFBIG, no signal).
struct TFileSizeLimit {
  rlimit Old{};
  void (*OldHandler)(int) = nullptr;
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &Old);
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = Old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
};

// The diagram: the generator's chain (two blocks marked for code) with two file outputs; the
// second one's name turns into a pattern for the commands refused in their checks, after the
// first one claimed its file. Outside the generated code: a hook feeding a stop block, a goal
// index on the gain's output, and the gain as the one row of the batch run and the optimisation
// (with a protocol, a file the optimisation claims).
struct TDiagram {
  codegen::test::TChain Chain{1.5L};
  display::TFileOutput* Out = nullptr;
  display::TFileOutput* Second = nullptr;
  THook* Hook = nullptr;
  fs::path File;
  TScriptedUiServices Boxes;
  // The run going on, for the stop command of the hook's action.
  shell::TSimulationRun* Current = nullptr;

  TDiagram() {
    TMainForm& f = Chain.Form;
    File = Chain.Dir.Path / "AUS.SIM";
    Out = Output("Ausgang", File.string());
    Second = Output("Zweiter", (Chain.Dir.Path / "ZWEI.SIM").string());
    f.Ui = &Boxes;
    f.CCodeConfig = std::make_shared<codegen::TCCodeConfigObject>(Chain.Config);
    display::MessagesOf(&f).Entries.push_back({"Druck hoch", 2, "00:00:01", "Alarm"});
    Hook = blocks::test::Add(f, new THook(&f));
    Hook->BlockName = "Haken";
    auto* stop = blocks::test::Add(f, new display::TSimCancel(&f));
    stop->BlockName = "Abbruch";
    stop->xPos = 400, stop->yPos = 300;
    Wire(f, Hook, stop);
    // The copy file the paste takes: the stop block once more.
    stop->Selected = true;
    EXPECT_TRUE(shell::CopySelection(f, CopyFile()));
    stop->Deselect();
    auto* quality = blocks::test::Add(f, new studies::TQuality(&f, -1, false));
    quality->BlockName = "Güte";
    Wire(f, Chain.P, quality);
    Chain.P->Exported = true;
    f.RebuildBatchParList();
    studies::TBatchPar& batch = *f.BatchParList.Get(0);
    batch.Active = 1, batch.LowerBound = 1, batch.UpperBound = 2, batch.Step = 0.5L;
    f.RebuildOptParList();
    studies::TOptPar& opt = *f.OptParList.Get(0);
    opt.Active = 1, opt.StartValue = 2, opt.LowerBound = 1, opt.UpperBound = 3;
    f.OptControlPars.nGen = 1;
    f.OptControlPars.nInd = 2;
    f.OptControlPars.nMut = 1;
    f.OptControlPars.nNisch = 0;
    f.OptControlPars.AutoAccept = 0;
    f.OptControlPars.ProtActive = 1;
    f.OptControlPars.ProtFilename = (Chain.Dir.Path / "OPT.DAT").string();
    // As a system is just opened: unchanged, so that a command's mark shows.
    f.Modified = false;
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
  // How a run ended.
  enum TRunEnd { kRefused, kRanToItsEnd, kStopped, kFault, kOutOfRange, kOverran };
  fs::path CopyFile() const { return Chain.Dir.Path / "VECOPY.TMP"; }

  // "Gruppieren &zu Superblock..." on the block the hook stops the run with (the stop block, or
  // the superblock an earlier grouping made of it), in a superblock file of its own.
  int Group() {
    TMainForm& f = Chain.Form;
    for (int32_t i = 0; i < f.BlockList.Count(); ++i) {
      model::TBlock* b = f.BlockList.Get(i);
      if (b->NumInputs > 0 && b->Inputs[1].Source == Hook) b->Selected = true;
      else if (b->Selected) b->Deselect();
    }
    const std::string file = (Chain.Dir.Path / ("GRUPPE" + std::to_string(++groups_) + ".SBL")).string();
    return int(shell::GruppierenzuSuperblock1Click(f, [&](std::string& name) {
      name = file;
      return true;
    }));
  }
  // "Systemdatei &hinzufügen..." of a system that holds one stop block.
  int Merge() {
    const fs::path file = Chain.Dir.Path / "DAZU.BSY";
    {
      TMainForm other;
      other.SetDefaults();
      auto* stop = blocks::test::Add(other, new display::TSimCancel(&other));
      stop->BlockName = "Abbruch dazu";
      if (!other.SaveAs(file.string())) return -1;
    }
    return int(shell::MergeSystemFile(Chain.Form, file.string()).Merged);
  }
  // "S&ystemzustand in Anfangswerte".
  int StateToInitialValues() {
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(Chain.Form, Boxes, clock, env);
    run.SystemzustandinAnfangswerte1Click();
    return 1;
  }

  // "&Start" (or "Start &Endlossimulation") with the hook acting as told; how the run ended.
  int Run(THook::TAct act = THook::TAct::None, bool endless = false) {
    Hook->Act = act;
    Hook->RunsOn = endless;
    TFakeClock clock;
    shell::TRunEnvironment env;
    shell::TSimulationRun run(Chain.Form, Boxes, clock, env);
    Current = &run;
    bool started = false;
    try {
      started = endless ? run.StartEndlossimulation1Click() : run.Start1Click();
    } catch (...) {
      Current = nullptr, Hook->Act = THook::TAct::None;
      throw;
    }
    Current = nullptr, Hook->Act = THook::TAct::None;
    const TMainForm& f = Chain.Form;
    if (!started) return kRefused;
    if (Hook->Overran) return kOverran;
    if (f.RunFault) return kFault;
    if (f.RangeExceeded) return kOutOfRange;
    return f.StepCount < f.StepTotal || endless ? kStopped : kRanToItsEnd;
  }
  // The run whose stop command comes in the middle of it.
  int RunStopped(bool endless) {
    Hook->Action = [this] { Current->Stopp1Click(); };
    return Run(THook::TAct::Action, endless);
  }
  // The run whose file writes fail in the middle of it: its output files may not grow.
  int RunWithFailingWrites() {
    std::optional<TFileSizeLimit> limit;
    Hook->Action = [&] { limit.emplace(fs::file_size(File)); };
    return Run(THook::TAct::Action);
  }
  // `show` stands for the generator's window, which runs the generator.
  int Generate(const codegen::TEmitterTable& emitters, std::function<void(codegen::TCodeGenerator&)> show) {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    codegen::TGenerateHooks hooks;
    hooks.Show = std::move(show);
    return codegen::GenerateCCode(Chain.Form, ui, env, emitters, codegen::test::FixedStamp(), hooks);
  }
  int Generate() {
    static const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
    return Generate(emitters, [](codegen::TCodeGenerator& g) { g.Generate(); });
  }
  // "Abbrechen" pressed while the generator runs.
  int GenerateCancelled() {
    static const codegen::TEmitterTable emitters = codegen::test::TestEmitters();
    return Generate(emitters, [](codegen::TCodeGenerator& g) {
      codegen::TGeneratorCallbacks callbacks;
      callbacks.ProcessMessages = [&g] { g.Cancel(); };
      g.SetCallbacks(callbacks);
      g.Generate();
    });
  }
  // An emitter that fails in the middle of the generation.
  int GenerateFailingInAnEmitter() {
    static const codegen::TEmitterTable emitters = [] {
      codegen::TEmitterTable t = codegen::test::TestEmitters();
      t.Register(blocks::TUnitDelay::kTypeId,
                 [](codegen::TCodeGenerator&, model::TBlock&, int32_t, int pass) -> int32_t {
                   if (pass == 6) throw std::runtime_error("Emitter defekt");
                   return 0;
                 });
      return t;
    }();
    return Generate(emitters, [](codegen::TCodeGenerator& g) { g.Generate(); });
  }
  bool CheckIdentifiers() {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    std::vector<std::string> lines;
    return codegen::ParamIdentReport(Chain.Form, ui, env, lines);
  }
  // "&Batch-Lauf starten..." and the batch window's start: its log lines. `stopAtRun`: the stop
  // command comes in that run.
  int BatchRun(int stopAtRun = 0) {
    int result = -1;
    shell::TStudyCodeDialogs d;
    d.BatchRunDialog = [&] {
      studies::TBatchRun batch(Chain.Form, StudyStart(stopAtRun), [] { return rtl::EncodeDate(2026, 12, 13); });
      batch.RunAll();
      result = int(batch.Log.size());
    };
    shell::BatchLaufstarten1Click(Chain.Form, d);
    return result;
  }
  // "O&ptimierung starten..." and the optimisation window's start (as the window does it): its
  // outcome.
  int Optimise(int stopAtRun = 0) {
    int result = -1;
    shell::TStudyCodeDialogs d;
    d.OptRunDialog = [&] {
      studies::TOptObserver display;
      TMainForm& f = Chain.Form;
      f.StudyRunning = true;
      studies::TOptimisation opt(f, StudyStart(stopAtRun), display);
      result = int(opt.Run());
      f.StudyRunning = false;
    };
    shell::Optimierungstarten1Click(Chain.Form, d);
    return result;
  }

 private:
  std::function<bool()> StudyStart(int stopAtRun) {
    return [this, stopAtRun, runs = 0]() mutable {
      return Run(++runs == stopAtRun ? StopAct() : THook::TAct::None) != kRefused;
    };
  }
  int groups_ = 0;
  THook::TAct StopAct() {
    Hook->Action = [this] { Current->Stopp1Click(); };
    return THook::TAct::Action;
  }
};

// What a command does to the modified mark.
enum class TMark { Keeps, Sets, Clears };

struct TCommand {
  const char* Name;
  std::function<int(TDiagram&)> Run;  // the command's result
  int Result;                         // what it gives on its own and after any other
  TMark Mark = TMark::Keeps;
  // Not one of the commands every pair of the suite takes (a study, a command ended by a stop or
  // a failure on its way, an edit): the suite runs it before a run and a generation only; the
  // full sweep runs it with every command, in either place.
  bool FirstInSuite = false;
  int32_t AddsBlocks = 0;  // to the diagram's own blocks
  // The system's name it leaves; empty: the name stays.
  std::function<std::string(TDiagram&)> Names = nullptr;
};

// What a command leaves of the system's state: its blocks, the modified mark and its name.
struct TLeft {
  int32_t Blocks;
  bool Modified;
  std::string Name;
  explicit TLeft(TDiagram& d)
      : Blocks(d.Chain.Form.BlockList.Count()), Modified(d.Chain.Form.Modified), Name(d.Chain.Form.SystemFileName) {}
  void After(const TCommand& c, TDiagram& d) {
    Blocks += c.AddsBlocks;
    if (c.Mark != TMark::Keeps) Modified = c.Mark == TMark::Sets;
    if (c.Names) Name = c.Names(d);
  }
};

// The output file, refused in the checks for the length of a command.
int WithPatternName(TDiagram& d, const std::function<int()>& command) {
  const std::string name = d.Second->FileName;
  d.Second->FileName = "*.SIM";
  const int result = command();
  d.Second->FileName = name;
  return result;
}

std::string SavedName(TDiagram& d) { return (d.Chain.Dir.Path / "sys.bsy").string(); }

const std::vector<TCommand>& Commands() {
  static const std::vector<TCommand> commands = {
      {"run", [](TDiagram& d) { return d.Run(); }, TDiagram::kRanToItsEnd},
      {"run refused in its checks", [](TDiagram& d) { return WithPatternName(d, [&] { return d.Run(); }); },
       TDiagram::kRefused},
      {"run while another program writes its file",
       [](TDiagram& d) {
         std::ofstream(d.File, std::ios::app).flush();
         const int fd = ::open(d.File.c_str(), O_RDONLY | O_CLOEXEC);
         if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return -100;
         const int result = d.Run();
         ::close(fd);
         return result;
       },
       TDiagram::kRefused},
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
      {"system save", [](TDiagram& d) { return int(d.Chain.Form.SaveAs(SavedName(d))); }, 1, TMark::Clears, false, 0,
       SavedName},
      {"documentation",
       [](TDiagram& d) {
         std::string error;
         return int(shell::GenerateDocFile(d.Chain.Form, (d.Chain.Dir.Path / "doc.rtf").string(), error));
       },
       1},
      {"message list saved",
       [](TDiagram& d) { return int(display::MessagesOf(&d.Chain.Form).SaveToFile((d.Chain.Dir.Path / "msg.txt").string())); },
       1},
      {"batch run", [](TDiagram& d) { return d.BatchRun(); }, 2 + 3, TMark::Keeps, true},
      {"optimisation", [](TDiagram& d) { return d.Optimise(); }, int(studies::TOptOutcome::Finished), TMark::Keeps,
       true},
      // The endings of the commands that do not end by themselves.
      {"run stopped by the user", [](TDiagram& d) { return d.RunStopped(false); }, TDiagram::kStopped, TMark::Keeps,
       true},
      {"run ended by a stop block", [](TDiagram& d) { return d.Run(THook::TAct::StopBlock); }, TDiagram::kStopped,
       TMark::Keeps, true},
      {"run ended by failing writes", [](TDiagram& d) { return d.RunWithFailingWrites(); }, TDiagram::kFault,
       TMark::Keeps, true},
      {"run ended by the range check", [](TDiagram& d) { return d.Run(THook::TAct::Range); }, TDiagram::kOutOfRange,
       TMark::Keeps, true},
      {"endless run stopped", [](TDiagram& d) { return d.RunStopped(true); }, TDiagram::kStopped, TMark::Keeps, true},
      {"generation cancelled", [](TDiagram& d) { return d.GenerateCancelled(); }, 23, TMark::Keeps, true},
      {"generation failing in an emitter", [](TDiagram& d) { return d.GenerateFailingInAnEmitter(); }, 29,
       TMark::Keeps, true},
      {"batch run stopped", [](TDiagram& d) { return d.BatchRun(2); }, 2 + 2, TMark::Keeps, true},
      {"optimisation stopped", [](TDiagram& d) { return d.Optimise(3); }, int(studies::TOptOutcome::Stopped),
       TMark::Keeps, true},
      // The edits that change the modified mark.
      {"grouping into a superblock", [](TDiagram& d) { return d.Group(); }, 1, TMark::Sets, true},
      {"paste", [](TDiagram& d) { return int(shell::PasteBlocksAt(d.Chain.Form, d.CopyFile(), 600, 300)); }, 1,
       TMark::Sets, true, 1},
      {"system merged", [](TDiagram& d) { return d.Merge(); }, 1, TMark::Sets, true, 1},
      {"state into initial values", [](TDiagram& d) { return d.StateToInitialValues(); }, 1, TMark::Sets, true},
  };
  return commands;
}

// What every command gives back.
void ExpectNothingLeft(TDiagram& d, const TLeft& left, const std::string& after) {
  SCOPED_TRACE("after " + after);
  TMainForm& f = d.Chain.Form;
  EXPECT_EQ(f.FileClaims.Count(), 0u) << "a claim is left";
  EXPECT_FALSE(f.Running);
  EXPECT_FALSE(f.Endless) << "the next run would be endless";
  EXPECT_FALSE(f.StudyRunning || f.BatchRunActive) << "a study is left";
  EXPECT_FALSE(f.StudyStopRequested) << "the next study would end before its first run";
  EXPECT_EQ(f.BlockList.Count(), left.Blocks) << "the prepared diagram is left";
  EXPECT_EQ(f.Modified, left.Modified) << "the modified mark";
  EXPECT_EQ(f.SystemFileName, left.Name) << "the system's name";
  const shell::TControlStates controls = shell::ComputeControlStates(f, {});
  EXPECT_TRUE(controls.Enabled("&Start")) << "the diagram is held";
  EXPECT_EQ(controls.Enabled("Dokumentdatei &generieren..."), left.Name.find('*') == std::string::npos);
  for (const fs::path& file : {d.File, d.Chain.Dir.Path / "ZWEI.SIM"}) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << file << " stays held for other programs";
    ::close(fd);
  }
}

TEST(CommandSequence, EveryCommandAfterEveryOtherGivesBackWhatItTook) {
  // The suite runs the commands every pair takes after each other, and each of the others before
  // a run and a generation (they claim and lock the output files, prepare the diagram and give
  // it back); the full sweep (VELIX_FULL_SWEEP=1) runs all pairs.
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  const std::set<std::string> suiteFollowers = {"run", "generation"};
  int later = 0;
  for (const TCommand& first : Commands()) {
    for (const TCommand& second : Commands()) {
      const bool inSuite = !first.FirstInSuite ? !second.FirstInSuite : suiteFollowers.count(second.Name) > 0;
      if (!inSuite && !full) {
        ++later;
        continue;
      }
      SCOPED_TRACE(std::string(first.Name) + ", then " + second.Name);
      TDiagram d;
      TLeft left(d);
      EXPECT_EQ(first.Run(d), first.Result) << first.Name;
      left.After(first, d);
      ExpectNothingLeft(d, left, first.Name);
      EXPECT_EQ(second.Run(d), second.Result) << second.Name;
      left.After(second, d);
      ExpectNothingLeft(d, left, second.Name);
    }
  }
  if (later > 0) std::cout << "[ sequence ] " << later << " pairs in the full sweep only (VELIX_FULL_SWEEP=1)\n";
}


// The commands that put another system in place of the open one (a system opened, "&Neu", a
// revision loaded) on a changed system, each followed by a command: each leaves its blocks, the
// modified mark and the system's name as it must (a loaded revision is named after its row with
// "*": the save asks for a name, and the documentation waits until it has one), nothing claimed,
// nothing held; and the command after it acts on the system as it stands.
TEST(CommandSequence, CommandsThatReplaceTheSystemLeaveItsMarkAndName) {
  struct TReplace {
    const char* Name;
    std::function<bool(TMainForm&, const fs::path&)> Run;
    bool Empty;       // the system left has no blocks, else those of the file
    const char* Ends; // the system's name after it: the file's path followed by this, or "*.BSY"
  };
  const TReplace replacers[] = {
      {"system opened",
       [](TMainForm& f, const fs::path& dir) {
         f.AskOpenFileName = [&](std::string& name, const std::string&, uint8_t&) {
           name = (dir / "JOB.BSY").string();
           return true;
         };
         return f.Dateiffnen1Click();
       },
       false, ""},
      {"new system",
       [](TMainForm& f, const fs::path&) {
         static_cast<TScriptedUiServices*>(f.Ui)->QueueAnswer(IDNO);  // the changes are not saved
         f.Neu1Click();
         return true;
       },
       true, nullptr},
      {"revision loaded",
       [](TMainForm& f, const fs::path&) {
         shell::TRevisionLines lines = shell::NewRevisionLines("");
         if (!shell::SaveRevision(f, lines, nullptr, "13.12.2026 01:02:03")) return false;
         f.Modified = true;  // changed again since the revision was taken
         return shell::LoadRevision(f, lines, 0);
       },
       false, "*"},
  };
  struct TFollower {
    const char* Name;
    // Its result on the system `empty` or not; `asked` is set when it asked for a file name.
    std::function<int(TMainForm&, const fs::path&, bool& asked)> Run;
    TMark Mark;
  };
  const TFollower followers[] = {
      {"nothing", [](TMainForm&, const fs::path&, bool&) { return 0; }, TMark::Keeps},
      {"run",
       [](TMainForm& f, const fs::path&, bool&) {
         TFakeClock clock;
         shell::TRunEnvironment env;
         shell::TSimulationRun run(f, *f.Ui, clock, env);
         return int(run.Start1Click());
       },
       TMark::Keeps},
      {"save",
       [](TMainForm& f, const fs::path& dir, bool& asked) {
         f.AskSaveFileName = [&](std::string& name, const std::string&, uint8_t&) {
           asked = true;
           name = (dir / "GESPEICHERT.BSY").string();
           return true;
         };
         return int(f.Dateispeichern1Click());
       },
       TMark::Clears},
      {"state into initial values",
       [](TMainForm& f, const fs::path&, bool&) {
         TFakeClock clock;
         shell::TRunEnvironment env;
         shell::TSimulationRun(f, *f.Ui, clock, env).SystemzustandinAnfangswerte1Click();
         return 1;
       },
       TMark::Sets},
  };
  for (const TReplace& replacer : replacers) {
    for (const TFollower& follower : followers) {
      SCOPED_TRACE(std::string(replacer.Name) + ", then " + follower.Name);
      codegen::test::TTempDir dir;
      const fs::path system = dir.Path / "JOB.BSY";
      ASSERT_TRUE(WriteExample({"JOB.BSY", "",
                                [&](TMainForm& f) {
                                  BuildJob(f, {.Output = (dir.Path / "FIT.SIM").string()}, dir.Path);
                                  // The run counter too writes into the test's folder.
                                  for (int32_t i = 0; i < f.BlockList.Count(); ++i)
                                    if (auto* t = dynamic_cast<display::TTabFileOutput*>(f.BlockList.Get(i)))
                                      t->FileName = (dir.Path / "RUNS.TXT").string();
                                }},
                               system.string()));
      TScriptedUiServices ui;
      TMainForm f;
      f.SetDefaults();
      f.CurrentDayNumber = [] { return 46000; };
      f.Ui = &ui;
      f.RevisionFileName = (dir.Path / "JOB.BRF").string();
      ASSERT_TRUE(f.OpenSystemFile(system.string(), false, true));
      const int32_t blocks = f.BlockList.Count();
      f.Modified = true;  // changed since it was opened

      const auto expectLeft = [&](int32_t left, bool modified, const std::string& name, const std::string& after) {
        SCOPED_TRACE("after " + after);
        EXPECT_EQ(f.FileClaims.Count(), 0u) << "a claim is left";
        EXPECT_FALSE(f.Running);
        EXPECT_EQ(f.BlockList.Count(), left);
        EXPECT_EQ(f.Modified, modified) << "the modified mark";
        EXPECT_EQ(f.SystemFileName, name) << "the system's name";
        const shell::TControlStates controls = shell::ComputeControlStates(f, {});
        EXPECT_EQ(controls.Enabled("&Start"), left > 0) << "the diagram is held";
        EXPECT_EQ(controls.Enabled("Dokumentdatei &generieren..."), name.find('*') == std::string::npos);
      };
      ASSERT_TRUE(replacer.Run(f, dir.Path)) << (ui.Boxes().empty() ? "" : ui.Boxes().back().Text);
      const int32_t left = replacer.Empty ? 0 : blocks;
      std::string name = replacer.Ends ? (replacer.Ends == std::string("*") ? "JOB.BSY*" : system.string()) : "*.BSY";
      expectLeft(left, false, name, replacer.Name);

      bool asked = false;
      const int result = follower.Run(f, dir.Path, asked);
      // The save asks for a name exactly when the system has none.
      const bool unnamed = name.find('*') != std::string::npos;
      EXPECT_EQ(asked, std::string(follower.Name) == "save" && unnamed);
      if (asked) name = (dir.Path / "GESPEICHERT.BSY").string();
      if (std::string(follower.Name) == "run") {
        EXPECT_EQ(result, int(!replacer.Empty)) << "the run";
      }
      if (std::string(follower.Name) == "save") {
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(fs::exists(name)) << name;
      }
      expectLeft(left, follower.Mark == TMark::Keeps ? false : follower.Mark == TMark::Sets, name, follower.Name);
    }
  }
}

// The program itself as the second program: a job on a system whose signal output writes the
// diagram's output file.
class CommandSequenceSecondProgram : public TracedProgramTest {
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
                                (std::string("' '") + VELIX_BINARY_DIR + "/RTVelix' '") + system + "' " + switches +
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
    TLeft left(d);

    // While the second program's run writes the output file.
    const pid_t holder = Start(SecondSystem(d.File, true), "/S /C");
    ASSERT_TRUE(Until([&] { return HeldByAnother(d.File) && !ReadAll(d.File).empty(); }))
        << ReadAll(dir / "second.txt");
    const std::string before = ReadAll(d.File);
    EXPECT_EQ(command->Run(d), row.WhileHeld);
    EXPECT_EQ(Stop(holder), 143) << ReadAll(dir / "second.txt");
    left.After(*command, d);
    ExpectNothingLeft(d, left, std::string(row.Command) + " while held");
    // The second program's file is its own: what it had written stays, its lines whole.
    const std::string written = ReadAll(d.File);
    EXPECT_EQ(written.substr(0, before.size()), before);
    EXPECT_TRUE(written.ends_with("\r\n"));

    // After the command, and after it once more: the second program's job on the same file.
    EXPECT_EQ(command->Run(d), command->Result);
    left.After(*command, d);
    ExpectNothingLeft(d, left, row.Command);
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
  // (VELIX_FULL_SWEEP=1) runs it after every command. The second process's commands follow all
  // but the studies and the commands ended by a stop or a failure, which the full sweep adds.
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  const std::set<std::string> runFollows = {"run", "run refused in its checks", "generation",
                                            "generation refused by the generator", "identifier check",
                                            "identifier check refused in the checks"};
  int later = 0;
  for (const TCommand& first : Commands()) {
    for (const TSecond& second : seconds) {
      if (!full && (first.FirstInSuite || (std::string(second.Command) == "run" && !runFollows.count(first.Name)))) {
        ++later;
        continue;
      }
      SCOPED_TRACE(std::string(first.Name) + ", then a second program's " + second.Command);
      TDiagram d;
      TLeft left(d);
      EXPECT_EQ(first.Run(d), first.Result) << first.Name;
      left.After(first, d);
      ExpectNothingLeft(d, left, first.Name);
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
      left.After(first, d);
      ExpectNothingLeft(d, left, std::string(first.Name) + " after the second program");
    }
  }
  if (later > 0) std::cout << "[ sequence ] " << later << " pairs in the full sweep only (VELIX_FULL_SWEEP=1)\n";
}

}  // namespace
}  // namespace velix::frontend::test
