#pragma once
// Test blocks, a recording environment and a small diagram builder for the run tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StringLibrary.h"
#include "model/Block.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextCase.h"
#include "shell/EvalOrder.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

namespace velix::shell::test {

using TLog = std::vector<std::string>;

// A block whose delay is set by the test and whose run operations are logged as
// "<operation> <name>" and may run a hook. A named source (QUELLE) binds its input 1 to the
// first named drain of its name (ignoring case) in CanSimulate.
class TTestBlock : public model::TBlock {
 public:
  TTestBlock(TMainForm* form, std::string name, int32_t typeId, int inputs, int outputs, bool delay = false,
             bool passive = false, TLog* log = nullptr)
      : TBlock(form, "T" + std::to_string(typeId), typeId, inputs, outputs, 0, 0, 72, 52, passive, -1),
        Delay(delay), Log(log) {
    BlockName = std::move(name);
  }

  bool Delay = false;
  TLog* Log = nullptr;
  bool Refuse = false;  // CanSimulate answers false
  std::function<void(TTestBlock&, long double)> OnSimulate;
  std::function<void(TTestBlock&)> OnInit, OnPrepare2, OnEnd, OnCheck;
  std::function<bool(TTestBlock&)> OnFileToState;
  std::vector<long double> Times;  // time of every Simulate call

  bool HasDelay() override { return Delay; }
  bool CanSimulate() override {
    Note("Check");
    if (OnCheck) OnCheck(*this);
    if (TypeId == kTypeNamedSource) BindDrain();
    return !Refuse;
  }
  void PrepareSimulation() override { Note("Prepare"); }
  void PrepareSimulation2() override {
    Note("Prepare2");
    if (OnPrepare2) OnPrepare2(*this);
  }
  void InitSimulation() override {
    Note("Init");
    if (OnInit) OnInit(*this);
    TBlock::InitSimulation();
  }
  bool FileToState(const model::TIniLookup&) override { return OnFileToState ? OnFileToState(*this) : true; }
  void BeginStep() override { Note("Begin"); }
  void StateToInitialValues() override { Note("State"); }
  void Simulate(long double time, long double) override {
    Times.push_back(time);
    Note("Sim");
    if (OnSimulate) OnSimulate(*this, time);
  }
  void EndSimulation() override {
    Note("End");
    if (OnEnd) OnEnd(*this);
  }
  void AfterSimulation() override { Note("After"); }

 private:
  void Note(const char* what) {
    if (Log) Log->push_back(std::string(what) + " " + BlockName);
  }
  void BindDrain() {
    Inputs[1] = {};
    auto& list = Owner()->BlockList;
    for (int32_t i = 0; i < list.Count(); ++i) {
      model::TBlock* b = list.Get(i);
      if (b->TypeId == kTypeNamedDrain && rtl::AnsiUpperCase(b->BlockName) == rtl::AnsiUpperCase(BlockName)) {
        Inputs[1] = {b, 1};
        return;
      }
    }
  }
};

// Message boxes and the beep; the beep is also written to the run log so its order shows.
class TTestUi : public TScriptedUiServices {
 public:
  TLog* Log = nullptr;
  void Beep() override {
    TScriptedUiServices::Beep();
    if (Log) Log->push_back("Beep");
  }
};

// Records what the run shows; ProcessMessages runs the test's hook (the user's commands).
class TTestEnvironment : public TRunEnvironment {
 public:
  bool User = false;
  std::function<void()> OnMessages;
  std::function<bool()> OnExpand;
  std::function<void()> OnRemoveExpanded;
  std::vector<TLoopDisplay> Loops;
  std::vector<std::string> InitErrorLines, Events;
  std::string InitErrorFile;
  int MessageRounds = 0;

  bool HasUser() const override { return User; }
  bool ExpandSuperblocks(TMainForm&) override { return OnExpand ? OnExpand() : true; }
  void RemoveExpandedBlocks(TMainForm&) override {
    Events.push_back("RemoveExpanded");
    if (OnRemoveExpanded) OnRemoveExpanded();
  }
  void ProcessMessages() override {
    ++MessageRounds;
    if (OnMessages) OnMessages();
  }
  void ShowAlgebraicLoop(const TLoopDisplay& display) override { Loops.push_back(display); }
  void RefreshAfterStep(model::TBlock& block) override { Refreshed.push_back(block.BlockName); }
  std::vector<std::string> Refreshed;
  void ShowInitErrors(const std::string& file, const std::vector<std::string>& lines) override {
    InitErrorFile = file;
    InitErrorLines = lines;
  }
  void SetStatusPanel(int panel, const std::string& text) override {
    Events.push_back("Panel" + std::to_string(panel) + " " + text);
  }
  void ShowRunTime(const std::string& text) override { Events.push_back("Time " + text); }
  void ShowProgress(int percent) override { Events.push_back("Progress " + std::to_string(percent)); }
  bool OpenMessageLog(TMainForm&) override {
    Events.push_back("OpenLog");
    return true;
  }
  void CloseMessageLog(TMainForm&) override { Events.push_back("CloseLog"); }
  void LockFileOptions() override { Events.push_back("Lock"); }
  void UnlockFileOptions() override { Events.push_back("Unlock"); }
};

// Loads the system's message texts once, so boxes carry the real texts.
inline void LoadMessageTexts() {
  static const bool loaded = LoadStringLibrary(std::string(VELIX_SOURCE_DIR) + "/resources/KXSTRING6.txt");
  (void)loaded;
}

// A form with its environment, services and a fake clock; blocks are added with Add.
struct TRunBench {
  TMainForm Form;
  TLog Log;
  TTestUi Ui;
  TTestEnvironment Env;
  TFakeClock Clock;
  TSimulationRun Run{Form, Ui, Clock, Env};

  TRunBench() {
    LoadMessageTexts();
    Ui.Log = &Log;
  }

  TTestBlock* Add(const std::string& name, int inputs = 1, int outputs = 1, bool delay = false, int32_t typeId = 500,
                  bool passive = false) {
    auto* b = new TTestBlock(&Form, name, typeId, inputs, outputs, delay, passive, &Log);
    Form.BlockList.Add(b);
    return b;
  }
  static void Wire(model::TBlock* source, model::TBlock* reader, int input = 1) { reader->Inputs[input] = {source, 1}; }

  // The log entries that begin with `prefix`, in order.
  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : Log)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

}  // namespace velix::shell::test
