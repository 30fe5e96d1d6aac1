// The unattended sweep: every refusal and failure a batch job can meet, each run as the program
// itself without a display under every order of the start switches, with and without /C. Each
// row asserts the exit status the README gives, the message on stderr and, where nothing may
// run in a refused job's place, that no output was written. Every job runs under a time limit:
// a job that waits for ever fails its row with 124.
//
// Statuses: a job is the first start switch's run or optimisation; 1 when it was refused (run
// checks, inputs, the optimisation at any point, a second start while one runs), 2 when it
// ended on an error (range, real time, a block's fault or abort, a write, a protocol, a study
// none of whose runs gave a goal index). A job that ended well keeps an unattended program
// without /C alive for outside programs; those rows are left out (one row shows it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/display/FileOutput.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "model/Connection.h"
#include "tests/frontend/DiagramBuild.h"
#include "tests/frontend/ExampleSystems.h"
#include "tests/frontend/ProgramFixture.h"

namespace velix::frontend::test {
namespace {

// `text` with every `from` replaced by `to`; at least one must be there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

// A system's text with the message-log name of its last section replaced.
std::string WithLog(const std::string& text, const std::string& logName) {
  const std::string header = "[Message Options]\r\n";
  const size_t at = text.rfind(header);
  EXPECT_NE(at, std::string::npos);
  return text.substr(0, at + header.size()) + logName + "\r\n";
}


// A constant into the block `middle` makes (when given), and the file output `file` behind it.
TExampleSystem Chain(const std::string& name, const std::string& file,
                     std::function<model::TBlock*(TMainForm&, model::TBlock*)> middle = nullptr,
                     std::function<void(TMainForm&)> more = nullptr) {
  return {name, file, [file, middle, more](TMainForm& f) {
            f.EndTime = 1;
            f.StepSize = 0.1L;
            f.RealTime = false;
            auto* c = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Quelle", 50);
            c->C = 5;
            model::TBlock* last = middle ? middle(f, c) : c;
            auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Datei", 400);
            out->FileName = file;
            Wire(f, last, out);
            if (more) more(f);
          }};
}

// One kind of failure: a system file (or a name that is none), what a run of it ends with and
// what an optimisation started on it ends with.
struct TJob {
  std::string Name;
  std::string Args;     // the file argument as given
  int Run = 0;          // status of a job started by /S or /E
  std::string RunSays;  // on stderr when Run is not 0
  int Opt = 0;          // status of a job started by /O
  std::string OptSays;  // on stderr when Opt is not 0
  bool OptBeforeWindow = false;  // /O is refused before its window opens (no run at all)
  bool OptRunsNothing = false;   // /O is refused before any run
  std::string Output;            // the file a run of the system writes
  std::string Shell = "";     // put before the program's command (a file-size limit)
  std::string Settings = "";  // more lines of the settings store
  bool EndsInStartPass = false;  // the run ends before any command posted behind it is handled
  bool AllOrders = false;        // run under every order of switches in the suite's own sweep
};

// One job under one order of switches: the status, the message and whether the output must be
// missing.
struct TExpected {
  int Status;
  std::string Says;
  bool NoOutput;
  // 1 or 2: which comes first, a refusal handled during the run or the run's own fault, depends
  // on how many steps the run takes before the refusal is handled.
  bool EitherEnd = false;
};

constexpr const char* kNoGoal = "System enthält keinen Güteindex-Block";

TExpected Expect(const TJob& job, const std::string& order) {
  const bool optFirst = order.rfind("/O", 0) == 0;
  const bool optLater = !optFirst && order.find("/O") != std::string::npos;
  if (optFirst) {
    if (job.Opt != 0 && job.OptBeforeWindow) return {job.Opt, job.OptSays, true};
    // "/O /S": the start comes first, inside the optimisation's window before it starts; a run
    // that does not end well ends the job there.
    const bool alsoRun = order.find("/S") != std::string::npos;
    if (alsoRun && job.Run != 0) return {job.Run, job.RunSays, false};
    return {job.Opt, job.OptSays, job.OptRunsNothing && !alsoRun && job.Opt != 0};
  }
  if (optLater) {
    // The optimisation comes while the run goes on, before its first step: refused, and the job
    // with it; the run is stopped there. A run refused by its checks, or ended in its start
    // pass, never comes so far.
    if (job.Run == 1 || job.EndsInStartPass) return {job.Run, job.RunSays, false};
    if (job.Run == 2) return {1, "", false, true};
    return {1, job.OptSays == kNoGoal ? kNoGoal : "Optimierung nicht möglich.", false};
  }
  return {job.Run, job.RunSays, false};
}

class UnattendedSweep : public ProgramTest {
 protected:
  // The systems of the sweep, written into dir/systems.
  std::vector<TJob> Jobs() {
    const fs::path sys = dir / "systems";
    fs::create_directories(sys);
    auto write = [&sys](const std::string& name, const std::string& text) {
      std::ofstream(sys / name, std::ios::binary) << text;
      return "'" + (sys / name).string() + "'";
    };
    auto example = [&sys](const TExampleSystem& e) {
      EXPECT_TRUE(WriteExample(e, (sys / e.FileName).string())) << e.FileName;
      return "'" + (sys / e.FileName).string() + "'";
    };
    auto data = [](const std::string& name) { return "'" + Fixture(name) + "'"; };
    // The PT1 fit: a goal-index block and two optimisation rows; two short generations.
    const std::string fit = Replaced(ReadAll(std::string(VELIX_TEST_DATA) + "/studies/pt1_fit.bsy"),
                                     "20   5   500   3   10", "10   3   2   3   1");
    std::string noRows = fit;
    for (const char* next : {"[Optimization Parameter]\r\n", "[Optimization Control Parameters]\r\n"})
      noRows = Replaced(noRows, std::string("E-0001\r\n1\r\n") + next, std::string("E-0001\r\n0\r\n") + next);
    const std::string noGoal = kNoGoal;
    const std::string protocol = "Die Protokolldatei";
    std::ofstream(dir / "kaputt.awl", std::ios::binary)
        << "[AWL]\r\nPROGRAM P\r\n  LD UNBEKANNT\r\n[<<<END-OF-AWL>>>]\r\n";
    const std::string loop = AlgebraicLoopSystem().OutputFile;
    std::vector<TJob> jobs = {
        {"a sound system with an optimisation", write("fit.bsy", fit), 0, "", 0, "", false, false, "PT1FIT.SIM", "", "",
         false, true},
        {"an algebraic loop", data("LOOP.BSY"), 1, "algebraische Schleife", 1, noGoal, true, true, loop, "", "", false,
         true},
        {"the range check at the first step", data("RANGE.BSY"), 2, "Riesensprung", 1, noGoal, true, true,
         "RANGE.SIM", "", "", false, true},
        {"a file output without a name", data("UNNAMED.BSY"), 1, "Ohne Namen", 1, noGoal, true, true, ""},
        {"a system file that is not there", "'" + (dir / "fehlt.bsy").string() + "'", 1, "Datei nicht gefunden", 1,
         "Datei nicht gefunden", true, true, ""},
        {"a damaged system file",
         write("kaputt.bsy", "[Version]\r\n6.1.1.268\r\n[File Access]\r\n100   \r\n0\r\n[Block Count]\r\n1\r\n"), 1,
         "kaputt.bsy", 1, "kaputt.bsy", true, true, ""},
        {"a system without blocks", example({"LEER.BSY", "", [](TMainForm& f) { f.EndTime = 1; }}), 1,
         "Das System enthält keine Blöcke.", 1, noGoal, true, true, ""},
        {"a message log that cannot be created",
         write("meldung.bsy", WithLog(ReadAll(Fixture("MESSAGE.BSY")), (dir / "fehlt" / "m.log").string())),
         1, "kann nicht angelegt werden", 1, noGoal, true, true, "MESSAGE.SIM", "", "MsgOnlineSave=1\n"},
        {"a file output into a folder that is not there",
         example(Chain("ORDNER.BSY", (dir / "fehlt" / "AUS.SIM").string())), 1, "kann nicht angelegt werden", 1,
         noGoal, true, true,
         ""},
        {"two file outputs on one file",
         example(Chain("DOPPELT.BSY", "DOPPELT.SIM", nullptr,
                       [](TMainForm& f) {
                         auto* c = AddBlock<blocks::TConst>(f, blocks::TConst::kTypeId, "Zweite", 50);
                         auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Auch", 600);
                         out->FileName = "DOPPELT.SIM";
                         Wire(f, c, out);
                       })),
         1, "schreibt schon der Block", 1, noGoal, true, true, ""},
        {"a file-size limit the output outgrows", write("gross.bsy", fit), 2, "PT1FIT.SIM", 2, "PT1FIT.SIM",
         false, false, "", "ulimit -f 24; "},
        {"a block's abort in the start pass",
         example(Chain("ABBRUCH.BSY", "ABBRUCH.SIM",
                       [](TMainForm& f, model::TBlock* in) -> model::TBlock* {
                         auto* ode = AddBlock<blocks::TDglSys>(f, blocks::TDglSys::kTypeId, "Strecke", 200);
                         ode->OutputFormula = "1/x1";
                         Wire(f, in, ode);
                         return ode;
                       })),
         2, "Division durch Null", 1, noGoal, true, true, "", "", "", true},
        {"real time lost",
         example(Chain("ECHTZEIT.BSY", "ECHTZEIT.SIM", nullptr,
                       [](TMainForm& f) {
                         f.RealTime = true;
                         f.TolerateLateness = false;
                         f.StepSize = 0.01L;
                         AddBlock<display::TSimDelay>(f, display::TSimDelay::kTypeId, "Bremse", 600)->DelayMs = 30;
                       })),
         2, "Echtzeitverletzung", 1, noGoal, true, true, ""},
        {"a PLC program that does not compile",
         write("sps.bsy", Replaced(ReadAll(fs::path(VELIX_SOURCE_DIR) / "examples" / "relvo_block.bsy"),
                                   "relvo_block.awl\r\n", (dir / "kaputt.awl").string() + "\r\n")),
         1, "Die AWL enthält Fehler!", 1, noGoal, true, true, ""},
        {"an optimisation without active rows", write("ohnezeilen.bsy", noRows), 0, "", 1,
         "System enthält keine Optimierungsparameter!", true, true, "PT1FIT.SIM"},
        {"a population size out of range", write("population.bsy", Replaced(fit, "10   3   2   3   1", "0   3   2   3   1")),
         0, "", 1, "Populationsgröße 0", true, true, "PT1FIT.SIM"},
        {"a protocol whose folder is not there",
         write("protokollordner.bsy", Replaced(fit, "OPT.DAT\r\n", (dir / "fehlt" / "OPT.DAT").string() + "\r\n")), 0,
         "", 1, protocol, false, true, "PT1FIT.SIM", "", "", false, true},
        {"a protocol that cannot be written", write("protokollvoll.bsy", Replaced(fit, "OPT.DAT\r\n", "/dev/full\r\n")),
         0, "", 2, protocol, false, false, "PT1FIT.SIM", "", "", false, true},
        {"an optimisation none of whose runs can run",
         write("ohnelauf.bsy", Replaced(fit, "PT1FIT.SIM\r\n", "\r\n")), 1, "kann nicht angelegt werden", 1,
         "kein Ergebnis", false,
         false, ""},
    };
    return jobs;
  }

  struct TCase {
    std::string Name;
    fs::path Folder;
    std::string Args;
    TExpected Expected;
    std::string Output;
    // Seconds the program is given: ends a hang only, long enough for a start on a busy machine;
    // a case that must stay is ended by it.
    int Limit = 60;
  };

  // Writes one folder per case (settings, start folder, socket) and a script that runs them all,
  // four at a time, each under its limit; returns the cases.
  void RunAll(std::vector<TCase>& cases, const std::vector<std::string>& shells,
              const std::vector<std::string>& settings) {
    std::string list;
    for (size_t i = 0; i < cases.size(); ++i) {
      const fs::path folder = dir / ("c" + std::to_string(i));
      cases[i].Folder = folder;
      fs::create_directories(folder / "config" / "Tessor Engineering");
      fs::create_directories(folder / "work");
      // The case's runtime folder and control socket, under the short socket folder.
      const fs::path run = fs::path(RuntimeFolder()) / ("c" + std::to_string(i));
      fs::create_directories(run);
      fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
      const std::string key = "[Software\\Tessor Engineering\\Kontrix 6\\VELIX\\";
      std::ofstream(folder / "config" / "Tessor Engineering" / "Registry.ini")
          << key << "Start Directory]\nMode=1\nDefStartDir=" << (folder / "work").string() << "\n"
          << key << "Message Settings]\n" << settings[i];
      std::ofstream(folder / "job.sh") << "cd '" << folder.string() << "' && " << shells[i]
                                       << "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME='"
                                       << (folder / "config").string() << "' XDG_RUNTIME_DIR='"
                                       << run.string() << "' VELIX_CONTROL_SOCKET='"
                                       << (run / "control.sock").string() << "' timeout " << cases[i].Limit << " '"
                                       << VELIX_BINARY_DIR << "/RTVelix' " << cases[i].Args
                                       << " 2>err.txt >/dev/null; echo $? > status.txt\n";
      list += (folder / "job.sh").string() + "\n";
    }
    std::ofstream(dir / "jobs.txt") << list;
    const std::string command = "xargs -d '\\n' -P 4 -n 1 sh < '" + (dir / "jobs.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
};

TEST_F(UnattendedSweep, EveryFailureUnderEveryOrderOfSwitchesEndsWithItsStatus) {
  const std::vector<TJob> jobs = Jobs();
  const char* orders[] = {"/S", "/E", "/O", "/S /O", "/O /S"};
  // The suite runs a representative of each way to end under every order and the others under
  // the start switch of their kind (each program costs half a second); VELIX_FULL_SWEEP=1 runs
  // every job under every order.
  const bool full = std::getenv("VELIX_FULL_SWEEP") != nullptr;
  std::vector<TCase> cases;
  std::vector<std::string> shells, settings;
  for (const TJob& job : jobs) {
    for (const char* order : orders) {
      const TExpected e = Expect(job, order);
      // An endless run of a sound system ends never: an outside program or a signal ends it.
      if (std::string(order) == "/E" && e.Status == 0) continue;
      const bool own = std::string(order) == (job.OptBeforeWindow || job.Opt == 0 ? "/S" : "/O") ||
                       (std::string(order) == "/O" && job.Opt != 0 && job.Run == 0) ||
                       (std::string(order) == "/E" && job.Run == 2);
      if (!full && !job.AllOrders && !own) continue;
      for (const bool close : {true, false}) {
        // A job that ended well keeps a program without /C for outside programs.
        if (!close && e.Status == 0) continue;
        if (!full && !job.AllOrders && !close) continue;
        const std::string switches = std::string(order) + (close ? " /C" : "");
        cases.push_back({job.Name + ", " + switches, {}, job.Args + " " + switches, e, job.Output});
        shells.push_back(job.Shell);
        settings.push_back(job.Settings);
      }
    }
  }
  RunAll(cases, shells, settings);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string err = ReadAll(c.Folder / "err.txt");
    const int status = std::atoi(ReadAll(c.Folder / "status.txt").c_str());
    if (c.Expected.EitherEnd) {
      EXPECT_TRUE(status == 1 || status == 2) << status << "\n" << err;
    } else {
      EXPECT_EQ(status, c.Expected.Status) << err;  // 124: the job waited for ever
    }
    EXPECT_NE(err.find(c.Expected.Says), std::string::npos) << c.Expected.Says << "\n" << err;
    if (c.Expected.NoOutput && !c.Output.empty()) {
      EXPECT_FALSE(fs::exists(c.Folder / "work" / c.Output)) << "a run came in the refused job's place";
    }
  }
}

// The switches are "/" and one letter in either case; "-S" is a name. A command line that names
// no system, or /C without a start switch, has nothing to run without a display and ends so; a
// block that switches the run into single steps does not hold a run nobody can step; a sound
// job without /C stays for outside programs.
TEST_F(UnattendedSweep, CommandLinesWithNothingToRunEndAndPausesDoNotHold) {
  const fs::path sys = dir / "systems";
  fs::create_directories(sys);
  const TExampleSystem single =
      Chain("EINZEL.BSY", "EINZEL.SIM", [](TMainForm& f, model::TBlock* in) -> model::TBlock* {
        auto* cancel = AddBlock<display::TSimCancel>(f, display::TSimCancel::kTypeId, "Halt", 200);
        cancel->CancelMode = 0;
        Wire(f, in, cancel);
        return in;
      });
  ASSERT_TRUE(WriteExample(single, (sys / single.FileName).string()));
  const TExampleSystem plain = Chain("KLEIN.BSY", "KLEIN.SIM");
  ASSERT_TRUE(WriteExample(plain, (sys / plain.FileName).string()));
  const std::string file = "'" + (sys / plain.FileName).string() + "'";
  struct TRow {
    std::string Args;
    TExpected Expected;
    std::string Output;  // must be there afterwards (when given)
    int Limit = 60;
  };
  const TRow rows[] = {
      {"", {1, "keine Systemdatei angegeben", false}, ""},
      {"/S", {1, "keine Systemdatei angegeben", false}, ""},
      {"/S /C", {1, "keine Systemdatei angegeben", false}, ""},
      {file + " /C", {1, "/C ohne /S, /E oder /O", true}, "KLEIN.SIM"},
      {file + " -S -C", {1, "Datei nicht gefunden", true}, "KLEIN.SIM"},
      {file + " /s /c", {0, "", false}, "KLEIN.SIM"},
      {file + " /S /E /C", {1, "Simulation läuft bereits", false}, ""},
      {"'" + (sys / single.FileName).string() + "' /S /C", {0, "Einzelschrittmodus", false}, "EINZEL.SIM"},
      // Stays for outside programs until the time limit ends it, its run written before.
      {file + " /S", {124, "", false}, "KLEIN.SIM", 15},
  };
  std::vector<TCase> cases;
  for (const TRow& r : rows) cases.push_back({r.Args, {}, r.Args, r.Expected, r.Output, r.Limit});
  RunAll(cases, std::vector<std::string>(cases.size()), std::vector<std::string>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    const std::string err = ReadAll(c.Folder / "err.txt");
    EXPECT_EQ(std::atoi(ReadAll(c.Folder / "status.txt").c_str()), c.Expected.Status) << err;
    EXPECT_NE(err.find(c.Expected.Says), std::string::npos) << c.Expected.Says << "\n" << err;
    if (c.Expected.NoOutput) {
      EXPECT_FALSE(fs::exists(c.Folder / "work" / c.Output));
    } else if (!c.Output.empty()) {
      EXPECT_EQ(std::ranges::count(ReadAll(c.Folder / "work" / c.Output), '\n'), 11) << "the whole run";
    }
  }
}

}  // namespace
}  // namespace velix::frontend::test
