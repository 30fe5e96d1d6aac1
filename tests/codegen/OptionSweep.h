#pragma once
// The option sweep: one row per choice a block's dialog or record offers (mode, rule, flag,
// optional input, channels, outputs as states, parameter target), each a small diagram part named
// after its row. Rows are put together into one diagram per number type and method, and each
// family's rows alone into a file of their own; the generated controller runs against the engine. A
// row is either the same as the engine (within the number type's last digits, or the fixed-point
// format's quantisation) or an intended difference its emitter text defines, which the row's own
// check asserts exactly.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {

// The signals every diagram of the sweep offers its rows (sources outside the generated code).
struct TSweepSignals {
  model::TBlock* Wave = nullptr;   // smooth, -2 .. 2.5
  model::TBlock* Steps = nullptr;  // dyadic steps through 0, -1.375 .. 1.375
  model::TBlock* Slow = nullptr;   // a slow dyadic ramp 0.25 .. 1.5, never 0
  model::TBlock* Zeros = nullptr;  // dyadic, 0 every sixth sample
  model::TBlock* A = nullptr;      // logic 0/5, period 2
  model::TBlock* B = nullptr;      // logic 0/5, period 4
  model::TBlock* C = nullptr;      // logic 0/5, period 6, shifted
  model::TBlock* Pulse = nullptr;  // 5 at samples 4, 11, 18
};

long double SweepWave(int k);
long double SweepSteps(int k);
long double SweepSlow(int k);
long double SweepZeros(int k);

enum class TRowKind {
  Same,      // the controller computes what the diagram computes
  Intended,  // the emitter text defines another result; Check asserts exactly
             // that one
};

struct TRowResult;

struct TSweepRow {
  std::string Family, Options;
  // Adds the row's blocks, every one marked and named `tag`.
  std::function<void(TEngineCompare&, const TSweepSignals&, const std::string& tag)> Build;
  TRowKind Kind = TRowKind::Same;
  std::string Why;  // the kind's reason, shown with a failure
  // Fixed point: whether the family's library computes in it; `Units` quanta of the format per
  // output bound the difference (per elapsed step for a block with state, `PerStep`).
  bool Fixed = true;
  long double Units = 2;
  bool PerStep = false;
  int FixedError = 0;  // not 0: a fixed-point generation refuses the family with this error
  // Relative tolerance floor (of the output's peak) for the floating types' last digits; some rows
  // round inputs near a switching point and set a wider one for float (type 0).
  long double FloatTolerance = 2e-6L;
  std::function<void(const TRowResult&)> Check;  // Intended rows
};

// The outputs of one row in a run: engine and compiled series, with their names.
struct TRowResult {
  const TSweepRow* Row = nullptr;
  std::vector<std::vector<long double>> Engine, Compiled;
  std::vector<std::string> Names;
};

// Every row of the sweep, in family order.
const std::vector<TSweepRow>& SweepRows();

// Marks `block`, names it `tag` and wires `inputs` (a null input stays open).
template <class T>
T* Row(TEngineCompare& c, const std::string& tag, T* block, const std::vector<model::TBlock*>& inputs) {
  c.Marked(block, inputs);
  block->BlockName = tag;
  return block;
}

// A block of the family, built with whichever constructor it has.
template <class T>
T* New(TEngineCompare& c) {
  if constexpr (std::is_constructible_v<T, TMainForm*, int, int, bool, int32_t>)
    return new T(&c.Form, 0, 0, false, -1);
  else
    return new T(&c.Form);
}

}  // namespace velix::codegen::test
