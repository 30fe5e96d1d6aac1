// The option sweep against the engine: every row of OptionSweepRows.cpp in one diagram per
// integration method and number type (floating point in its three types, fixed point in a 32- and
// a 16-bit format), every family alone in a file of its own, and all families together in each
// frame mode, compiled with gcc -std=c99 -Wall -Werror. The suite runs a core (every method,
// every floating-point type and one fixed-point format once, each family alone in floating
// point, the plug-in frame in fixed point); VELIX_SWEEP_FULL=1 (tools/codegen_option_sweep.sh)
// runs all of it and each family alone under every method and type as well.
#include <cstdlib>
#include <set>

#include "tests/codegen/OptionSweep.h"

namespace velix::codegen::test {
namespace {

constexpr long double kStep = 0.125L;
constexpr int kSteps = 24;

bool FullSweep() { return std::getenv("VELIX_SWEEP_FULL") != nullptr; }

struct TConfig {
  std::string Name;
  int Method = 0, FloatType = 2, IntPart = 0, FracPart = 0;
  bool Fixed() const { return IntPart > 0; }
};

TSweepSignals AddSignals(TEngineCompare& c) {
  TSweepSignals s;
  s.Wave = c.Source(SweepWave);
  s.Steps = c.Source(SweepSteps);
  s.Slow = c.Source(SweepSlow);
  s.Zeros = c.Source(SweepZeros);
  s.A = c.Source([](int k) { return k % 2 == 0 ? 5.0L : 0.0L; });
  s.B = c.Source([](int k) { return (k / 2) % 2 == 0 ? 5.0L : 0.0L; });
  s.C = c.Source([](int k) { return ((k + 1) / 3) % 2 == 0 ? 0.0L : 5.0L; });
  s.Pulse = c.Source([](int k) { return k % 7 == 4 ? 5.0L : 0.0L; });
  return s;
}

std::string Tag(size_t row) { return "R" + std::to_string(row); }

// The block name of an output's name "<type> <block>:<port>".
std::string BlockOf(const std::string& name) {
  const size_t space = name.find(' '), colon = name.rfind(':');
  return name.substr(space + 1, colon - space - 1);
}

bool Takes(const TSweepRow& r, const TConfig& cfg) { return !cfg.Fixed() || r.Fixed; }

// A row the same as the engine: floating point to the type's last digits (relative to the output's
// peak), fixed point within the format's quantisation: every rounding of the library is within half
// a quantum, `Units` of them reach an output per step, and a block with state carries the errors of
// the steps before (`PerStep`), which gives the bound of sample k.
void ExpectSame(const TRowResult& x, const TConfig& cfg) {
  const TSweepRow& r = *x.Row;
  for (size_t o = 0; o < x.Engine.size(); ++o) {
    ASSERT_EQ(x.Compiled[o].size(), x.Engine[o].size()) << x.Names[o];
    long double peak = 0;
    for (long double v : x.Engine[o]) peak = std::max(peak, std::fabs(v));
    peak = std::max(peak, 1.0L);
    for (size_t k = 0; k < x.Engine[o].size(); ++k) {
      long double bound = 0;
      if (cfg.Fixed())
        bound = r.Units * std::ldexp(1.0L, -cfg.FracPart) * (r.PerStep ? k + 1 : 1) * peak;
      else
        bound = (cfg.FloatType == 2   ? 1e-16L
                 : cfg.FloatType == 1 ? 1e-13L
                                      : r.FloatTolerance) *
                peak * (r.PerStep ? k + 1 : 1);
      EXPECT_NEAR(x.Compiled[o][k], x.Engine[o][k], bound) << x.Names[o] << " sample " << k;
    }
  }
}

// The rows' diagram in one configuration: generated, run by the engine and compiled.
void RunRows(const TConfig& cfg, const std::vector<size_t>& which) {
  const auto& rows = SweepRows();
  TEngineCompare c(kStep, cfg.Method, cfg.FloatType);
  c.Steps = kSteps;
  blocks::test::SetRun(c.Form, kStep, kSteps, cfg.Method);
  if (cfg.Fixed()) c.SetFixedPoint(cfg.IntPart, cfg.FracPart);
  // A quotient by 0 reaches 1e20 in the block, which would end the engine's run.
  c.Form.RangeCheck = false;
  const TSweepSignals s = AddSignals(c);
  std::vector<size_t> taken;
  for (size_t i : which)
    if (Takes(rows[i], cfg)) rows[i].Build(c, s, Tag(i)), taken.push_back(i);
  if (taken.empty()) return;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << cfg.Name;
  for (size_t i : taken) {
    const TSweepRow& r = rows[i];
    TRowResult x;
    x.Row = &r;
    for (size_t o = 0; o < c.Names.size(); ++o)
      if (BlockOf(c.Names[o]) == Tag(i))
        x.Engine.push_back(c.Engine[o]), x.Compiled.push_back(c.Compiled[o]), x.Names.push_back(c.Names[o]);
    SCOPED_TRACE(cfg.Name + ": " + r.Family + " | " + r.Options + " (" + Tag(i) + ")" +
                 (r.Kind == TRowKind::Intended ? " intended: " + r.Why : ""));
    ASSERT_FALSE(x.Engine.empty());
    if (r.Kind == TRowKind::Intended && !cfg.Fixed() && cfg.FloatType == 2 && r.Check)
      r.Check(x);
    else if (r.Kind == TRowKind::Same)
      ExpectSame(x, cfg);
  }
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

// ---- all rows together, per method and number type ----------------------------------------------

class OptionSweep : public ::testing::TestWithParam<TConfig> {};

// The suite runs a core that holds every method, every floating-point type and a fixed-point
// format once; the full sweep all of them.
bool Core(const std::string& name) {
  return name == "m0f2" || name == "m1f1" || name == "m2f0" || name == "m1x16_16";
}

TEST_P(OptionSweep, EveryRowAsItsKindSays) {
  if (!FullSweep() && !Core(GetParam().Name)) GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  RunRows(GetParam(), AllRows());
}

std::vector<TConfig> Configs() {
  std::vector<TConfig> l;
  for (int method : {0, 1, 2})
    for (int type : {2, 1, 0}) l.push_back({"m" + std::to_string(method) + "f" + std::to_string(type), method, type});
  for (int method : {0, 1, 2}) {
    l.push_back({"m" + std::to_string(method) + "x16_16", method, 2, 16, 16});
    l.push_back({"m" + std::to_string(method) + "x8_8", method, 2, 8, 8});
  }
  return l;
}

INSTANTIATE_TEST_SUITE_P(MethodsAndTypes, OptionSweep, ::testing::ValuesIn(Configs()),
                         [](const auto& info) { return info.param.Name; });

// ---- every family alone: its own includes and declarations --------------------------------------

// Compiled (object only, every warning an error) without any other family in the file; the full
// sweep runs each alone against the engine under every method and type as well.
TEST(OptionSweepAlone, EveryFamilyBringsItsOwnIncludesAndDeclarations) {
  for (const std::string& family : Families()) {
    SCOPED_TRACE(family);
    for (bool fixed : {false, true}) {
      if (fixed && !FullSweep()) continue;  // the suite compiles each family alone in floating point
      TEngineCompare c(kStep, 0, 2);
      if (fixed) c.SetFixedPoint(16, 16);
      const TSweepSignals s = AddSignals(c);
      bool any = false;
      int refused = 0;
      for (size_t i : RowsOf(family)) {
        const TSweepRow& r = SweepRows()[i];
        if (!fixed || r.Fixed || r.FixedError != 0) r.Build(c, s, Tag(i)), any = true;
        if (fixed && r.FixedError != 0) refused = r.FixedError;
      }
      if (!any) continue;
      std::string text;
      if (refused != 0) {
        EXPECT_EQ(c.Generate(text), refused) << "refused in fixed point";
        continue;
      }
      ASSERT_EQ(c.Generate(text), 0) << text;
      std::string log;
      EXPECT_TRUE(Compile(c.Dir / "ctrl.c", c.Dir / "ctrl.o", log, c.Dir.Path.string(), {"-c"}))
          << (fixed ? "fixed " : "") << log;
    }
  }
}

TEST(OptionSweepAlone, EveryFamilyAloneUnderEveryMethodAndType) {
  if (!FullSweep()) GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  for (const std::string& family : Families())
    for (const TConfig& cfg : Configs()) {
      SCOPED_TRACE(family + " " + cfg.Name);
      RunRows(cfg, RowsOf(family));
    }
}

// ---- frame modes --------------------------------------------------------------------------------

struct TFrame {
  std::string Name;
  int Mode;
  bool Fixed;
};

class OptionSweepFrames : public ::testing::TestWithParam<TFrame> {};

// All families in one file, in each frame mode: the standard-input and SIM-file programs are linked
// whole, the plug-in frame compiled against the plug-in header. The plug-in takes at most 50
// external inputs, so there the families go in as many files as that needs. (Frame mode 0, the
// controller alone, is what every run above compiles.)
TEST_P(OptionSweepFrames, AllFamiliesCompileTogether) {
  const TFrame& fr = GetParam();
  if (!FullSweep() && fr.Name != "PluginFixed") GTEST_SKIP() << "VELIX_SWEEP_FULL runs it (tools/codegen_option_sweep.sh)";
  const auto& rows = SweepRows();
  const size_t limit = fr.Mode == 3 ? 50 : rows.size() * 8;
  for (size_t next = 0; next < rows.size();) {
    TEngineCompare c(kStep, fr.Mode == 2 ? 1 : 0, 2);
    if (fr.Fixed) c.SetFixedPoint(16, 16);
    c.Config.Params.AsExample = fr.Mode;
    const TSweepSignals s = AddSignals(c);
    size_t inputs = 0;
    for (; next < rows.size(); ++next) {
      if (fr.Fixed && !rows[next].Fixed) continue;
      // The row's external inputs, counted on a diagram of its own.
      TEngineCompare probe(kStep, 0, 2);
      const int before = probe.Form.BlockList.Count();
      rows[next].Build(probe, AddSignals(probe), Tag(next));
      size_t own = 0;  // inputs and outputs, each at most one external signal
      for (int b = before; b < probe.Form.BlockList.Count(); ++b)
        if (const model::TBlock* m = probe.Form.BlockList.Get(b); m->GenerateCode() != 0) own += std::max(m->NumInputs, m->NumOutputs);
      if (inputs > 0 && inputs + own > limit) break;
      inputs += own;
      rows[next].Build(c, s, Tag(next));
    }
    std::string text;
    ASSERT_EQ(c.Generate(text), 0) << text;
    std::string log;
    std::vector<std::string> extra = {"-O2"};
    if (fr.Mode == 3) extra.insert(extra.end(), {"-c", "-I", std::string(VELIX_SOURCE_DIR) + "/include"});
    EXPECT_TRUE(Compile(c.Dir / "ctrl.c", c.Dir / (fr.Mode == 3 ? "ctrl.o" : "ctrl"), log, c.Dir.Path.string(), extra))
        << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, OptionSweepFrames,
                         ::testing::Values(TFrame{"StdIO", 1, false}, TFrame{"SimFiles", 2, false},
                                           TFrame{"Plugin", 3, false}, TFrame{"StdIOFixed", 1, true},
                                           TFrame{"PluginFixed", 3, true}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace velix::codegen::test
