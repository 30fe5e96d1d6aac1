// Every trace of the independent model runs through the real run command (run start, steps,
// evaluation order) and must match exactly: levels, counts and held values to the last bit.
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"
#include "model/PlaceholderBlock.h"
#include "tests/sources_dynamic/RunFixture.h"
#include "tests/static_logic/TraceFile.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Converts a trace value, held as long double, into the byte-wide fields of the blocks by
// truncating toward zero, so 2.0 becomes 2.
uint8_t Byte(long double v) { return static_cast<uint8_t>(v); }

// Sets a parameter of the trace file by its name.
void SetTraceParam(model::TBlock& b, const std::string& k, long double v) {
  // The block is tried against each class in turn and the first cast that succeeds takes the key.
  // A key that class does not list is ignored, and a block of no listed class fails the test.
  if (auto* g = dynamic_cast<TGateBase*>(&b)) {
    if (k == "Mode") g->Mode = Byte(v);
    if (k == "Inputs") g->NumInputs = Byte(v);
  } else if (auto* f = dynamic_cast<TFlipFlop*>(&b)) {
    if (k == "InitialLevel") f->InitialLevel = Byte(v);
    if (k == "Triggering") f->Triggering = Byte(v);
    if (k == "Emulation") f->RunTimeEmulation = v != 0;
    // The reference form of dynamic_cast throws std::bad_cast when a flip-flop that is not an RS
    // flip-flop gets the key "Rule".
    if (k == "Rule") dynamic_cast<TRSFlipFlop&>(b).BothActiveRule = static_cast<int32_t>(v);
  } else if (auto* z = dynamic_cast<TZeroDetect*>(&b)) {
    // This class has a single parameter, so any key sets Mode. The same holds for the other
    // branches that ignore k.
    z->Mode = Byte(v);
  } else if (auto* c = dynamic_cast<TLogChange*>(&b)) {
    if (k == "Mode") c->Mode = Byte(v);
    if (k == "InitialLevel") c->InitialLevel = v != 0;
  } else if (auto* m = dynamic_cast<TMonoFlop*>(&b)) {
    m->T = v;
  } else if (auto* n = dynamic_cast<TCounter*>(&b)) {
    if (k == "InitialValue") n->InitialValue = static_cast<int32_t>(v);
    if (k == "Direction") n->Direction = static_cast<int32_t>(v);
  } else if (auto* cmp = dynamic_cast<TComparator*>(&b)) {
    cmp->Mode = Byte(v);
  } else if (auto* d = dynamic_cast<TDiscriminator*>(&b)) {
    if (k == "Mode") d->Mode = Byte(v);
    if (k == "xMin") d->xMin = v;
    if (k == "xMax") d->xMax = v;
    if (k == "TMin") d->TMin = v;
  } else if (auto* s = dynamic_cast<TSingleDelay*>(&b)) {
    s->T1 = v;
  } else if (auto* o = dynamic_cast<TOnOffDelay*>(&b)) {
    if (k == "T1") o->T1 = v;
    if (k == "T2") o->T2 = v;
    if (k == "TriggerMode") o->TriggerMode = v != 0;
    if (k == "RetriggerMode") o->RetriggerMode = v != 0;
  } else if (auto* p = dynamic_cast<TPWM*>(&b)) {
    if (k == "T0") p->T0 = v;
    if (k == "x0") p->x0 = v;
  } else if (auto* a = dynamic_cast<TAnaSwitch*>(&b)) {
    a->SwitchOnHigh = v != 0;
  } else if (auto* ms = dynamic_cast<TMultiSwitch*>(&b)) {
    // The trace counts data inputs, while the block has one more pin. For example, 4 in the trace
    // gives NumInputs 5.
    ms->NumInputs = Byte(v + 1);
  } else if (auto* sh = dynamic_cast<TSampleHold*>(&b)) {
    sh->T = v;
  } else {
    // FAIL() returns from this void function, so no parameter is set after it.
    FAIL() << "no parameter " << k << " for type " << b.TypeId;
  }
}

// Only the first 60 values are joined, which keeps a failure message short for long runs.
std::string Show(const std::vector<long double>& v) {
  std::string s;
  for (size_t i = 0; i < v.size() && i < 60; ++i) s += rtl::GeneralRealText(v[i]) + " ";
  return s;
}

class LogicTrace : public ::testing::TestWithParam<TTrace> {};

// Runs one trace end to end: sources for the given pins, the block under test, and a probe on
// output 1, after which every sample the probe saw is compared exactly with the trace.
TEST_P(LogicTrace, RunMatchesTheModel) {
  const TTrace& t = GetParam();
  TMainForm form;
  SetRun(form, t.H, t.Steps, 0);
  // The trace's logic levels and threshold replace the form's own before any block is made.
  form.LogicLow = t.L, form.LogicHigh = t.Hi, form.LogicThreshold = t.T;
  std::vector<std::pair<int, model::TBlock*>> sources;
  // Pins without a sequence stay unwired. Pin numbers are 1-based, so index 0 is wired to pin 1.
  for (size_t pin = 0; pin < t.Inputs.size(); ++pin) {
    if (!t.Inputs[pin]) continue;
    const std::vector<long double> seq = *t.Inputs[pin];
    const long double h = t.H;
    // The lambda copies the sequence and the step. It rounds time / h to the nearest sample index,
    // so with h = 0.01 a time of 0.0300000001 reads element 3. at() throws if the run asks for a
    // time past the sequence.
    sources.emplace_back(static_cast<int>(pin + 1), Add(form, new TSignal(&form, [seq, h](long double time) {
                           return seq.at(static_cast<size_t>(std::lrint(time / h)));
                         })));
  }
  model::TBlock* block = form.CreateBlock(t.TypeId, false, true, false, -1, false);
  ASSERT_NE(block, nullptr);
  // A placeholder would mean the type id is not known to the factory, and the trace would then
  // test nothing.
  ASSERT_EQ(dynamic_cast<model::TPlaceholderBlock*>(block), nullptr) << "the factory makes the real class";
  for (const auto& [k, v] : t.Params) SetTraceParam(*block, k, v);
  for (const auto& [pin, src] : sources) Wire(form, src, 1, block, pin);
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, block, 1, probe, 1);
  TScriptedUiServices ui;
  form.Ui = &ui;
  // The run asks a yes/no question about the sample time. The queued yes lets it go on instead of
  // stopping there.
  ui.QueueAnswer(IDYES);  // an uneven sample time is accepted
  ASSERT_TRUE(RunSystem(form, ui));
  const auto& y = (*probe)[1];
  // The sizes are checked first, so indexing t.Out in the loop stays inside its bounds.
  ASSERT_EQ(y.size(), t.Out.size());
  // Exact equality on long double: every level, count and held value must match bit for bit.
  for (size_t n = 0; n < y.size(); ++n)
    ASSERT_EQ(y[n], t.Out[n]) << "step " << n << "\n got  " << Show(y) << "\n want " << Show(t.Out);
}

// The traces are read while the suite is instantiated, before any test runs. The data directory
// comes from the build definition VELIX_TEST_DATA.
std::vector<TTrace> AllTraces() { return ReadTraces(std::string(VELIX_TEST_DATA) + "/static_logic/logic_traces.txt"); }

std::string TraceName(const ::testing::TestParamInfo<TTrace>& info) {
  // The index keeps names unique when two traces share a name. Every character that is not a
  // letter or digit becomes '_', because gtest allows only such names, so "AND gate" at index 2
  // becomes "AND_gate_2".
  std::string name = info.param.Name + "_" + std::to_string(info.index);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Model, LogicTrace, ::testing::ValuesIn(AllTraces()), TraceName);

}  // namespace
