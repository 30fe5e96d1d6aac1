// The option sweep against the engine: every row of OptionSweepRows.cpp in one diagram per
// configuration, every family alone in a file of its own, every family in each frame mode,
// compiled with gcc -std=c99 -Wall -Werror at -O2 and without optimisation.
//
// The class of configurations: the integration methods (Euler, Runge-Kutta, matrix exponential)
// times the floating-point types (float, double, long double) and the fixed-point formats 4.12,
// 8.8, 10.6, 16.16 and 24.8, each with and without the signal range check, and the settings'
// default (10.6 with Modus 13: shift operations, C signals, range check), each at -O2 and at no
// optimisation. The suite runs a strict subset (the default in every method, every family alone
// in the default, each number type and format once, each frame mode); VELIX_SWEEP_FULL=1
// (tools/codegen_option_sweep.sh) runs the cross product, each family alone in every
// configuration and frame mode, and every row under the address and undefined-behaviour
// sanitizers.
//
// Every row's oracle is checked against wrong results too: the compiled outputs forced to 0, one
// step late and the neighbouring output's signal must each fail it.
//
// Dimensions:
//
// | dimension                 | values                                                  | where it comes from                                  |
// |---------------------------|---------------------------------------------------------|------------------------------------------------------|
// | block options             | every row of OptionSweepRows.cpp                        | each choice a block's dialog or record offers        |
// | number type, method,      | the class above                                         | the settings' formats and float types, the run's     |
// | optimisation              |                                                         | methods, how users compile                           |
// | frame mode                | 0 (bare functions, run by the test's driver), 1 and 2   | the four frames the settings offer                   |
// |                           | compiled with every family; 3 compiled in groups of 50  |                                                      |
// |                           | inputs                                                  |                                                      |
// | frames 1 and 2 run        | the program built with gcc as a user builds it, fed its | a user's stand-alone program: the frame reads every  |
// |                           | inputs on standard input as its prompts ask, every row  | input once, prints each output (frame 1) or writes   |
// |                           | whose inputs stay constant, its outputs read from its   | it into a SIM file of its own (frame 2)              |
// |                           | printed lines or its SIM files; each row's file written |                                                      |
// |                           | by the program against the engine's, value by value     |                                                      |
// | inputs of frames 1 and 2  | the sweep's signals held at sample 4 (every logic       | the values a user types at the prompts               |
// |                           | signal high) and at sample 7 (low), the wave on 2^-6    |                                                      |
// | diagram around the rows   | every second row inside an expanded superblock; named   | what a user's diagram holds around the controller's  |
// | in frames 1 and 2         | links, parameter blocks, file inputs and outputs (their | blocks                                               |
// |                           | own rows)                                               |                                                      |
// | number type of frames 1,2 | 10.6 Modus 13 (the settings' default), double, float;   | the default and the float types a user picks         |
// |                           | -O2 and none; -O2 under the address and UB sanitizers   |                                                      |
// | passive flag              | every row again with its blocks passive: the default    | the flag every block's record carries; a passive     |
// |                           | and double in the suite, every configuration in the     | block takes no part in the run                       |
// |                           | full sweep                                              |                                                      |
//
// Frames 1 and 2 leave out (counted and printed with the reason) the rows whose own inputs
// change during the run or that need the test driver's hooks, and the intended rows, whose
// checks assert the result on the sweep's changing signals.
#include <gtest/gtest-spi.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "blocks/static_logic/ParameterBlocks.h"
#include "tests/codegen/DisplayKinds.h"
#include "studies/Superblock.h"
#include "tests/codegen/OptionSweep.h"

namespace velix::codegen::test {

long double TOracle::Epsilon() const {
  return FloatType == 0 ? std::numeric_limits<float>::epsilon()
         : FloatType == 1 ? std::numeric_limits<double>::epsilon()
                          : std::numeric_limits<long double>::epsilon();
}

long double TOracle::Bound(const TSweepRow& row, const std::vector<long double>& engine, const std::string& name) const {
  const bool exact = !row.ExactOutputs.empty() && name.rfind(row.ExactOutputs + " ", 0) == 0;
  long double peak = 0;
  for (long double v : engine) peak = std::max(peak, std::fabs(v));
  if (Fixed && exact) return Quantum();
  if (Fixed)
    return (row.Quanta + std::ldexp(row.GuardRoundings, -GuardBits())) * Quantum() +
           std::ldexp(row.GuardRelative, -GuardBits() - FracPart) * peak;
  return (exact ? 1 : row.Ulps < 0 ? row.Quanta : row.Ulps) * Epsilon() * peak;
}

void TOracle::ExpectNear(const std::vector<long double>& compiled, const std::vector<long double>& expected,
                         long double bound, const std::string& what) const {
  ASSERT_EQ(compiled.size(), expected.size()) << what;
  int misses = 0;
  for (size_t k = 0; k < expected.size(); ++k)
    if (!(std::fabs(compiled[k] - expected[k]) <= Allowed(expected[k], bound)) && ++misses <= 3)  // NaN misses too
      ADD_FAILURE() << what << " sample " << k << ": compiled " << static_cast<double>(compiled[k]) << ", expected "
                    << static_cast<double>(expected[k]) << ", bound " << static_cast<double>(Allowed(expected[k], bound))
                    << (Fixed ? " (" + std::to_string(static_cast<double>((compiled[k] - expected[k]) / Quantum())) +
                                    " quanta)"
                              : "");
}

namespace {

constexpr long double kStep = 0.125L;
constexpr int kSteps = 24;

bool FullSweep() { return std::getenv("VELIX_SWEEP_FULL") != nullptr; }

struct TConfig {
  std::string Name;
  int Method = 0, FloatType = 2, IntPart = 0, FracPart = 0, Modus = 0;
  std::string Optimisation = "-O2";
  bool Fixed() const { return IntPart > 0; }
  long double SignalMax() const { return std::ldexp(1.0L, IntPart - 1) - std::ldexp(1.0L, -FracPart); }
  TOracle Oracle() const {
    TOracle o;
    o.Config = Name, o.Fixed = Fixed(), o.IntPart = IntPart, o.FracPart = FracPart, o.FloatType = FloatType;
    if (Fixed()) o.SignalMax = SignalMax();
    return o;
  }
};

TConfig FloatConfig(int method, int type, const std::string& opt = "-O2") {
  return {"m" + std::to_string(method) + "f" + std::to_string(type) + (opt.empty() ? "_O0" : ""), method, type, 0, 0, 0, opt};
}
TConfig FixedConfig(int method, int i, int f, int modus, const std::string& opt = "-O2") {
  return {"m" + std::to_string(method) + "x" + std::to_string(i) + "_" + std::to_string(f) + "md" + std::to_string(modus) +
              (opt.empty() ? "_O0" : ""),
          method, 2, i, f, modus, opt};
}
// What a user gets without touching the settings: 10.6, Modus 13, Euler.
TConfig DefaultConfig(const std::string& opt = "-O2") { return FixedConfig(0, 10, 6, 13, opt); }

// The whole class.
std::vector<TConfig> AllConfigs() {
  std::vector<TConfig> l;
  for (const std::string opt : {"-O2", ""})
    for (int method : {0, 1, 2}) {
      for (int type : {2, 1, 0}) l.push_back(FloatConfig(method, type, opt));
      for (const auto& [i, f] : {std::pair{4, 12}, std::pair{8, 8}, std::pair{10, 6}, std::pair{16, 16}, std::pair{24, 8}})
        for (int modus : {1, 9}) l.push_back(FixedConfig(method, i, f, modus, opt));
      l.push_back(FixedConfig(method, 10, 6, 13, opt));
    }
  return l;
}

// The suite's subset: the default in every method and at both optimisation levels, each
// floating-point type once, the narrowest format with the range check (the other formats, with
// and without it, run in the full sweep).
std::vector<TConfig> CoreConfigs() {
  return {DefaultConfig(),   DefaultConfig(""),     FixedConfig(1, 10, 6, 13), FixedConfig(2, 10, 6, 13),
          FloatConfig(0, 2), FloatConfig(1, 1, ""), FloatConfig(2, 0),         FixedConfig(1, 4, 12, 9)};
}

// The signals' values at sample k, in the order of TSweepSignals' fields.
using TShape = long double (*)(int);
const std::vector<TShape>& SignalShapes() {
  static const std::vector<TShape> shapes = {
      SweepWave,
      SweepSteps,
      SweepSlow,
      SweepZeros,
      [](int k) { return k % 2 == 0 ? 5.0L : 0.0L; },
      [](int k) { return (k / 2) % 2 == 0 ? 5.0L : 0.0L; },
      [](int k) { return ((k + 1) / 3) % 2 == 0 ? 0.0L : 5.0L; },
      [](int k) { return k % 7 == 4 ? 5.0L : 0.0L; },
  };
  return shapes;
}

TSweepSignals MakeSignals(TEngineCompare& c, const std::function<std::function<long double(int)>(TShape)>& source) {
  TSweepSignals s;
  model::TBlock** fields[] = {&s.Wave, &s.Steps, &s.Slow, &s.Zeros, &s.A, &s.B, &s.C, &s.Pulse};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = c.Source(source(SignalShapes()[i]));
  return s;
}

TSweepSignals AddSignals(TEngineCompare& c) {
  return MakeSignals(c, [](TShape shape) { return std::function<long double(int)>(shape); });
}

std::string Tag(size_t row) { return "R" + std::to_string(row); }

// The block name of an output's name "<type> <block>:<port>".
std::string BlockOf(const std::string& name) {
  const size_t space = name.find(' '), colon = name.rfind(':');
  return name.substr(space + 1, colon - space - 1);
}

// VELIX_SWEEP_ROWS=<regular expression> keeps only the rows whose "family | options" it finds,
// to repeat a finding alone.
bool Chosen(const TSweepRow& r) {
  static const char* pattern = std::getenv("VELIX_SWEEP_ROWS");
  if (pattern == nullptr) return true;
  static const std::regex chosen(pattern);
  return std::regex_search(r.Family + " | " + r.Options, chosen);
}

// Whether the format holds every value the row's blocks write (a time constant's inverse, a
// limit): the generator refuses one it cannot hold with error 3 naming the line, and the row is
// asserted so (a refusal with its error, not a drop). Generated alone, once per row and format.
bool FormatHolds(const TSweepRow& r, const TConfig& cfg) {
  static std::map<std::pair<const TSweepRow*, std::string>, bool> known;
  const auto key = std::make_pair(&r, std::to_string(cfg.IntPart) + "." + std::to_string(cfg.FracPart) + "/" +
                                          std::to_string(cfg.Modus) + "/" + std::to_string(cfg.Method));
  if (const auto it = known.find(key); it != known.end()) return it->second;
  TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
  c.SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
  r.Build(c, AddSignals(c), "R");
  std::string text;
  const int error = c.Generate(text);
  EXPECT_TRUE(error == 0 || error == 3) << r.Family << " | " << r.Options << " in " << cfg.Name << ": error " << error << ": "
                                        << text;
  // Error 3 names the line whose value the format cannot hold ("1/Tvz=16").
  if (error == 3) {
    EXPECT_NE(text.find('='), std::string::npos) << r.Family << " | " << r.Options << ": " << text;
  }
  return known[key] = error != 3;
}

// Why a configuration does not run a row ("" when it does): the rows a user can give only in
// floating point (their fixed-point refusal, error 13, is asserted by each family alone), a
// signal beyond the format's range, and a value the format cannot hold (error 3, asserted).
std::string Leaves(const TSweepRow& r, const TConfig& cfg) {
  if (!Chosen(r)) return "not chosen by VELIX_SWEEP_ROWS";
  if (!cfg.Fixed()) return "";
  if (!r.Fixed) return "computes in floating point only (refused with error 13)";
  if (r.Range > cfg.SignalMax()) return "its signal reaches beyond the format's range";
  if (!FormatHolds(r, cfg)) return "refused with error 3: a value the format cannot hold";
  return "";
}

bool Takes(const TSweepRow& r, const TConfig& cfg) { return Leaves(r, cfg).empty(); }

// Rows a configuration left out, by reason, printed after its run (a row is never dropped
// without a line).
void PrintLeft(const std::string& config, size_t ran, const std::map<std::string, int>& left) {
  int n = 0;
  for (const auto& [why, count] : left) n += count;
  std::cout << "[ rows     ] " << config << ": " << ran << " ran, " << n << " left out\n";
  for (const auto& [why, count] : left) std::cout << "[ left out ]   " << count << " x " << why << "\n";
}

// The oracle of a row: the same as the engine within the row's bound, or its intended result.
void Judge(const TRowResult& x, const TOracle& oracle) {
  const TSweepRow& r = *x.Row;
  if (r.Kind == TRowKind::Intended) {
    ASSERT_TRUE(r.Check) << "an intended row asserts its result";
    r.Check(x, oracle);
    return;
  }
  for (size_t o = 0; o < x.Engine.size(); ++o)
    oracle.ExpectNear(x.Compiled[o], x.Engine[o], oracle.Bound(r, x.Engine[o], x.Names[o]), x.Names[o]);
}

// Mutants shown to the oracles in this process, by kind.
std::map<unsigned, int> MutantsRejected;

// Whether the oracle fails on `x` (its failures caught, not reported).
bool Rejects(const TRowResult& x, const TOracle& oracle) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter catcher(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                        &failures);
    Judge(x, oracle);
  }
  return failures.size() > 0;
}

// The mutants of a row that held: each output in turn forced to 0, one step late, or replaced
// by the neighbouring output of the diagram. The same change made to the engine's series says
// whether the mutant is a wrong result at the row's resolution: where it moves the engine's
// series by more than twice the row's bound somewhere, the row's oracle must reject it (a
// signal that changes by less than its bound in a step cannot tell one step late; two rows
// whose signals are the same cannot tell each other's).
void ExpectMutantsRejected(const TRowResult& x, const TOracle& oracle, const std::vector<long double>* neighbour,
                           const std::vector<long double>* neighbourEngine) {
  const TSweepRow& r = *x.Row;
  for (const TMutant kind : {kMutantZero, kMutantLate, kMutantNeighbour}) {
    if (r.Blind & kind) continue;
    const char* name = kind == kMutantZero ? "forced to 0" : kind == kMutantLate ? "one step late" : "the neighbour's signal";
    for (size_t o = 0; o < x.Compiled.size(); ++o) {
      auto mutate = [&](std::vector<long double> series, bool engine) {
        if (kind == kMutantZero) {
          std::fill(series.begin(), series.end(), 0.0L);
        } else if (kind == kMutantLate) {
          for (size_t k = series.size(); k-- > 1;) series[k] = series[k - 1];
        } else {
          const size_t next = (o + 1) % x.Compiled.size();
          const std::vector<long double>* other =
              x.Compiled.size() > 1 ? (engine ? &x.Engine[next] : &x.Compiled[next]) : engine ? neighbourEngine : neighbour;
          if (other == nullptr || other->size() != series.size()) return series;
          series = *other;
        }
        return series;
      };
      const std::vector<long double> moved = mutate(x.Engine[o], true);
      long double apart = 0;
      for (size_t k = 0; k < moved.size(); ++k) apart = std::max(apart, std::fabs(moved[k] - x.Engine[o][k]));
      if (!(apart > 2 * oracle.Bound(r, x.Engine[o], x.Names[o]))) continue;
      TRowResult m = x;
      m.Compiled[o] = mutate(x.Compiled[o], false);
      if (m.Compiled[o] == x.Compiled[o]) continue;  // no change: no mutant
      EXPECT_TRUE(Rejects(m, oracle)) << "the oracle takes " << x.Names[o] << " " << name;
      MutantsRejected[kind] += 1;
    }
  }
}

// Measured errors, for setting and reviewing the rows' bounds (VELIX_SWEEP_ERRORS=file): per row
// and output the largest difference in the oracle's unit and the row's bound in it.
void NoteErrors(const TRowResult& x, const TOracle& oracle) {
  const char* file = std::getenv("VELIX_SWEEP_ERRORS");
  if (file == nullptr) return;
  std::ofstream out(file, std::ios::app);
  for (size_t o = 0; o < x.Engine.size(); ++o) {
    const long double bound = oracle.Bound(*x.Row, x.Engine[o], x.Names[o]);
    const long double unit = oracle.Fixed ? oracle.Quantum() : bound / (x.Row->Ulps < 0 ? x.Row->Quanta : x.Row->Ulps);
    long double worst = 0, peak = 0;
    for (size_t k = 0; k < x.Engine[o].size() && k < x.Compiled[o].size(); ++k)
      worst = std::max(worst, std::fabs(x.Compiled[o][k] - x.Engine[o][k])), peak = std::max(peak, std::fabs(x.Engine[o][k]));
    out << oracle.Config << '\t' << x.Row->Family << '\t' << x.Row->Options << '\t' << x.Names[o] << '\t'
        << static_cast<double>(unit > 0 ? worst / unit : worst) << '\t' << static_cast<double>(unit > 0 ? bound / unit : 0)
        << '\t' << static_cast<double>(oracle.Fixed ? peak / oracle.Quantum() : peak) << '\n';
  }
}

// A file's numbers line by line (comma decimals too), and its other text.
struct TFileNumbers {
  std::vector<std::vector<long double>> Lines;
  std::string Text;
};

TFileNumbers ReadNumbers(const std::string& path) {
  TFileNumbers f;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) {
    std::vector<long double> numbers;
    std::string token;
    std::istringstream words(line);
    while (std::getline(words, token, ';')) {
      std::istringstream parts(token);
      for (std::string w; parts >> w;) {
        std::string dotted = w;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        char* end = nullptr;
        const long double v = std::strtold(dotted.c_str(), &end);
        if (end != dotted.c_str() && *end == '\0')
          numbers.push_back(v), f.Text += "# ";
        else
          f.Text += w + ' ';
      }
    }
    f.Text += '\n';
    if (!numbers.empty()) f.Lines.push_back(numbers);
  }
  return f;
}

// A row's files as outputs: column j of the numeric lines is a series.
// With inputs held (`held`), a file of samples taken at an input's edges holds none.
void AddFileSeries(TRowResult& x, const TEngineCompare& c, bool held = false) {
  for (const std::string& name : x.Row->Files) {
    const TFileNumbers engine = ReadNumbers(c.Dir / ("engine_" + name)), compiled = ReadNumbers(c.Dir / name);
    EXPECT_EQ(compiled.Text, engine.Text) << name << ": the text around the numbers";
    ASSERT_EQ(compiled.Lines.size(), engine.Lines.size()) << name;
    if (held && engine.Lines.empty()) continue;
    ASSERT_FALSE(engine.Lines.empty()) << name;
    for (size_t j = 0; j < engine.Lines[0].size(); ++j) {
      x.Engine.emplace_back(), x.Compiled.emplace_back(), x.Names.push_back(name + " column " + std::to_string(j + 1));
      for (size_t l = 0; l < engine.Lines.size(); ++l) {
        x.Engine.back().push_back(j < engine.Lines[l].size() ? engine.Lines[l][j] : 0);
        x.Compiled.back().push_back(j < compiled.Lines[l].size() ? compiled.Lines[l][j] : 0);
      }
    }
  }
}

struct TRunOptions {
  bool Sanitize = false;
  bool Mutants = true;
  // The inputs held at one value through the run (a frame program's): the rows' bounds are
  // measured against the sweep's signals, not against what a held input gives.
  bool Held = false;
};

// A diagram of the sweep in one configuration, its signals added.
void SetUp(TEngineCompare& c, const TConfig& cfg) {
  c.Steps = kSteps;
  c.Optimisation = cfg.Optimisation;
  blocks::test::SetRun(c.Form, kStep, kSteps, cfg.Method);
  if (cfg.Fixed()) c.SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
  // A quotient by 0 reaches 1e20 in the block, which would end the engine's run.
  c.Form.RangeCheck = false;
}

// The rows of `which` the configuration takes, built into `c`; the others counted in `left`.
// `built` (when given) is told each row's first block.
std::vector<size_t> BuildRows(TEngineCompare& c, const TSweepSignals& s, const TConfig& cfg, const std::vector<size_t>& which,
                              std::map<std::string, int>& left,
                              const std::function<void(size_t n, int firstBlock)>& built = nullptr) {
  const auto& rows = SweepRows();
  std::vector<size_t> taken;
  for (size_t i : which) {
    const std::string why = Leaves(rows[i], cfg);
    if (why.empty()) {
      const int first = c.Form.BlockList.Count();
      rows[i].Build(c, s, Tag(i));
      if (built) built(taken.size(), first);
      taken.push_back(i);
    } else if (why.rfind("not chosen", 0) != 0) {
      ++left[rows[i].Family + ": " + why];
    }
  }
  return taken;
}

// The rows' outputs of a run (`c` holds the engine's and the compiled series) judged by their
// oracles, the mutants shown to them when `options` asks, and the rows printed with those left
// out.
void JudgeRows(const TConfig& cfg, const TOracle& oracle, const TEngineCompare& c, const std::vector<size_t>& taken,
               std::map<std::string, int> left, const TRunOptions& options, const std::string& label) {
  const auto& rows = SweepRows();
  std::vector<TRowResult> results;
  size_t ran = 0;
  for (size_t i : taken) {
    TRowResult x;
    x.Row = &rows[i];
    for (size_t o = 0; o < c.Names.size(); ++o)
      if (BlockOf(c.Names[o]) == Tag(i))
        x.Engine.push_back(c.Engine[o]), x.Compiled.push_back(c.Compiled[o]), x.Names.push_back(c.Names[o]);
    AddFileSeries(x, c, options.Held);
    results.push_back(std::move(x));
  }
  for (size_t n = 0; n < results.size(); ++n) {
    const TRowResult& x = results[n];
    const TSweepRow& r = *x.Row;
    SCOPED_TRACE(label + ": " + r.Family + " | " + r.Options + " (" + Tag(taken[n]) + ")" +
                 (r.Kind == TRowKind::Intended ? " intended: " + r.Why : ""));
    if (options.Held && x.Engine.empty()) {
      ++left[r.Family + ": writes no sample while its inputs are held (its file's other text compared)"];
      continue;
    }
    ASSERT_FALSE(x.Engine.empty());
    if (cfg.Fixed() && r.Kind == TRowKind::Same) {
      long double top = 0;
      for (const auto& series : x.Engine)
        for (long double v : series) top = std::max(top, std::fabs(v));
      // A format that cannot hold the row's signal (4.12 holds +-8) is outside its class.
      if (top > cfg.SignalMax()) {
        ++left[r.Family + ": the engine's output reaches beyond the format's range"];
        continue;
      }
    }
    ++ran;
    NoteErrors(x, oracle);
    // A bound far below the signal's own size: a quarter of the output's peak at most.
    if (r.Kind == TRowKind::Same && !options.Held)
      for (size_t o = 0; o < x.Engine.size(); ++o) {
        long double peak = 0;
        for (long double v : x.Engine[o]) peak = std::max(peak, std::fabs(v));
        if (peak > 0) {
          EXPECT_LE(oracle.Bound(r, x.Engine[o], x.Names[o]), peak / 4) << x.Names[o] << ": the bound is not far below the signal";
        }
      }
    const bool held = !Rejects(x, oracle);
    Judge(x, oracle);
    if (held && options.Mutants) {
      const TRowResult& next = results[(n + 1) % results.size()];
      const bool other = results.size() > 1 && !next.Compiled.empty();
      ExpectMutantsRejected(x, oracle, other ? &next.Compiled[0] : nullptr, other ? &next.Engine[0] : nullptr);
    }
  }
  PrintLeft(label, ran, left);
  if (const char* file = std::getenv("VELIX_SWEEP_ERRORS"); file != nullptr && options.Mutants) {
    std::ofstream(file, std::ios::app) << "mutants rejected\t" << cfg.Name << "\t" << MutantsRejected[kMutantZero] << '\t'
                                       << MutantsRejected[kMutantLate] << '\t' << MutantsRejected[kMutantNeighbour] << '\n';
    MutantsRejected.clear();
  }
}

// The rows' diagram in one configuration: generated, run by the engine and compiled.
void RunRows(const TConfig& cfg, const std::vector<size_t>& which, TRunOptions options = {}) {
  TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
  SetUp(c, cfg);
  std::map<std::string, int> left;
  const std::vector<size_t> taken = BuildRows(c, AddSignals(c), cfg, which, left);
  if (taken.empty()) return PrintLeft(cfg.Name, 0, left);
  // The engine writes the rows' files first: the controller's run sets them aside before it
  // writes its own.
  TInFolder here(c.Dir.Path);
  for (size_t i : taken)
    for (const std::string& name : SweepRows()[i].Files)
      c.DriverHooks[0] += "rename(\"" + name + "\",\"engine_" + name + "\");";
  const std::string error = options.Sanitize ? c.RunSanitized() : c.Run();
  ASSERT_EQ(error, "") << cfg.Name;
  JudgeRows(cfg, cfg.Oracle(), c, taken, left, options, cfg.Name + (options.Sanitize ? " sanitized" : ""));
}

std::vector<size_t> AllRows() {
  std::vector<size_t> all(SweepRows().size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

std::vector<std::string> Families() {
  std::vector<std::string> f;
  for (const TSweepRow& r : SweepRows())
    if (std::find(f.begin(), f.end(), r.Family) == f.end()) f.push_back(r.Family);
  return f;
}

std::vector<size_t> RowsOf(const std::string& family) {
  std::vector<size_t> l;
  for (size_t i = 0; i < SweepRows().size(); ++i)
    if (SweepRows()[i].Family == family) l.push_back(i);
  return l;
}

// ---- all rows together, per configuration -------------------------------------------------------

class OptionSweep : public ::testing::TestWithParam<TConfig> {};

TEST_P(OptionSweep, EveryRowAsItsKindSays) { RunRows(GetParam(), AllRows()); }

INSTANTIATE_TEST_SUITE_P(Core, OptionSweep, ::testing::ValuesIn(CoreConfigs()),
                         [](const auto& info) { return info.param.Name; });

class OptionSweepFull : public ::testing::TestWithParam<TConfig> {};

TEST_P(OptionSweepFull, EveryRowAsItsKindSays) {
  if (!FullSweep()) GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  RunRows(GetParam(), AllRows());
}

// Every row under the address and undefined-behaviour sanitizers, in every number type and
// format (at -O2: the sanitizers' checks do not depend on it).
TEST_P(OptionSweepFull, EveryRowSanitized) {
  if (!FullSweep()) GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  if (GetParam().Optimisation.empty()) GTEST_SKIP() << "the -O2 configuration runs it";
  RunRows(GetParam(), AllRows(), {.Sanitize = true, .Mutants = false});
}

INSTANTIATE_TEST_SUITE_P(Class, OptionSweepFull, ::testing::ValuesIn(AllConfigs()),
                         [](const auto& info) { return info.param.Name; });

// ---- the passive flag -----------------------------------------------------------------------------

// Every row again with its blocks passive (the flag every block has). A passive block takes no
// part in the run: it computes nothing, writes nothing, and a block it feeds reads 0 there. The
// controller must do the same: no structure of a passive block, none of its inputs or outputs
// among the controller's arguments, none of its files; a generated gain reads each output of
// every passive block, and gets 0 as the engine's gain does (its input is the controller's own,
// the caller gives 0). One more generated gain of the wave keeps a controller where every row's
// blocks are sinks. Passive blocks are taken in every configuration, the families that compute
// in floating point only among them: no code of theirs is generated.
void RunPassive(const TConfig& cfg) {
  const auto& rows = SweepRows();
  TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
  c.Steps = kSteps;
  c.Optimisation = cfg.Optimisation;
  blocks::test::SetRun(c.Form, kStep, kSteps, cfg.Method);
  if (cfg.Fixed()) c.SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
  c.Form.RangeCheck = false;
  const TSweepSignals s = AddSignals(c);
  std::vector<model::TBlock*> passive;
  std::vector<std::string> files;
  std::set<std::string> families;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!Chosen(rows[i])) continue;
    const int before = c.Form.BlockList.Count();
    rows[i].Build(c, s, Tag(i));
    families.insert(rows[i].Family);
    files.insert(files.end(), rows[i].Files.begin(), rows[i].Files.end());
    for (int b = before; b < c.Form.BlockList.Count(); ++b)
      if (model::TBlock* m = c.Form.BlockList.Get(b); m->GenerateCode() != 0) m->Passive = true, passive.push_back(m);
  }
  if (passive.empty()) return;
  // What the rows give the driver reaches into their own library blocks, which no passive row has.
  c.DriverHooks.clear(), c.DriverPrelude.clear();
  std::set<std::string> readers;
  for (model::TBlock* m : passive)
    for (int o = 1; o <= m->NumOutputs; ++o) {
      auto* r = c.Marked(new blocks::TP(&c.Form), {});
      blocks::test::Wire(c.Form, m, o, r, 1);
      r->KR = 1.5L, r->BlockName = "read" + std::to_string(readers.size());
      readers.insert(r->BlockName);
      c.OpenInput(r, 1, [](int) { return 0.0L; });
    }
  auto* own = c.Marked(new blocks::TP(&c.Form), {s.Wave});
  own->KR = 0.5L, own->BlockName = "own";
  TInFolder here(c.Dir.Path);

  std::string text;
  std::unique_ptr<TCodeGenerator> g;
  ASSERT_EQ(c.Generate(text, &g), 0) << cfg.Name << ": " << text;
  std::set<const model::TBlock*> off(passive.begin(), passive.end());
  for (const auto* table : {&g->ExternalInputs, &g->ExternalOutputs})
    for (const TNumIO& e : *table) {
      const model::TBlock* b = c.Form.BlockList.Get(e.BlockIndex);
      EXPECT_EQ(off.count(b), 0u) << cfg.Name << ": the controller takes " << b->TypeName << " " << b->BlockName << ":"
                                  << e.Port << " of a passive block";
    }
  for (const model::TBlock* m : passive) {
    const std::regex structure("\\b" + c.StructOf(const_cast<model::TBlock*>(m)) + "\\b");
    EXPECT_FALSE(std::regex_search(text, structure)) << cfg.Name << ": code of the passive " << m->TypeName << " " << m->BlockName;
  }
  g.reset();

  ASSERT_EQ(c.Run(), "") << cfg.Name;
  const TOracle oracle = cfg.Oracle();
  size_t read = 0;
  for (size_t o = 0; o < c.Names.size(); ++o) {
    const std::string block = BlockOf(c.Names[o]);
    ASSERT_TRUE(readers.count(block) != 0 || block == "own") << c.Names[o] << ": an output of a passive block";
    if (block == "own") {
      TSweepRow gain;
      gain.Quanta = 2;
      oracle.ExpectNear(c.Compiled[o], c.Engine[o], oracle.Bound(gain, c.Engine[o]), c.Names[o]);
      continue;
    }
    ++read;
    // The engine's gain reads 0 from a passive source; so must the controller's, exactly.
    EXPECT_EQ(c.Compiled[o], c.Engine[o]) << c.Names[o];
  }
  EXPECT_EQ(read, readers.size()) << "every reader of a passive block is the controller's";
  for (const std::string& name : files)
    EXPECT_FALSE(std::filesystem::exists(c.Dir / name)) << name << ": written for a passive block";
  std::cout << "[ passive  ] " << cfg.Name << ": " << passive.size() << " passive blocks of " << families.size()
            << " families, " << readers.size() << " outputs read\n"
            << std::flush;
}

// A parameter modifier of the controller aimed at a passive block: the block has no code, so the
// modifier goes without target (as when none is found) and the controller compiles; the block's
// reader gets 0 as in the run.
TEST(OptionSweepPassiveTarget, ModifierAimedAtAPassiveBlockGoesWithoutTarget) {
  for (const TConfig& cfg : {DefaultConfig(), FloatConfig(0, 1)}) {
    SCOPED_TRACE(cfg.Name);
    TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
    c.Steps = kSteps;
    blocks::test::SetRun(c.Form, kStep, kSteps, cfg.Method);
    if (cfg.Fixed()) c.SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
    const TSweepSignals s = AddSignals(c);
    auto* target = Row(c, "Ziel", New<blocks::TP>(c), {s.Wave});
    target->KR = 2, target->Exported = true, target->Passive = true;
    auto* mod = Row(c, "Mod", New<blocks::TParMod>(c), {c.Source([](int) { return 0.5L; }), s.Pulse});
    mod->TargetName = "Ziel", mod->TargetTypeId = target->TypeId, mod->TargetParName = "K", mod->RunWithInvalid = false;
    auto* reader = c.Marked(new blocks::TP(&c.Form), {});
    blocks::test::Wire(c.Form, target, 1, reader, 1);
    reader->KR = 1.5L, reader->BlockName = "Leser";
    c.OpenInput(reader, 1, [](int) { return 0.0L; });
    ASSERT_EQ(c.Run(), "");
    ASSERT_EQ(c.Names.size(), 1u);
    EXPECT_EQ(c.Compiled[0], c.Engine[0]) << c.Names[0];
  }
}

class OptionSweepPassive : public ::testing::TestWithParam<TConfig> {};

TEST_P(OptionSweepPassive, NoBlockTakesPartAndItsReadersGetZero) { RunPassive(GetParam()); }

// The settings' default and double in the suite; every configuration of the class in the full
// sweep.
std::vector<TConfig> PassiveConfigs() {
  if (FullSweep()) return AllConfigs();
  return {DefaultConfig(), FloatConfig(0, 1)};
}

INSTANTIATE_TEST_SUITE_P(Configs, OptionSweepPassive, ::testing::ValuesIn(PassiveConfigs()),
                         [](const auto& info) { return info.param.Name; });

// ---- every family alone: its own includes and declarations, its own I_VEC ------------------------

// A family alone in a file: its rows are the controller's only blocks. The default configuration (floating point for the families that
// compute only there) in the suite; every configuration, and each under the sanitizers, in full.
void RunAlone(const std::string& family, const TConfig& cfg, TRunOptions options = {}) {
  SCOPED_TRACE(family + " alone, " + cfg.Name);
  const std::vector<size_t> rows = RowsOf(family);
  bool fixedRows = false;
  int refused = 0;
  for (size_t i : rows) fixedRows |= SweepRows()[i].Fixed, refused = std::max(refused, SweepRows()[i].FixedError);
  if (cfg.Fixed() && !fixedRows && refused != 0) {
    // The family computes only in floating point: its generation is refused.
    TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
    c.SetFixedPoint(cfg.IntPart, cfg.FracPart, cfg.Modus);
    const TSweepSignals s = AddSignals(c);
    for (size_t i : rows) SweepRows()[i].Build(c, s, Tag(i));
    std::string text;
    EXPECT_EQ(c.Generate(text), refused) << "refused in fixed point";
    return;
  }
  // In the listed order and, in the full sweep, reversed: the first and the last row each hold
  // I_VEC[0] once (a row reading before its own input then leaves the array, under the
  // sanitizers, or reads its neighbour's signal).
  RunRows(cfg, rows, options);
  if (rows.size() > 1 && FullSweep()) RunRows(cfg, std::vector<size_t>(rows.rbegin(), rows.rend()), options);
}

// A family's name as a test name: letters and digits only.
std::string TestName(const std::string& family) {
  std::string name;
  for (char ch : family) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The families the suite runs alone: those whose generated code reads its input's neighbour
// (the state-space blocks choose the present or the previous value by the block's delay) and
// those that read or write files; the full sweep runs every family alone.
bool AloneInTheSuite(const std::string& family) {
  for (const char* f : {"TransFct", "ZTransFct", "DT1", "LeadLag", "Allpass1", "Allpass2", "UnitDelay", "DeadTime",
                        "FileInput", "TabFileInput", "FileOutput", "TabFileOutput"})
    if (family == f) return true;
  return false;
}

// One test per family, so that the suite's shards share them out: the default configuration,
// and floating point (double) for a family that computes only there.
class OptionSweepAlone : public ::testing::TestWithParam<std::string> {};

TEST_P(OptionSweepAlone, InTheDefaultConfiguration) {
  if (!FullSweep() && !AloneInTheSuite(GetParam()))
    GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  bool fixed = false;
  for (size_t i : RowsOf(GetParam())) fixed |= SweepRows()[i].Fixed;
  RunAlone(GetParam(), DefaultConfig());
  if (!fixed) RunAlone(GetParam(), FloatConfig(0, 1));
}

INSTANTIATE_TEST_SUITE_P(Families, OptionSweepAlone, ::testing::ValuesIn(Families()),
                         [](const auto& info) { return TestName(info.param); });

// Each family alone in every configuration of the class, each under the sanitizers too.
struct TAlone {
  std::string Family;
  TConfig Config;
};

class OptionSweepAloneFull : public ::testing::TestWithParam<TAlone> {};

TEST_P(OptionSweepAloneFull, EveryConfiguration) {
  RunAlone(GetParam().Family, GetParam().Config);
  if (!GetParam().Config.Optimisation.empty())  // the sanitizers' checks do not depend on the level
    RunAlone(GetParam().Family, GetParam().Config, {.Sanitize = true, .Mutants = false});
}

// Instantiated in the full sweep only: some 8,000 entries the suite would list as skipped.
// The configurations a family alone runs in: every method with the default, long double, float,
// the narrowest format with the range check and the widest without it at -O2, and the default
// without optimisation (all rows together run the whole class above).
std::vector<TConfig> AloneConfigs() {
  std::vector<TConfig> l = {DefaultConfig("")};
  for (int method : {0, 1, 2})
    for (const TConfig& cfg : {FixedConfig(method, 10, 6, 13), FloatConfig(method, 2), FloatConfig(method, 0),
                               FixedConfig(method, 4, 12, 9), FixedConfig(method, 24, 8, 1)})
      l.push_back(cfg);
  return l;
}

std::vector<TAlone> AloneTable() {
  std::vector<TAlone> l;
  if (!FullSweep()) return l;
  for (const std::string& family : Families())
    for (const TConfig& cfg : AloneConfigs()) l.push_back({family, cfg});
  return l;
}

INSTANTIATE_TEST_SUITE_P(Class, OptionSweepAloneFull, ::testing::ValuesIn(AloneTable()),
                         [](const auto& info) { return TestName(info.param.Family) + "_" + info.param.Config.Name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(OptionSweepAloneFull);

// ---- frame modes --------------------------------------------------------------------------------

struct TFrame {
  std::string Name;
  int Mode;
  TConfig Config;
};

// Generates `rows` in the frame and compiles it: the standard-input and SIM-file programs linked
// whole, the plug-in frame compiled against the plug-in header, the bare controller as an
// object.
void CompileInFrame(const TFrame& fr, const std::vector<size_t>& rows) {
  const auto& all = SweepRows();
  TEngineCompare c(kStep, fr.Config.Method, fr.Config.FloatType);
  if (fr.Config.Fixed()) c.SetFixedPoint(fr.Config.IntPart, fr.Config.FracPart, fr.Config.Modus);
  c.Config.Params.AsExample = fr.Mode;
  const TSweepSignals s = AddSignals(c);
  bool any = false;
  for (size_t i : rows)
    if (Takes(all[i], fr.Config)) all[i].Build(c, s, Tag(i)), any = true;
  if (!any) return;
  std::string text;
  // The standard-input and SIM-file programs hold the steps per time unit (INVDELTAT) as a
  // signal constant, written with the range check: a format too narrow for 1/h refuses the
  // frame with error 3 naming that line, whatever the rows.
  if ((fr.Mode == 1 || fr.Mode == 2) && fr.Config.Fixed() && 1 / kStep > fr.Config.SignalMax()) {
    EXPECT_EQ(c.Generate(text), 3) << text;
    EXPECT_NE(text.find("1/"), std::string::npos) << text;
    return;
  }
  ASSERT_EQ(c.Generate(text), 0) << text;
  std::string log;
  std::vector<std::string> extra;
  if (!fr.Config.Optimisation.empty()) extra.push_back(fr.Config.Optimisation);
  if (fr.Mode == 3) extra.insert(extra.end(), {"-I", std::string(VELIX_SOURCE_DIR) + "/include"});
  if (fr.Mode == 3 || fr.Mode == 0) extra.push_back("-c");
  const bool object = fr.Mode == 3 || fr.Mode == 0;
  EXPECT_TRUE(Compile(c.Dir / "ctrl.c", c.Dir / (object ? "ctrl.o" : "ctrl"), log, c.Dir.Path.string(), extra)) << log;
}

// The rows in groups a frame takes: the plug-in takes at most 50 external inputs.
std::vector<std::vector<size_t>> FrameGroups(const TFrame& fr, const std::vector<size_t>& rows) {
  const size_t limit = fr.Mode == 3 ? 50 : SIZE_MAX;
  std::vector<std::vector<size_t>> groups(1);
  size_t inputs = 0;
  for (size_t i : rows) {
    if (!Takes(SweepRows()[i], fr.Config)) continue;
    // The row's external inputs and outputs, counted on a diagram of its own.
    TEngineCompare probe(kStep, 0, 2);
    const int before = probe.Form.BlockList.Count();
    SweepRows()[i].Build(probe, AddSignals(probe), Tag(i));
    size_t own = 0;
    for (int b = before; b < probe.Form.BlockList.Count(); ++b)
      if (const model::TBlock* m = probe.Form.BlockList.Get(b); m->GenerateCode() != 0) own += std::max(m->NumInputs, m->NumOutputs);
    if (inputs > 0 && inputs + own > limit) groups.emplace_back(), inputs = 0;
    inputs += own;
    groups.back().push_back(i);
  }
  return groups;
}

std::vector<TFrame> Frames(const std::vector<TConfig>& configs) {
  std::vector<TFrame> l;
  for (const TConfig& cfg : configs)
    for (int mode : {0, 1, 2, 3}) l.push_back({"frame" + std::to_string(mode) + "_" + cfg.Name, mode, cfg});
  return l;
}

class OptionSweepFrames : public ::testing::TestWithParam<TFrame> {};

// All families in one file in each frame mode (the plug-in: in as many files as its input limit
// needs), in the default configuration and in floating point, at both optimisation levels.
TEST_P(OptionSweepFrames, AllFamiliesCompileTogether) {
  for (const auto& group : FrameGroups(GetParam(), AllRows())) CompileInFrame(GetParam(), group);
}

// The suite: the plug-in frame (its input limit splits the families over several files) in the
// default configuration; the full sweep every frame mode in the default configuration and in
// floating point at both optimisation levels.
std::vector<TFrame> SuiteFrames() {
  std::vector<TFrame> l;
  for (const TFrame& fr : Frames({DefaultConfig(), DefaultConfig(""), FloatConfig(0, 1), FloatConfig(0, 2, "")}))
    if (FullSweep() || fr.Name == "frame3_" + DefaultConfig().Name) l.push_back(fr);
  return l;
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionSweepFrames, ::testing::ValuesIn(SuiteFrames()),
                         [](const auto& info) { return info.param.Name; });

class OptionSweepFramesFull : public ::testing::TestWithParam<TFrame> {};

// Every family alone in a file of its own in each frame mode.
TEST_P(OptionSweepFramesFull, EveryFamilyAloneCompiles) {
  if (!FullSweep()) GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  for (const std::string& family : Families()) {
    SCOPED_TRACE(family);
    for (const auto& group : FrameGroups(GetParam(), RowsOf(family))) CompileInFrame(GetParam(), group);
  }
}

// Each family alone in each frame: the default configuration and floating point (double, float)
// at both optimisation levels, and the narrowest format with the range check.
std::vector<TConfig> FrameConfigs() {
  std::vector<TConfig> l;
  for (const std::string opt : {"-O2", ""})
    for (const TConfig& cfg : {DefaultConfig(opt), FloatConfig(0, 1, opt), FloatConfig(0, 0, opt)}) l.push_back(cfg);
  l.push_back(FixedConfig(0, 4, 12, 9));
  return l;
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionSweepFramesFull, ::testing::ValuesIn(Frames(FrameConfigs())),
                         [](const auto& info) { return info.param.Name; });

// ---- frames 1 and 2 built and run as a user builds them ------------------------------------------

// A program of frame 1 (standard input and output) or 2 (SIM files) reads each external input
// once, before its first step: every signal of the sweep is held at its value of one sample, the
// wave on 2^-6 (the coarsest quantum of the class), which every format holds and the frame's
// conversion takes as it is. Two samples, so that each logic signal is seen high (4) and low (7).
constexpr int kHeldSamples[] = {4, 7};

TSweepSignals HeldSignals(TEngineCompare& c, int sample) {
  return MakeSignals(c, [sample](TShape shape) {
    const long double v = std::nearbyint(shape(sample) * 64) / 64;
    return std::function<long double(int)>([v](int) { return v; });
  });
}

// Why a row cannot run in a program that reads its inputs once ("" when it can).
std::string FrameLeaves(const TSweepRow& r) {
  static std::map<const TSweepRow*, std::string> known;
  if (const auto it = known.find(&r); it != known.end()) return it->second;
  std::string why;
  if (r.Kind == TRowKind::Intended) {
    why = "its intended result is asserted on the sweep's changing signals, which a frame reading its inputs once cannot get";
  } else {
    TEngineCompare c(kStep, 0, 2);
    c.Steps = kSteps;
    r.Build(c, HeldSignals(c, kHeldSamples[0]), "R");
    if (!c.DriverHooks.empty() || !c.DriverPrelude.empty())
      why = "the test driver gives the controller a time of day between the steps, which a frame program has no place for";
    else if (!c.InputsConstant())
      why = "an input of its own changes during the run, and the frame reads its inputs once";
  }
  return known[&r] = why;
}

struct TFrameRun {
  std::string Name;
  int Mode = 1;  // 1 standard input and output, 2 SIM files
  TConfig Config;
  bool Sanitize = false;
  bool AllRows = true;  // else the suite's few rows
};

void PrintTo(const TFrameRun& run, std::ostream* os) { *os << run.Name; }

// The printing's rounding of a time written with `digits` significant digits (0: exact).
long double TimeTolerance(long double t, int digits) {
  if (digits == 0 || t == 0) return 1e-12L;
  return 0.5000001L * std::pow(10.0L, std::floor(std::log10(t)) - digits + 1);
}

// What the frame program wrote, one series per external output: frame 1's lines
// "t=<time>  output: <block name> =<value>" on standard output in `out`, frame 2's SIM files
// (named after the C file, one per output, a line "! <block name>" and then "<time>   <value>").
// Every sample's time and block name are checked.
void ReadFrameOutputs(const TFrameRun& fr, const TEngineCompare& compiled, const std::string& out,
                      std::vector<std::vector<long double>>& series) {
  const size_t n = compiled.OutputBlocks.size();
  const bool floating = !fr.Config.Fixed();
  series.assign(n, {});
  if (fr.Mode == 1) {
    std::istringstream in(out);
    size_t line = 0;
    for (std::string text; std::getline(in, text);) {
      const size_t at = text.find("  output: ");
      if (at == std::string::npos) continue;
      const size_t o = line % n, k = line / n;
      ++line;
      const size_t t = text.rfind("t=", at), eq = text.rfind('=');
      ASSERT_NE(t, std::string::npos) << text;
      const long double time = std::strtold(text.c_str() + t + 2, nullptr);
      // Times as "%6.5f" in fixed point, with three significant digits in floating point.
      ASSERT_NEAR(time, k * kStep, TimeTolerance(k * kStep, floating ? 3 : 0)) << text;
      std::string name = text.substr(at + 10, eq - at - 10);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      ASSERT_EQ(name, compiled.OutputBlocks[o]) << text;
      char* end = nullptr;
      const long double v = std::strtold(text.c_str() + eq + 1, &end);
      series[o].push_back(end != text.c_str() + eq + 1 ? v : std::numeric_limits<long double>::quiet_NaN());
    }
    ASSERT_EQ(line, n * (kSteps + 1)) << out.substr(0, 4000);
    return;
  }
  for (size_t o = 0; o < n; ++o) {
    const std::string file = compiled.Dir / ("ctrl" + std::to_string(o) + ".SIM");
    std::istringstream in(ReadAll(file));
    std::string head;
    std::getline(in, head);
    ASSERT_EQ(head, "! " + compiled.OutputBlocks[o]) << file;
    size_t k = 0;
    for (long double t = 0, v = 0; in >> t >> v; ++k) {
      ASSERT_NEAR(t, k * kStep, TimeTolerance(k * kStep, floating ? 6 : 0)) << file << " line " << k + 2;
      series[o].push_back(v);
    }
    ASSERT_TRUE(in.eof()) << file << ": a line that is no time and value after " << k;
    ASSERT_EQ(k, static_cast<size_t>(kSteps + 1)) << file;
  }
}

// The rows of the suite's frame runs: lags and controllers (one of two outputs), logic, a named
// link, parameter blocks written into a lag and read back, a file input and both file outputs.
bool CoreFrameRow(const TSweepRow& r) {
  if (r.Family == "PARMOD/PARVAL") return r.Options.rfind("-> PT1.", 0) == 0;
  for (const char* f : {"PT1", "InduPID", "Logic", "NamedLink", "FileInput", "FileOutput", "TabFileOutput"})
    if (r.Family == f) return true;
  return false;
}

// The rows in a frame program: built into the diagram (every second one inside an expanded
// superblock, as a user's diagram holds parts of its controller), generated in the frame and
// compiled as a user compiles it; the program is run once per held sample with those inputs on
// standard input, and its outputs (printed or SIM files, and the files its file outputs write)
// are judged by the rows' oracles against the engine's run of the same diagram with the same
// inputs.
void RunInFrame(const TFrameRun& fr, const std::vector<size_t>& which) {
  const TConfig& cfg = fr.Config;
  const auto& rows = SweepRows();
  std::vector<size_t> framed;
  std::map<std::string, int> skipped;
  for (size_t i : which) {
    if (!Chosen(rows[i])) continue;
    if (const std::string why = FrameLeaves(rows[i]); why.empty())
      framed.push_back(i);
    else
      ++skipped[rows[i].Family + ": " + why];
  }
  for (const auto& [why, count] : skipped) std::cout << "[ skipped  ]   " << count << " x " << why << "\n";
  // One diagram per held sample; the first one's generated program runs for all.
  std::vector<std::unique_ptr<TEngineCompare>> diagrams;
  std::string exe;
  for (int sample : kHeldSamples) {
    diagrams.push_back(std::make_unique<TEngineCompare>(kStep, cfg.Method, cfg.FloatType));
    TEngineCompare& c = *diagrams.back();
    SetUp(c, cfg);
    c.Config.Params.AsExample = fr.Mode;
    const TSweepSignals s = HeldSignals(c, sample);
    auto* superblock = blocks::test::Add(c.Form, new studies::TSuperblock(&c.Form, -1, true));
    const int32_t level = c.Form.BlockList.IndexOf(superblock);
    std::map<std::string, int> left;
    const std::vector<size_t> taken = BuildRows(c, s, cfg, framed, left, [&c, level](size_t n, int first) {
      if (n % 2 == 0) return;
      for (int b = first; b < c.Form.BlockList.Count(); ++b)
        if (model::TBlock* m = c.Form.BlockList.Get(b);
            dynamic_cast<blocks::test::TSignal*>(m) == nullptr && dynamic_cast<blocks::test::TProbe*>(m) == nullptr)
          m->ParentIndex = level;
    });
    const std::string label = fr.Name + (fr.Sanitize ? " sanitized" : "") + ", inputs held at sample " + std::to_string(sample);
    if (taken.empty()) return PrintLeft(label, 0, left);
    {
      TInFolder here(c.Dir.Path);
      const std::string error = c.RunEngine();
      ASSERT_EQ(error, "") << label;
    }
    ASSERT_TRUE(c.InputsConstant());
    if (exe.empty()) {
      exe = c.Dir / "ctrl";
      std::string log;
      std::vector<std::string> extra;
      if (!cfg.Optimisation.empty()) extra.push_back(cfg.Optimisation);
      if (fr.Sanitize) extra.insert(extra.end(), {"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
      ASSERT_TRUE(Compile(c.Dir / "ctrl.c", exe, log, c.Dir.Path.string(), extra)) << log;
    } else {
      ASSERT_EQ(c.Names, diagrams.front()->Names) << "the same diagram, the same outputs";
    }
    // The engine's files set aside; the program writes its own into its working folder.
    for (size_t i : taken)
      for (const std::string& name : rows[i].Files)
        std::filesystem::rename(c.Dir / name, c.Dir / ("engine_" + name));
    // As a user answers the frame's prompts: every external input, then the last step.
    std::string input;
    char value[64];
    for (const auto& values : c.InputValues) std::snprintf(value, sizeof value, "%.21Lg\n", values(0)), input += value;
    input += std::to_string(kSteps) + "\n";
    std::string out;
    {
      TInFolder here(c.Dir.Path);  // the program's working folder, where its files go
      ASSERT_EQ(RunProgram({exe}, input, out, c.Dir.Path.string()), 0) << out.substr(0, 4000);
    }
    ReadFrameOutputs(fr, *diagrams.front(), out, c.Compiled);
    if (::testing::Test::HasFatalFailure()) return;
    TOracle oracle = cfg.Oracle();
    // Fixed point prints the value as a float with six decimals (exact down to 2^-6), floating
    // point with six significant digits.
    if (cfg.Fixed())
      oracle.Printed = cfg.FracPart <= 6 ? 0 : 5.0000001e-7L;
    else
      oracle.PrintedRelative = 5.000001e-6L;
    JudgeRows(cfg, oracle, c, taken, left, {.Sanitize = fr.Sanitize, .Mutants = false, .Held = true}, label);
  }
}

class OptionSweepFramesRun : public ::testing::TestWithParam<TFrameRun> {};

TEST_P(OptionSweepFramesRun, EveryRowAsTheEngine) {
  std::vector<size_t> rows;
  for (size_t i = 0; i < SweepRows().size(); ++i)
    if (GetParam().AllRows || CoreFrameRow(SweepRows()[i])) rows.push_back(i);
  RunInFrame(GetParam(), rows);
}

// The suite: frame 1 in the settings' default and frame 2 in double, each with the few rows
// above. The full sweep: every row in both frames, in the default, double and float at -O2 and
// without optimisation, and at -O2 under the sanitizers.
std::vector<TFrameRun> FrameRuns() {
  std::vector<TFrameRun> l;
  if (!FullSweep()) {
    l.push_back({"frame1_" + DefaultConfig().Name + "_core", 1, DefaultConfig(), false, false});
    l.push_back({"frame2_" + FloatConfig(0, 1).Name + "_core", 2, FloatConfig(0, 1), false, false});
    return l;
  }
  for (const std::string opt : {"-O2", ""})
    for (const TConfig& cfg : {DefaultConfig(opt), FloatConfig(0, 1, opt), FloatConfig(0, 0, opt)})
      for (int mode : {1, 2}) {
        l.push_back({"frame" + std::to_string(mode) + "_" + cfg.Name, mode, cfg});
        if (!opt.empty()) l.push_back({"frame" + std::to_string(mode) + "_" + cfg.Name + "_sanitized", mode, cfg, true});
      }
  return l;
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionSweepFramesRun, ::testing::ValuesIn(FrameRuns()),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace velix::codegen::test
