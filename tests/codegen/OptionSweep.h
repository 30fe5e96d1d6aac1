#pragma once
// The option sweep: one row per choice a block's dialog or record offers (mode, rule, flag,
// optional input, channels, outputs as states, parameter target), each a small diagram part named
// after its row. Rows are put together into one diagram per number type and method, and each
// family's rows alone into a file of their own; the generated controller runs against the engine. A
// row is either the same as the engine (within the number type's last digits, or the fixed-point
// format's quantisation) or an intended difference its emitter text defines, which the row's own
// check asserts exactly.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {

// The signals every diagram of the sweep offers its rows (sources outside the generated code).
struct TSweepSignals {
  model::TBlock* Wave = nullptr;   // smooth, -2 .. 2.5
  model::TBlock* Steps = nullptr;  // dyadic steps through 0, -1.375 .. 1.375, 0 at sample 18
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

// The wrong results every row's oracle must reject: the compiled output forced to 0, one step
// late, or the neighbouring output's signal in its place.
enum TMutant : unsigned { kMutantZero = 1, kMutantLate = 2, kMutantNeighbour = 4 };

struct TRowResult;
struct TSweepRow;

// The oracle of one configuration. A row's bound holds at every sample, it does not grow with
// the step: fixed point `Quanta` quanta of the format, floating point `Ulps` units in the last
// place of the output's own peak (the signal's scale) in the controller's number type.
struct TOracle {
  std::string Config;
  bool Fixed = false;
  int IntPart = 0, FracPart = 0, FloatType = 2;
  long double SignalMax = 1e32L;  // the largest signal value the controller holds
  // Where the compiled values are read as a program prints them, the printing's rounding is
  // added to every bound ExpectNear checks: `Printed` absolute (six decimals), `PrintedRelative`
  // of the value (six significant digits).
  long double Printed = 0, PrintedRelative = 0;
  // The fraction bits the library's lags and state-space blocks carry beyond the format's: 20 in
  // every format (fixed_canonical.c, KX_LagBits).
  int GuardBits() const { return 20; }
  long double Quantum() const { return std::ldexp(1.0L, -FracPart); }
  long double Epsilon() const;
  // The bound of output `name` of the row.
  long double Bound(const TSweepRow& row, const std::vector<long double>& engine, const std::string& name = "") const;
  // The bound and the printing's rounding of a value near `expected`.
  long double Allowed(long double expected, long double bound) const {
    return bound + Printed + PrintedRelative * (std::fabs(expected) + bound);
  }
  // Every sample of `compiled` within `bound` of `expected` (a gtest failure per miss).
  void ExpectNear(const std::vector<long double>& compiled, const std::vector<long double>& expected,
                  long double bound, const std::string& what) const;
  // A value the compiled controller holds for `v`: the nearest quantum in fixed point.
  long double Held(long double v) const { return Fixed ? std::nearbyint(v / Quantum()) * Quantum() : Typed(v); }
  // A product and a quotient as the controller forms them: rounded to the type, or truncated
  // towards zero to a quantum.
  long double Mul(long double a, long double b) const { return Fixed ? Truncated(Held(a) * Held(b)) : Typed(a * b); }
  long double Div(long double a, long double b) const { return Fixed ? Truncated(Held(a) / Held(b)) : Typed(a / b); }

 private:
  long double Typed(long double v) const {
    return FloatType == 0 ? static_cast<float>(v) : FloatType == 1 ? static_cast<double>(v) : v;
  }
  long double Truncated(long double v) const { return std::trunc(v / Quantum()) * Quantum(); }
};

struct TSweepRow {
  std::string Family, Options;
  // Adds the row's blocks, every one marked and named `tag`.
  std::function<void(TEngineCompare&, const TSweepSignals&, const std::string& tag)> Build;
  TRowKind Kind = TRowKind::Same;
  std::string Why;  // the kind's reason, shown with a failure
  // Fixed point: whether the family's library computes in it.
  bool Fixed = true;
  int FixedError = 0;  // not 0: a fixed-point generation refuses the family with this error
  // The bound of the row, derived beside it from the roundings its algorithm makes: quanta in
  // fixed point, ulps of the output's peak in floating point (the same count unless set).
  long double Quanta = 2, Ulps = -1;
  // Fixed point, for the blocks that carry guard bits: roundings of a unit of the guard bits that
  // can reach an output (operations per step times the steps the model keeps them), and a
  // rounding relative to the states' size (coefficients held to the guard bits, in units of
  // 2^-(F + guard) of the output's peak). Both are added to Quanta.
  long double GuardRoundings = 0, GuardRelative = 0;
  // Mutants the row's outputs cannot tell from the right result (a constant output is its own
  // one-step-late copy), with the reason.
  unsigned Blind = 0;
  std::string BlindWhy;
  // A signal the format must hold: configurations whose format cannot (4.12 holds +-8) leave the
  // row out.
  long double Range = 4;
  // The type name of the row's blocks whose outputs hold a value exactly (a parameter read back):
  // their bound is a quantum or an ulp.
  std::string ExactOutputs;
  // Files the row's blocks write (in the run's folder): their numbers, column by column, are the
  // row's outputs, and their other text must be the engine's.
  std::vector<std::string> Files;
  std::function<void(const TRowResult&, const TOracle&)> Check;  // Intended rows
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
