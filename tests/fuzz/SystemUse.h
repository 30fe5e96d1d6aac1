#pragma once
// What a user does with a system that opened, for the targets that read diagrams (system,
// superblock and copy files): the run check and the evaluation order, a few steps with each
// integration method, the diagram painted at two scales with its page breaks and the overview,
// the RTF documentation, the C code in floating and in fixed point, and each block's parameter
// list as its dialog shows it. Also the records of a diagram as its writer writes them, for the
// round trips.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "codegen/CCodeConfig.h"
#include "codegen/CodeGenerator.h"
#include "codegen/EmitterTable.h"
#include "codegen/GenerateCommand.h"
#include "model/Block.h"
#include "model/Connection.h"
#include "model/ConnectionDrawing.h"
#include "model/ExportPar.h"
#include "model/Frame.h"
#include "model/Overview.h"
#include "platform/Clock.h"
#include "platform/RecordingCanvas.h"
#include "platform/rtl/TextFile.h"
#include "shell/DocumentExport.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"
#include "shell/SystemFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/BlockRecords.h"

namespace velix::fuzz {

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves the form's system under `path` and dates the file at noon of the form's day, as if it
// had been saved on that day: a file without an access mode opens only on the day it names.
inline bool SaveOnTheDay(TMainForm& form, const std::string& path) {
  if (!form.SaveAs(path)) return false;
  std::tm noon{};
  noon.tm_year = 70;  // day 25569 is 1 January 1970
  noon.tm_mday = 1 + (form.CurrentDayNumber() - 25569);
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const std::time_t when = std::mktime(&noon);
  const timespec times[2] = {{when, 0}, {when, 0}};
  FUZZ_CHECK(::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0);
  return true;
}

using test::ReadBlockRecord;
using test::RecordOf;

// A new block of the class, added to the form as the block menu adds it.
template <class Block>
Block* NewBlock(TMainForm& form, int32_t typeId = Block::kTypeId) {
  auto* block = dynamic_cast<Block*>(form.CreateBlock(typeId, false, true, false, -1, false));
  FUZZ_CHECK(block != nullptr);
  return block;
}

// A block's record without its "[Block #n]" line, which tells only the block's place in the list.
inline std::string RecordBody(model::TBlock& block) {
  const std::string record = RecordOf(block);
  return record.substr(std::min(record.size(), record.find('\n') + 1));
}

// The block's record read back as the system file reads it, into a block that then goes again:
// `values` (of the block's class) must give the same for both, and the record must be the same.
template <class Block, class Values>
void CheckRecordRoundTrip(TMainForm& form, Block& block, Values values) {
  const std::string record = RecordOf(block);
  auto* back = dynamic_cast<Block*>(ReadBlockRecord(form, record));
  FUZZ_CHECK(back != nullptr);
  FUZZ_CHECK(values(*back) == values(block));
  if (RecordBody(*back) != RecordBody(block))
    std::fprintf(stderr, "%s\n%s\n", RecordBody(block).c_str(), RecordBody(*back).c_str());
  FUZZ_CHECK(RecordBody(*back) == RecordBody(block));
  form.BlockList.DeleteAndFree(form.BlockList.IndexOf(back));
}

inline std::vector<std::string> Records(TMainForm& form) {
  std::vector<std::string> records;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) records.push_back(RecordOf(*form.BlockList.Get(i)));
  return records;
}

// A run environment that presses "Stopp" after a few rounds of the run loop: the steps a run
// makes are capped, not the run's parameters.
class TFewSteps : public shell::TRunEnvironment {
 public:
  TFewSteps(TMainForm& form, int rounds) : form_(form), rounds_(rounds) {}
  void ProcessMessages() override {
    if (--rounds_ <= 0) form_.StopRequested = true;
  }

 private:
  TMainForm& form_;
  int rounds_;
};

// The checks and the order a run starts with, then a few unpaced steps with each method. Then
// two runs with an end time as far from the step width as a file may hold (a ratio just beyond
// 64 bits, and one beyond the reals): the blocks size their records from that ratio when a run
// is prepared, before the step total is checked, whatever the file's own values are.
inline void RunEachMethod(TMainForm& form) {
  TScriptedUiServices& ui = *static_cast<TScriptedUiServices*>(form.Ui);
  {
    shell::TRunEnvironment env;
    if (shell::CheckBlocks(form, ui)) (void)shell::ComputeEvalOrder(form, ui, env);
  }
  form.RealTime = false;
  auto run = [&](uint8_t method) {
    form.IntegrationMethod = method;
    TFakeClock clock;
    TFewSteps env(form, 4);
    shell::TSimulationRun simulation(form, ui, clock, env);
    (void)simulation.RunToEnd();
    FUZZ_CHECK(!form.Running);
  };
  for (uint8_t method : {0, 1, 2}) run(method);
  const long double endTime = form.EndTime, stepSize = form.StepSize;
  for (const auto& [end, step] : {std::pair{1e19L, 1.0L}, std::pair{1e4000L, 1e-4000L}}) {
    form.EndTime = end, form.StepSize = step;
    run(0);
  }
  form.EndTime = endTime, form.StepSize = stepSize;
}

// The diagram as the canvas paints it (page breaks, frames, wires, faces), the faces and wires
// at a second scale as the overview and the printer draw them, and the overview itself.
inline void PaintSystem(TMainForm& form) {
  TRecordingCanvas canvas;
  form.PrintOptions.Format = 1;
  form.PrintOptions.ShowBreaks = true;
  form.PrintOptions.SizePercent = 100;
  model::DrawCanvasPageBreaks(form, canvas);
  for (int32_t f = 0; f < form.FrameList.Count(); ++f) form.FrameList.Get(f)->PaintTo(canvas, 0, 0, 1);
  model::RouteAndDrawConnections(form, canvas, form.ConnList.Count(), 1, false, false, 0, 0);
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (block->ParentIndex < 0) block->Paint(canvas, false);
  }
  canvas.Clear();
  for (int32_t f = 0; f < form.FrameList.Count(); ++f) form.FrameList.Get(f)->PaintTo(canvas, 3, 4, 0.5L);
  model::RouteAndDrawConnections(form, canvas, form.ConnList.Count(), 0.5L, false, false, 3, 4);
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (block->ParentIndex < 0) block->PaintTo(canvas, 1, 0.5L, 1, 3, 4, true);
  }
  canvas.Clear();
  model::TOverviewForm& ov = form.Overview;
  ov.ClientWidth = 320, ov.ClientHeight = 240;
  ov.PaintBoxCanvas = &canvas;
  ov.CalcSystemExtent(true);
  ov.CalcScale();
  ov.DrawSystem(canvas);
  ov.PaintBoxCanvas = nullptr;
  canvas.Clear();
  // The first page of the print layout.
  ov.Printing = true;
  ov.CalcPageCount();
  if (ov.PageCount() > 0) ov.SetPageOffset(1);
  ov.DrawSystem(canvas);
  ov.Printing = false;
}

// The documentation with every optional section.
inline void DocumentSystem(TMainForm& form) {
  TDocOptions& o = form.DocOptions;
  o.WriteSinks = o.WriteConnections = o.WriteSimParameters = o.WriteLogicLevels = true;
  o.WriteFileLinks = o.WriteOptimisation = true;
  rtl::TTextWriter w;
  try {
    shell::WriteDocument(form, w);
  } catch (const std::exception&) {
    // A write that fails is reported by the caller of WriteDocument; memory does not fail.
  }
  FUZZ_CHECK(!w.Bytes().empty());
}

// The C code of every block that has an emitter, once in floating point and once in fixed
// point, into the fuzz folder; no command is started afterwards.
inline void GenerateCode(TMainForm& form) {
  const codegen::TEmitterTable& emitters = codegen::ProgramEmitters();
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    if (emitters.Find(block->TypeId) != nullptr) block->SetGenerateCode(1);
  }
  const std::string folder = FuzzFolder().string();
  auto config = std::make_shared<codegen::TCCodeConfigObject>("keine");
  codegen::ConnectCCodeConfigMessages(*config, form);
  config->SetDefaults(folder);
  codegen::TCCodeParameterstruct& p = config->Params;
  p.ReferenceFileName = "wo_was.ref";
  p.CFileName = folder + "/ctrl.c";
  p.ConstFileName = folder + "/ctrl.h";
  p.ParameterFileName = folder + "/ctrl.par";
  p.AsExample = 0;
  p.MainFctName = config->NoneText();
  config->CommandLines.clear();
  form.CCodeConfig = config;
  const std::vector<std::string> searchPaths = form.SearchPaths;
  form.SearchPaths.push_back(std::string(VELIX_SOURCE_DIR) + "/codegen/runtime");
  codegen::TGeneratorStamp stamp;
  stamp.UserName = "fuzz", stamp.HostName = "host", stamp.Version = "6.0.0.1", stamp.Timestamp = "01.02.2026 03:04:05";
  TScriptedUiServices& ui = *static_cast<TScriptedUiServices*>(form.Ui);
  for (bool fixed : {false, true}) {
    if (fixed) {
      p.IntegerPart = 10, p.FractionPart = 6, p.SignalBitSize = 16, p.Modus = 1 + 8;
    } else {
      p.SignalBitSize = 33, p.FloatType = 1, p.Modus = 0;
    }
    shell::TRunEnvironment env;
    codegen::TGenerateHooks hooks;
    hooks.AskCommand = [](const std::string&) { return false; };
    (void)codegen::GenerateCCode(form, ui, env, emitters, stamp, hooks);
  }
  form.SearchPaths = searchPaths;
  form.CCodeConfig.reset();
}

// Each block's parameter list as its dialog and the parameter blocks show it: every value set
// back as it was shown leaves the record as it was.
inline void DialogValues(TMainForm& form) {
  for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
    model::TBlock* block = form.BlockList.Get(b);
    const int32_t n = block->GetExportParCount();
    if (n <= 0) continue;
    const std::string before = RecordOf(*block);
    for (int i = 1; i <= n && i <= 64; ++i) {
      std::unique_ptr<model::TExportPar> par = block->GetExportPar(i);
      if (par == nullptr) continue;
      rtl::TTextWriter doc;
      par->WriteToDocFile(doc);
      block->SetExportPar(i, *par);
    }
    FUZZ_CHECK(RecordOf(*block) == before);
  }
}

// Everything above, on the system the form holds.
inline void UseSystem(TMainForm& form) {
  DialogValues(form);
  PaintSystem(form);
  DocumentSystem(form);
  RunEachMethod(form);
  GenerateCode(form);
}

}  // namespace velix::fuzz
