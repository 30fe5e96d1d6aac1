// Fixed-point function blocks (switches, multiple switch, both sample-and-holds, extreme value,
// the ten statistics functions): the compiled controller equals, integer for integer, the model
// of tools/codegen_fixed_functions.py and stays within the bounds docs/codegen-runtime.md states
// of the simulator's run; one program per format, -Wall -Werror under the sanitizers.
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/Switches.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/FixedPointRowHelpers.h"

namespace velix::codegen::test {
namespace {

// The model's inputs.
long double TriangleInput(int k) { return k <= 10 ? -1.875L + 0.375L * k : 1.875L - 0.375L * (k - 10); }
long double LagInput(int k) { return ((k * 5) % 11 - 5) * 0.375L; }
long double ControlInput(int k) { return std::array{0.0L, 2.5L, 5.0L, 5.0L, 0.0L, 2.5L, 0.0L}[static_cast<size_t>(k % 7)]; }
long double SelectorInput(int k) { return (k % 9) * 0.5L - 0.5L; }
long double ResetInput(int k) { return k == 8 || k == 9 || k == 15 ? 5.0L : 0.0L; }

struct TInputs {
  model::TBlock *A, *B, *C, *S, *R;
};

model::TBlock* AddBlock(TEngineCompare& c, const TModelRow& r, const TInputs& in) {
  TMainForm* f = &c.Form;
  const std::string& k = r.Words[0];
  if (k == "SWITCH1" || k == "SWITCH2") {
    auto* s = k == "SWITCH1" ? c.Marked<blocks::TAnaSwitch>(new blocks::TAnaSwitch(f), {in.A, in.C})
                             : c.Marked<blocks::TAnaSwitch>(new blocks::TAnaSwitch2(f), {in.A, in.C, in.B});
    return s->SwitchOnHigh = RowInt(r, 3) == 1, s;
  }
  if (k == "MULTISWITCH") {
    auto* multi = new blocks::TMultiSwitch(f);
    multi->NumInputs = 4;
    return c.Marked(multi, {in.S, in.A, in.B, in.C});
  }
  if (k == "SAMPLEHOLD") {
    // The engine samples on the period as the format holds it (0.2 in 10.6 is 13/64: every
    // third step; 0.3 in 20.12 a little above 3 h: every fourth), the count the controller takes.
    auto* s = c.Marked(new blocks::TSampleHold(f), {in.B});
    return s->T = FixedReal(r.Real(3), RowInt(r, 2)), s;
  }
  if (k == "TRIGHOLD") return c.Marked(new blocks::TTrigSampleHold(f), {in.B, in.C});
  if (k == "EXTREME") {
    auto* e = c.Marked(new blocks::TExtrValue(f), {in.B, in.R});
    return e->Mode = static_cast<uint8_t>(RowInt(r, 3)), e;
  }
  auto* st = c.Marked(new blocks::TStatistics(f), {in.B, in.R});
  st->Mode = static_cast<uint8_t>(RowInt(r, 3)), st->TimeWindow = r.Real(4);
  return st;
}

// The documented distance from the simulator's sample, in units of the format: the statistics'
// means and square sum below 1, roots below 3 (standard deviation) and 2 (effective value);
// the other blocks pass or count values and are equal.
long double BoundUnits(const TModelRow& r) {
  if (r.Words[0] != "STAT") return 0;
  switch (RowInt(r, 3)) {
    case 0: case 1: case 3: case 6: return 1;
    case 2: case 4: return 3;
    case 8: case 9: return 2;
    default: return 0;
  }
}

TEST(FixedPointFunctions, CompiledRunEqualsTheModelAndStaysWithinTheBound) {
  const auto formats = ModelRowsOf("fixedpoint_functions_expected.txt", 2);
  ASSERT_EQ(formats.size(), 2u);
  for (const auto& [format, rows] : formats) {
    const int fracPart = RowInt(rows.front(), 2);
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(RowInt(rows.front(), 1), fracPart);
    const TInputs in{c.Source(TriangleInput), c.Source(LagInput), c.Source(ControlInput), c.Source(SelectorInput),
                     c.Source(ResetInput)};
    std::vector<const TModelRow*> blocks;
    std::vector<std::pair<std::string, const TModelRow*>> lines;  // "V.member=" and its LINE row
    std::string v;
    for (const TModelRow& r : rows) {
      if (r.Words[0] == "LINE") {
        lines.emplace_back(v + "." + r.Words[3] + "=", &r);
        continue;
      }
      v = c.StructOf(AddBlock(c, r, in));
      blocks.push_back(&r);
    }
    const std::string error = c.Run(StrictSanitizedFlags());
    ASSERT_EQ(error, "") << format << ": " << error;
    const std::string text = ReadAll(c.Dir / "ctrl.c");
    for (const auto& [head, r] : lines) {
      const std::string value = std::to_string(r->Outputs.at(0));
      EXPECT_TRUE(text.find(head + value + ";") != std::string::npos || text.find(head + value + "L;") != std::string::npos)
          << RowText(*r) << ": " << head << value;
    }
    ASSERT_EQ(c.Compiled.size(), blocks.size()) << format;
    for (size_t o = 0; o < blocks.size(); ++o) {
      const TModelRow& r = *blocks[o];
      EXPECT_EQ(FormatIntegers(c.Compiled[o], fracPart), r.Outputs) << RowText(r);
      const long double bound = BoundUnits(r) * std::ldexp(1.0L, -fracPart);
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], bound) << RowText(r) << " sample " << k;
    }
  }
}

// A time the format cannot hold ends the generation with error 3 naming its member.
TEST(FixedPointFunctions, OutOfRangeTimeIsError3WithItsName) {
  for (const bool statistics : {false, true}) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(10, 6);
    model::TBlock* u = c.Source(LagInput);
    if (statistics) {
      auto* st = c.Marked(new blocks::TStatistics(&c.Form), {u, u});
      st->Mode = 3, st->TimeWindow = 600;  // 600 * 64 lies above 32767
    } else {
      c.Marked(new blocks::TSampleHold(&c.Form), {u})->T = -700;
    }
    std::string text;
    EXPECT_EQ(c.Generate(text), 3) << statistics;
    EXPECT_NE(text.find(statistics ? "T=600" : "T=-700"), std::string::npos) << text;
  }
}

// Fixed point takes the statistics' own library blocks, without the floating-point ones.
TEST(FixedPointFunctions, StatisticsTakeTheFixedPointLibraryBlocks) {
  TEngineCompare c(0.1L, 0, 1);
  c.SetFixedPoint(10, 6);
  model::TBlock* u = c.Source(LagInput);
  for (uint8_t mode = 0; mode <= 9; ++mode) {
    auto* st = c.Marked(new blocks::TStatistics(&c.Form), {u, u});
    st->Mode = mode, st->TimeWindow = 0.5L;
  }
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  EXPECT_EQ(text.find("floatingpoint"), std::string::npos);
  EXPECT_EQ(text.find("<math.h>"), std::string::npos);
  EXPECT_NE(text.find("KX_ISqrt"), std::string::npos);
  EXPECT_NE(text.find("=EffectiveValueWindow_init((STATISTICStruct *)&"), std::string::npos);
}

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/static_logic/Functions.h"

namespace velix::codegen::test {
namespace {

// A formula of two variables has no fixed-point form: generation ends with error 13 in either
// format, as for one and several variables.
TEST(FixedPointFunctions, FormulaOfTwoVariablesIsError13) {
  for (const auto& [intPart, fracPart] : {std::pair{10, 6}, std::pair{20, 12}}) {
    TEngineCompare c(0.1L, 0, 1);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* u = c.Source(LagInput);
    auto* f = c.Marked(new blocks::TFct2(&c.Form), {u, u});
    f->FunctionType = blocks::TFunctionChoiceBlock::kFormulaType, f->Formula = "x*y";
    std::string text;
    EXPECT_EQ(c.Generate(text), 13) << intPart << " " << fracPart;
  }
}

}  // namespace
}  // namespace velix::codegen::test
