#pragma once
// Diagrams for the block tests: a signal source, a probe that records what reaches it, and a
// whole run through the run command.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/Block.h"
#include "model/Connection.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "platform/rtl/TextFile.h"
#include "foundation/StringLibrary.h"
#include "shell/MainForm.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

namespace velix::blocks::test {

// Output 1 = f(t) at every step, and f(0) at run start.
class TSignal : public model::TBlock {
 public:
  TSignal(TMainForm* f, std::function<long double(long double)> fn)
      : TBlock(f, "SIGNAL", 9001, 0, 1, 0, 0, 72, 52, false, -1), fn_(std::move(fn)) {}
  void Simulate(long double time, long double) override { Outputs[1] = fn_(time); }

 private:
  std::function<long double(long double)> fn_;
};

// Records input 1 at run start and after every step; with feed-through it is ordered after
// its source, so it sees the source's output of the same step.
class TProbe : public model::TBlock {
 public:
  explicit TProbe(TMainForm* f, int inputs = 1)
      : TBlock(f, "PROBE", 9002, inputs, 0, 0, 0, 72, 52, false, -1) {}
  std::vector<std::vector<long double>> Values;  // [input - 1][step]
  void InitSimulation() override {
    Values.assign(NumInputs, {});
    Record();
  }
  void Simulate(long double, long double) override { Record(); }
  const std::vector<long double>& operator[](int input) const { return Values[input - 1]; }

 private:
  void Record() {
    for (int i = 1; i <= NumInputs; ++i) Values[i - 1].push_back(GetInputValue(i, 0));
  }
};

template <class T>
T* Add(TMainForm& form, T* block) {
  form.BlockList.Add(block);
  return block;
}

// Calls `action` once, in the first step at or after `at` (a dialog's OK taken during a run).
class TAtTime : public model::TBlock {
 public:
  TAtTime(TMainForm* f, long double at, std::function<void()> action)
      : TBlock(f, "ATTIME", 9003, 0, 0, 0, 0, 72, 52, false, -1), at_(at), action_(std::move(action)) {}
  void InitSimulation() override { done_ = false; }
  void Simulate(long double time, long double) override {
    if (done_ || time < at_) return;
    done_ = true;
    action_();
  }

 private:
  long double at_;
  std::function<void()> action_;
  bool done_ = false;
};

inline void Wire(TMainForm& form, model::TBlock* src, int k, model::TBlock* dst, int i) {
  auto* c = new model::TConnection(&form, src, k, RGB(0, 0, 255));
  c->DestBlock = dst;
  c->DestInput = i;
  dst->Inputs[i] = {src, k};
  form.ConnList.Add(c);
}

// A whole run through the run command with a fake clock and scripted boxes.
inline bool RunSystem(TMainForm& form, TUiServices& ui) {
  TFakeClock clock;
  shell::TRunEnvironment env;
  shell::TSimulationRun run(form, ui, clock, env);
  return run.RunToEnd();
}

inline bool RunSystem(TMainForm& form) {
  TScriptedUiServices ui;
  return RunSystem(form, ui);
}

// A text table in which text n reads "#n", so tests see which texts a box was built from.
inline void UseNumberedTexts() {
  TStringTable table;
  for (int id = 1000; id < 1500; ++id) table.Add(id, "#" + std::to_string(id));
  SetStringLibrary(table);
}

inline void SetRun(TMainForm& form, long double h, int steps, int method) {
  form.StepSize = h;
  form.EndTime = h * steps;
  form.IntegrationMethod = static_cast<uint8_t>(method);
}

// The Windows-1252 bytes of a block record.
inline std::string RecordOf(model::TBlock& b) {
  rtl::TTextWriter w;
  b.WriteToFile(w);
  return w.Bytes();
}

// Reads a record written by RecordOf into `b` (the "[Block #" and type lines skipped, as the
// system-file reader does before it hands the record to the block).
inline void ReadRecord(model::TBlock& b, const std::string& bytes) {
  rtl::TTextReader r;
  r.SetBytes(bytes);
  r.ReadLn();
  r.ReadLn();
  b.ReadFromFile(r);
  if (r.Failed()) throw std::runtime_error("record read failed at line " + std::to_string(r.ErrorLine()));
}

}  // namespace velix::blocks::test

namespace velix::blocks::test {

// A hand loop over the run operations in list order (sources first), for tests that look at
// a block's fields between steps. The run command itself is tested through RunSystem.
inline void InitAll(TMainForm& form) {
  form.Running = true;
  for (int i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->InitSimulation();
}

inline void StepAll(TMainForm& form, int k) {
  const long double t = k * form.StepSize;
  for (int i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->BeginStep();
  for (int i = 0; i < form.BlockList.Count(); ++i) form.BlockList.Get(i)->Simulate(t, form.StepSize);
}

}  // namespace velix::blocks::test
