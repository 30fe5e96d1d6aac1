// Fixed-point lags of higher order (two time constants, n-th order) and the differentiator: the
// compiled controller equals, integer for integer, the model of tools/codegen_fixed_canonical.py
// and stays within the estimate docs/codegen-runtime.md states of the simulator's run; compiled
// with -Wall -Werror under the address and undefined-behaviour sanitizers, one program per
// format and integration method.
#include <algorithm>

#include "blocks/sources_dynamic/Elementary.h"
#include "codegen/TextFiles.h"
#include "blocks/sources_dynamic/Lag.h"
#include "model/DynamicIntegration.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRows.h"

namespace velix::codegen::test {
namespace {

constexpr const char* kModelFile = "fixedpoint_canonical_expected.txt";

// The model's input (lag_input).
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }

std::vector<long double> Reals(const std::string& commaList) {
  std::vector<long double> v;
  std::istringstream in(commaList);
  for (std::string word; std::getline(in, word, ',');) v.push_back(std::stold(word));
  return v;
}

// The block of a model row, fed by `u`.
model::TBlock* AddBlock(TEngineCompare& c, const TModelRow& r, model::TBlock* u) {
  const std::string& kind = r.Words[0];
  if (kind == "PT1T2") {
    auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
    b->K = r.Real(4), b->T1 = r.Real(5), b->T2 = r.Real(6), b->Y0 = r.Real(7), b->Yp0 = r.Real(8);
    return b;
  }
  if (kind == "PTN" || kind == "SERIES") {
    auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
    b->K = r.Real(4), b->T = r.Real(5), b->N = std::stoi(r.Words[6]);
    const std::vector<long double> x0 = Reals(r.Words[7]);
    for (size_t k = 0; k < x0.size(); ++k) model::At(b->X0, static_cast<int>(k) + 1) = x0[k];
    return b;
  }
  auto* b = c.Marked(new blocks::TD(&c.Form), {u});
  b->TV = r.Real(4), b->Y0 = r.Real(5);
  return b;
}

// The estimate of the runtime notes for a lag: Cq units over q[0] (the exact h^n/(T1 T2) or
// (h/T)^n) times the larger of 1 and the peak of the simulator's run; the differentiator: the
// product's truncation, one unit.
long double Estimate(const TModelRow& r, const std::vector<long double>& engine, long double unit) {
  const std::string& kind = r.Words[0];
  if (kind == "D") return unit;
  long double peak = 1;
  for (long double v : engine) peak = std::max(peak, std::fabs(v));
  const long double q0 =
      kind == "PT1T2" ? 0.01L / (r.Real(5) * r.Real(6)) : std::pow(0.1L / r.Real(5), std::stoi(r.Words[6]));
  return 8 * unit / q0 * peak;
}

// The 32-bit build of a format with a `long` signal: overflow is undefined there, so the
// undefined-behaviour sanitizer watches it (the address sanitizer adds nothing the native run
// does not check).
const std::vector<std::string> k32Bit = {"-m32", "-fsanitize=undefined", "-fno-sanitize-recover=all"};

// Whether gcc builds and runs such 32-bit programs here.
bool Builds32Bit() {
  static const bool ok = [] {
    TTempDir dir;
    const std::string c = dir / "probe.c", exe = dir / "probe";
    std::ofstream(c) << "int main(void) { return sizeof(long) == 4 ? 0 : 1; }\n";
    std::string log;
    return Compile(c, exe, log, dir.Path.string(), k32Bit) && RunProgram({exe}, "", log, dir.Path.string()) == 0;
  }();
  return ok;
}

// One program per format and method with every block of the group; formats wider than 16 bits
// also as a 32-bit program where it builds (the signal type `long` 32 bits wide).
TEST(FixedPointCanonical, CompiledRunEqualsTheModelAndStaysWithinTheEstimate) {
  const auto groups = ModelRowsOf(kModelFile, 3, {"PT1T2", "PTN", "D"});
  ASSERT_EQ(groups.size(), 6u);
  for (const bool m32 : {false, true}) {
    if (m32 && !Builds32Bit()) continue;
    for (const auto& [groupKey, rows] : groups) {
      const std::string key = groupKey + (m32 ? " -m32" : "");
      int intPart = 0, fracPart = 0, method = 0;
      std::istringstream(groupKey) >> intPart >> fracPart >> method;
      if (m32 && intPart + fracPart <= 16) continue;
      TEngineCompare c(0.1L, method, 1);
      c.SetFixedPoint(intPart, fracPart);
      model::TBlock* u = c.Source(LagInput);
      for (const TModelRow& r : rows) AddBlock(c, r, u);
      const std::string error = c.Run(m32 ? k32Bit : kStrictAndSanitized);
      ASSERT_EQ(error, "") << key << ": " << error;
      ASSERT_EQ(c.Compiled.size(), rows.size());
      const long double unit = std::ldexp(1.0L, -fracPart);
      for (size_t o = 0; o < rows.size(); ++o) {
        const TModelRow& r = rows[o];
        std::string what = key;
        for (size_t w = 0; w < r.Words.size(); ++w) what += " " + r.Words[w];
        EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << what;
        const long double bound = Estimate(r, c.Engine[o], unit);
        for (size_t k = 0; k < c.Engine[o].size(); ++k)
          EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << what << " sample " << k;
      }
    }
  }
}

// Every order 1..8 of the n-th order lag (and the lag of two time constants) in the formats 4.12,
// 8.8, 10.6 (the settings' default, with its Modus 13), 16.16 and 24.8 under every method, from
// rest and from a start state: within one quantum of the engine at every sample. The chain of
// first-order lags rounds its output to the format once (half a quantum); its own roundings and
// the step ratio's lie at least 5 bits below the format's quantum (16 in 4.12, 8.8 and 10.6), and
// the inputs are held exactly, so that the rest of the quantum is left for them.
TEST(FixedPointCanonical, EveryOrderTracksTheEngineWithinAQuantum) {
  struct TFormat {
    int I, F, Modus;
  };
  for (const TFormat fm : {TFormat{4, 12, 1}, {8, 8, 9}, {10, 6, 13}, {16, 16, 1}, {24, 8, 9}})
    for (int method : {0, 1, 2}) {
      const std::string key = std::to_string(fm.I) + "." + std::to_string(fm.F) + " Modus " + std::to_string(fm.Modus) +
                              " method " + std::to_string(method);
      TEngineCompare c(0.1L, method, 1);
      c.SetFixedPoint(fm.I, fm.F);
      c.Config.Params.Modus = fm.Modus;
      std::vector<std::string> names;
      for (int n = 1; n <= 8; ++n)
        for (bool start : {false, true}) {
          auto* b = c.Marked(new blocks::TPTN(&c.Form), {c.Source(LagInput)});
          b->K = 1.25L, b->T = 0.375L, b->N = n;
          if (start) model::At(b->X0, n) = 0.25L;  // y^(n-1) at rest: the first lag starts at K/T x0
          names.push_back("PTn n=" + std::to_string(n) + (start ? " x0" : ""));
        }
      auto* two = c.Marked(new blocks::TPT1T2(&c.Form), {c.Source(LagInput)});
      two->K = 1.25L, two->T1 = 0.375L, two->T2 = 0.25L, two->Y0 = 0.5L, two->Yp0 = -1;
      names.push_back("PT1T2");
      const std::string error = c.Run(kStrictAndSanitized);
      ASSERT_EQ(error, "") << key << ": " << error;
      ASSERT_EQ(c.Compiled.size(), names.size());
      const long double unit = std::ldexp(1.0L, -fm.F);
      for (size_t o = 0; o < names.size(); ++o)
        for (size_t k = 0; k < c.Engine[o].size(); ++k)
          EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], unit) << key << " " << names[o] << " sample " << k;
    }
}

// An eighth-order lag with h = 12.8 T: its factors and the series of the matrix exponential leave
// the format by far; held in the signal range their products stay within long long (the
// sanitizer stops the program at an overflow). At rest (K = 0) the output stays 0.
TEST(FixedPointCanonical, SeriesBeyondTheFormatStaysDefined) {
  const auto groups = ModelRowsOf(kModelFile, 3, {"SERIES"});
  ASSERT_EQ(groups.size(), 1u);
  const auto& [key, rows] = *groups.begin();
  TEngineCompare c(0.1L, 2, 1);
  c.SetFixedPoint(20, 12);
  model::TBlock* u = c.Source(LagInput);
  for (const TModelRow& r : rows) AddBlock(c, r, u);
  const std::string error = c.Run(kStrictAndSanitized);
  ASSERT_EQ(error, "") << key << ": " << error;
  ASSERT_EQ(c.Compiled.size(), 1u);
  EXPECT_EQ(FormatIntegers(c.Compiled[0], 12), rows[0].Outputs);
}

// A block of the kind with the member set to x (the members of the model's LINE rows).
model::TBlock* BlockWith(TEngineCompare& c, const std::string& kind, const std::string& member, long double x) {
  model::TBlock* u = c.Source(LagInput);
  if (kind == "PT1T2") {
    auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
    (member == "T1" ? b->T1 : member == "yp0" ? b->Yp0 : b->Y0) = x;
    return b;
  }
  if (kind == "PTN") {
    auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
    b->N = 3;
    (member == "T" ? b->T : model::At(b->X0, 2)) = x;
    return b;
  }
  auto* b = c.Marked(new blocks::TD(&c.Form), {u});
  (member == "TD" ? b->TV : b->Y0) = x;
  return b;
}

// Every parameter line is the conversion of the python model (nearest, halves to even).
TEST(FixedPointCanonical, ParameterLinesEqualTheConversionModel) {
  const auto rows = ModelRowsOf(kModelFile, 4, {"LINE"});
  ASSERT_EQ(rows.size(), 12u);
  for (const auto& [key, group] : rows) {
    const TModelRow& r = group.front();
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(std::stoi(r.Words[1]), std::stoi(r.Words[2]));
    model::TBlock* b = BlockWith(c, r.Words[3], r.Words[4], r.Real(5));
    std::string text;
    ASSERT_EQ(c.Generate(text), 0) << key << ": " << text;
    // Values of a 32-bit signal carry the suffix of a long constant.
    const std::string suffix = std::stoi(r.Words[1]) + std::stoi(r.Words[2]) > 16 ? "L;" : ";";
    const std::string line = c.StructOf(b) + "." + r.Words[4] + "=" + std::to_string(r.Outputs.at(0)) + suffix;
    EXPECT_NE(text.find(line), std::string::npos) << key << ": no line " << line;
  }
}

// A value outside the signal range ends the generation with error 3 naming the parameter.
TEST(FixedPointCanonical, OutOfRangeParameterIsError3WithItsName) {
  const struct {
    const char *Kind, *Member, *Reported;
  } cases[] = {{"PT1T2", "yp0", "yp(t=0)"}, {"PTN", "X0", "X0[1]"}, {"D", "TD", "TD"}, {"D", "y0", "y(t=0)"}};
  for (const auto& k : cases) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(10, 6);
    BlockWith(c, k.Kind, k.Member, 600);  // 600 * 64 lies above 32767
    std::string text;
    EXPECT_EQ(c.Generate(text), 3) << k.Kind << " " << k.Member;
    EXPECT_NE(text.find(k.Reported), std::string::npos) << k.Kind << ": " << text;
  }
}

// Parameter access takes and gives real values; after a change between two steps the run goes
// on as the simulator's after the same change, within the estimate.
TEST(FixedPointCanonical, ParameterAccessInRealUnitsAndTheRunFollowsTheChange) {
  TEngineCompare c(0.1L, 1, 1);
  c.SetFixedPoint(20, 12);
  struct TChange {
    model::TBlock* Block;
    std::string Tag;
    int Number;
    long double Value;
  };
  std::vector<TChange> changes;
  constexpr int kStep = 6;
  blocks::test::Add(c.Form, new blocks::test::TSignal(&c.Form, [&changes, h = c.Form.StepSize](long double t) {
    if (std::lround(t / h) == kStep)
      for (const TChange& ch : changes) {
        std::unique_ptr<model::TExportPar> par = ch.Block->GetExportPar(ch.Number);
        par->FloatValue = ch.Value;
        ch.Block->ParModActive = true;
        ch.Block->SetExportPar(ch.Number, *par);
      }
    return 0.0L;
  }));
  model::TBlock* u = c.Source(LagInput);
  const auto lag2 = [&](long double t1, long double t2) {
    auto* b = c.Marked(new blocks::TPT1T2(&c.Form), {u});
    b->K = 1.5L, b->T1 = t1, b->T2 = t2;
    return b;
  };
  const auto lagN = [&](int n) {
    auto* b = c.Marked(new blocks::TPTN(&c.Form), {u});
    b->K = 0.75L, b->T = 0.25L, b->N = n;
    return b;
  };
  changes = {{lag2(0.5L, 0.25L), "PT1T2", 1, -0.75L}, {lag2(0.5L, 0.25L), "PT1T2", 2, 0.25L},
             {lag2(0.5L, 0.25L), "PT1T2", 3, 0.125L}, {lagN(3), "PTn", 1, 2.5L}, {lagN(2), "PTn", 2, 0.5L}};
  std::string hook;
  for (const TChange& ch : changes) {
    const std::string v = c.StructOf(ch.Block);
    char value[64];
    std::snprintf(value, sizeof value, "%.17Lg", ch.Value);
    hook += "      if (" + ch.Tag + "_SetParam(&" + v + "," + std::to_string(ch.Number) + "," + value + ") != 0) return 3;\n";
    hook += "      { double x = 0; int r = " + ch.Tag + "_GetParam(&" + v + "," + std::to_string(ch.Number) +
            ",&x); printf(\"# %d %.17g\\n\", r, x); }\n";
  }
  hook += "      { double x = 0; int r = PTn_GetParam(&" + c.StructOf(changes[3].Block) +
          ",3,&x); printf(\"# %d %g\\n\", r, x); }\n";
  hook += "      { double x = 0; printf(\"# %d\\n\", PT1T2_GetParam(&" + c.StructOf(changes[0].Block) + ",4,&x)); }\n";
  c.DriverHooks[kStep] = hook;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), changes.size() + 2);
  for (size_t n = 0; n < changes.size(); ++n) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "# 0 %.17g", static_cast<double>(changes[n].Value));
    EXPECT_EQ(c.Comments[n], expected) << changes[n].Tag << " " << changes[n].Number;
  }
  EXPECT_EQ(c.Comments[changes.size()], "# 0 3") << "the order reads back unscaled";
  EXPECT_EQ(c.Comments[changes.size() + 1], "# 1") << "a number the block does not export";
  // The estimate with the smaller q[0] of before and after the change.
  const long double unit = std::ldexp(1.0L, -12);
  const long double q0[] = {0.08L, 0.08L, 0.08L, 0.4L * 0.4L * 0.4L, 0.2L * 0.2L};
  for (size_t o = 0; o < c.Engine.size(); ++o) {
    long double peak = 1;
    for (long double v : c.Engine[o]) peak = std::max(peak, std::fabs(v));
    for (size_t k = 0; k < c.Engine[o].size(); ++k)
      EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], 8 * unit / q0[o] * peak) << c.Names[o] << " sample " << k;
  }
}

// The generator asks for the same library blocks in either number format; the fixed-point form
// is the library's business. A library whose reference file names only "/*PT1-T2-element*/",
// "/*PTn-element*/" and "/*Differentiator*/" serves a fixed-point run.
TEST(FixedPointCanonical, AsksForThePlainLibraryBlocks) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(10, 6);
  model::TBlock* u = c.Source(LagInput);
  c.Marked(new blocks::TPT1T2(&c.Form), {u});
  c.Marked(new blocks::TPTN(&c.Form), {u});
  c.Marked(new blocks::TD(&c.Form), {u});
  const std::vector<std::pair<std::string, std::string>> own = {
      {"/*PT1-T2-element*/", "int own_pt1t2;"}, {"/*PTn-element*/", "int own_ptn;"}, {"/*Differentiator*/", "int own_d;"}};
  std::vector<std::string> ref, lib;
  ASSERT_TRUE(ReadTextLines(RuntimeDir() + "/wo_was.ref", ref));
  std::erase_if(ref, [&](const std::string& line) {
    if (line.find("(fixed point)") != std::string::npos) return true;
    return std::any_of(own.begin(), own.end(), [&](const auto& o) { return line.rfind(o.first, 0) == 0; });
  });
  for (const auto& [marker, text] : own) {
    ref.push_back(marker + " lags.c " + marker);
    lib.insert(lib.end(), {marker, text, "/*END*/"});
  }
  ASSERT_TRUE(WriteTextLines(c.Dir / "own.ref", ref));
  ASSERT_TRUE(WriteTextLines(c.Dir / "lags.c", lib));
  c.Form.SearchPaths.insert(c.Form.SearchPaths.begin(), c.Dir.Path.string());
  c.Config.Params.ReferenceFileName = "own.ref";
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  for (const auto& [marker, line] : own) {
    const auto at = text.find(line);
    EXPECT_NE(at, std::string::npos) << marker;
    EXPECT_EQ(text.find(line, at + 1), std::string::npos) << marker;
  }
}

}  // namespace
}  // namespace velix::codegen::test
