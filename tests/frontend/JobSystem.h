#pragma once
// The system of the jobs sweep, built in code: a step into a reference PT1 and a PT1 whose K and
// T are the optimisation rows (and the batch row K), their squared difference integrated into
// QUALITY; its signal output PT1FIT.SIM, its run counter RUNS.TXT and the writers a row asks for.
#include <filesystem>
#include <string>

#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/static_logic/StateFiles.h"
#include "shell/MainForm.h"
#include "studies/BatchPar.h"
#include "studies/OptPar.h"
#include "tests/frontend/DiagramBuild.h"

namespace velix::frontend::test {

// What the system holds besides the goal-index diagram (a step into a reference PT1 and a PT1
// whose K and T are the optimisation rows, their squared difference integrated into QUALITY),
// its run counter RUNS.TXT and its signal output PT1FIT.SIM.
struct TJobSystem {
  bool Long = false;        // one run paced to real time for 1000 s (else 5 s, free, for studies)
  bool Offline = false;     // an offline signal output OFF.SIM, written at the run's end
  bool Table = false;       // a table output TAB.TXT, a line every step
  bool Log = false;         // a message block on a fast pulse train, logged to LOG.TXT
  bool State = false;       // a state output STATE.INI, written at the run's end
  bool Cancel = false;      // a stop block that ends each run at t = 0.5
  int32_t Generations = 200;
  std::string Protocol = "OPT.DAT";
  std::string Output = "PT1FIT.SIM";  // the signal output's file
  long double OutputInterval = 0;     // its interval (0: every step)
  std::string WriterFile = {};        // the table output's, log's or state file's, when given
  int32_t BatchPoints = 10;           // the batch row K = 1, 2, ...
};

inline constexpr long double kLongEnd = 1000;
inline constexpr long double kCancelTime = 0.5L;

inline void BuildJob(TMainForm& f, const TJobSystem& s, const std::filesystem::path& work) {
  f.EndTime = s.Long ? kLongEnd : 5;
  f.StepSize = 0.01L;
  f.RealTime = s.Long;
  // Logic levels 0/1, switching half a step below the stop time.
  f.LogicLow = 0, f.LogicHigh = 1, f.LogicThreshold = kCancelTime - 0.005L;
  auto* step = AddBlock<blocks::TGenerator>(f, blocks::TGenerator::kTypeId, "Sprung", 40);
  step->SignalType = blocks::TGenerator::kPulse;
  step->JumpAtZero = true;
  auto* ref = AddBlock<blocks::TPT1>(f, blocks::TPT1::kTypeId, "Referenz", 160);
  ref->K = 2, ref->T = 0.5L;
  auto* fit = AddBlock<blocks::TPT1>(f, blocks::TPT1::kTypeId, "Modell", 160);
  fit->Exported = true;
  auto* diff = AddBlock<blocks::TJunction>(f, blocks::TJunction::kTypeId, "Fehler", 280);
  diff->Negate[2] = 1;
  auto* square = AddBlock<blocks::TJunction>(f, blocks::TJunction::kTypeId, "Quadrat", 380);
  square->Operation = blocks::TJunction::kProduct;
  auto* integral = AddBlock<blocks::TInt>(f, blocks::TInt::kTypeId, "Integral", 480);
  integral->YMin = -1e10L, integral->YMax = 1e10L;
  model::TBlock* quality = AddBlock<model::TBlock>(f, 451, "Güte", 600);
  Wire(f, step, ref);
  Wire(f, step, fit);
  Wire(f, ref, diff);
  Wire(f, fit, diff, 1, 2);
  Wire(f, diff, square);
  Wire(f, diff, square, 1, 2);
  Wire(f, square, integral);
  Wire(f, integral, quality);
  auto* out = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Antwort", 280);
  out->FileName = s.Output;
  out->OutputInterval = s.OutputInterval;
  Wire(f, fit, out);
  // The run counter: appended to, its heading line ("Modell") once per run, no line after t = 0.
  auto* counter = AddBlock<display::TTabFileOutput>(f, display::TTabFileOutput::kTypeId, "Zähler", 380);
  counter->FileName = "RUNS.TXT";
  counter->AppendToFile = true;
  counter->TimeColumn = 0;
  counter->OutputInterval = 1e9L;
  Wire(f, fit, counter);
  if (s.Offline) {
    auto* after = AddBlock<display::TFileOutput>(f, display::TFileOutput::kTypeId, "Nachher", 480);
    after->FileName = "OFF.SIM";
    after->Offline = 1;
    Wire(f, fit, after);
  }
  if (s.Table) {
    auto* table = AddBlock<display::TTabFileOutput>(f, display::TTabFileOutput::kTypeId, "Tabelle", 600);
    table->FileName = s.WriterFile.empty() ? "TAB.TXT" : s.WriterFile;
    Wire(f, fit, table);
  }
  if (s.Log) {
    auto* pulses = AddBlock<blocks::TGenerator>(f, blocks::TGenerator::kTypeId, "Takt", 40);
    pulses->SignalType = blocks::TGenerator::kPulse;
    pulses->TWidth = 0.01L, pulses->TPeriod = 0.02L;
    auto* message = AddBlock<display::TVeMessage>(f, display::TVeMessage::kTypeId, "Meldung", 160);
    message->OnMessage = "Takt an";
    message->OffMessage = "Takt aus";
    Wire(f, pulses, message);
    f.MessageLogFileName = s.WriterFile.empty() ? (work / "LOG.TXT").string() : s.WriterFile;
  }
  if (s.State) {
    auto* state = AddBlock<blocks::TState2File>(f, blocks::TState2File::kTypeId, "Zustand", 600);
    state->FileName = s.WriterFile.empty() ? (work / "STATE.INI").string() : s.WriterFile;
    state->SaveOutputs = true;
  }
  if (s.Cancel) {
    // The stop block's input is the time: it stops the run at the step of t = 0.5.
    auto* time = AddBlock<blocks::TSimTime>(f, blocks::TSimTime::kTypeId, "Zeit", 40);
    auto* cancel = AddBlock<display::TSimCancel>(f, display::TSimCancel::kTypeId, "Halt", 280);
    Wire(f, time, cancel);
  }
  f.RebuildOptParList();
  for (int32_t i = 0; i < f.OptParList.Count(); ++i) {
    studies::TOptPar& row = *f.OptParList.Get(i);
    const bool isK = row.ParIndex == 1;
    row.Active = 1;
    row.LowerBound = isK ? 0.1L : 0.05L;
    row.UpperBound = isK ? 10 : 5;
    row.StartStep = isK ? 0.2L : 0.1L;
  }
  f.RebuildBatchParList();
  for (int32_t i = 0; i < f.BatchParList.Count(); ++i) {
    studies::TBatchPar& row = *f.BatchParList.Get(i);
    row.Active = row.ParIndex == 1 ? 1 : 0;
    row.LowerBound = 1, row.UpperBound = s.BatchPoints, row.Step = 1;
  }
  studies::TParOptControlPars& pars = f.OptControlPars;
  pars.nInd = 4;
  pars.nMut = 2;
  pars.nGen = s.Generations;
  pars.QMin = -1;  // never reached: only the generations or a stop end the optimisation
  pars.ProtActive = 1;
  pars.nOut = 1;
  pars.ProtFilename = s.Protocol;
}

}  // namespace velix::frontend::test
