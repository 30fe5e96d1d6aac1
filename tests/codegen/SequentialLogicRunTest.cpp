// The flip-flops', mono-flop's, counter's, discriminator's, zero-crossing and edge detectors',
// PWM's and the delay timers' emitters and their C library against the engine. The step width
// 1/8 and the times are dyadic, so every time sum is exact and the levels must agree in every
// number format.
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/Timers.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// Forty steps of 1/8 s give a five-second run; BuildSequential sets both the compare's step count
// and the run length to it, so the two always agree.
constexpr int kSteps = 40;

// Alternates 0 and 5 every half steps: with half 3, steps 0 to 2 give 0, steps 3 to 5 give 5,
// steps 6 to 8 give 0 again.
long double Square(int k, int half) { return (k / half) % 2 == 0 ? 0.0L : 5.0L; }

// Marks twenty-four blocks in all (six flip-flops, two mono-flops, three counters, two
// discriminators, three zero and three edge detectors, a PWM and four delay timers), the count the
// test expects of c.Engine.
void BuildSequential(TEngineCompare& c) {
  c.Steps = kSteps;
  blocks::test::SetRun(c.Form, 0.125L, kSteps, 0);
  TMainForm* f = &c.Form;
  // Toggles every step, the fastest input any block sees.
  model::TBlock* a = c.Source([](int k) { return Square(k, 1); });
  model::TBlock* b = c.Source([](int k) { return Square(k, 3); });
  // Shifted by two steps against a period of ten: low for steps 0 to 2, high for 3 to 7, low for 8
  // to 12.
  model::TBlock* d = c.Source([](int k) { return Square(k + 2, 5); });
  // High only at steps 17 and 18, a single two-step pulse.
  model::TBlock* r = c.Source([](int k) { return k == 17 || k == 18 ? 5.0L : 0.0L; });
  // Values at, below and above the threshold and exactly 0.
  model::TBlock* w = c.Source([](int k) { return k % 7 == 3 ? 0.0L : k % 11 == 5 ? 2.5L : std::sin(0.8L * k) * 4; });
  // Stays between about 0.5 and 4.5, and the 0.01 added after step 0 makes the first step differ
  // from the sine alone.
  model::TBlock* pos = c.Source([](int k) { return 2.5L + 2 * std::sin(0.3L * k) + (k == 0 ? 0.0L : 0.01L); });

  // Two sets of flip-flops: emulated delay, low start and static triggering, then no emulation,
  // high start and dynamic triggering (triggering only on the RS flip-flop).
  for (const auto& [emulate, initialHigh, dynamic] : {std::tuple{true, false, false}, std::tuple{false, true, true}}) {
    auto* rs = c.Marked(new blocks::TRSFlipFlop(f), {b, d});
    rs->RunTimeEmulation = emulate, rs->InitialLevel = initialHigh, rs->Triggering = dynamic;
    auto* dff = c.Marked(new blocks::TDFlipFlop(f), {b, a});
    dff->RunTimeEmulation = emulate, dff->InitialLevel = initialHigh;
    auto* jk = c.Marked(new blocks::TJKFlipFlop(f), {b, a, d});
    jk->RunTimeEmulation = emulate, jk->InitialLevel = initialHigh;
  }
  // 0.375 s is three steps and 0.125 s exactly one, so each pulse ends on a step.
  c.Marked(new blocks::TMonoFlop(f), {b})->T = 0.375L;
  c.Marked(new blocks::TMonoFlop(f), {a})->T = 0.125L;
  for (int32_t direction : {blocks::TCounter::kForwards, blocks::TCounter::kBackwards, blocks::TCounter::kByInput}) {
    auto* counter = c.Marked(new blocks::TCounter(f), {a, r, d});
    // Starting at -3, each counter must move off it for the check below to pass.
    counter->Direction = direction, counter->InitialValue = -3;
  }
  for (uint8_t mode : {blocks::TDiscriminator::kInside, blocks::TDiscriminator::kOutside}) {
    auto* disc = c.Marked(new blocks::TDiscriminator(f), {w});
    // Window from -1.5 to 2.25 with a minimum time of two steps; the source w gives 0 and 2.5 on
    // chosen steps.
    disc->Mode = mode, disc->xMin = -1.5L, disc->xMax = 2.25L, disc->TMin = 0.25L;
  }
  for (uint8_t mode : {blocks::TZeroDetect::kPosToNeg, blocks::TZeroDetect::kNegToPos, blocks::TZeroDetect::kBoth})
    c.Marked(new blocks::TZeroDetect(f), {w})->Mode = mode;
  for (uint8_t mode : {blocks::TLogChange::kBothEdges, blocks::TLogChange::kRising, blocks::TLogChange::kFalling}) {
    auto* edge = c.Marked(new blocks::TLogChange(f), {w});
    // Only the rising-edge detector starts high.
    edge->Mode = mode, edge->InitialLevel = mode == blocks::TLogChange::kRising;
  }
  auto* pwm = c.Marked(new blocks::TPWM(f), {pos});
  // A period of 0.5 s is four steps.
  pwm->T0 = 0.5L, pwm->x0 = 5;
  c.Marked(new blocks::TOnDelay(f), {b})->T1 = 0.25L;
  c.Marked(new blocks::TOffDelay(f), {b})->T1 = 0.5L;
  // The on-off delay with retrigger and trigger both off, then both on.
  for (const auto& [retrigger, trigger] : {std::pair{false, false}, std::pair{true, true}}) {
    auto* onOff = c.Marked(new blocks::TOnOffDelay(f), {d});
    onOff->T1 = 0.375L, onOff->T2 = 0.25L, onOff->RetriggerMode = retrigger, onOff->TriggerMode = trigger;
  }
}

struct TCase {
  const char* Name;
  int FloatType, IntPart, FracPart;  // IntPart 0: floating point
};

class SequentialLogicAgainstEngine : public ::testing::TestWithParam<TCase> {};

TEST_P(SequentialLogicAgainstEngine, EveryMemberGivesTheEnginesLevels) {
  const TCase& tc = GetParam();
  TEngineCompare c(0.125L, 0, tc.FloatType);
  // IntPart 0 leaves the compare in floating point.
  if (tc.IntPart > 0) c.SetFixedPoint(tc.IntPart, tc.FracPart);
  BuildSequential(c);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 24u);
  // Tolerance 0: every output must equal the engine's exactly.
  c.ExpectClose(0, tc.Name);
  // The fixture reaches every branch: each output is high somewhere and low somewhere (the
  // counters leave their initial count).
  for (size_t o = 0; o < c.Engine.size(); ++o) {
    // Equal minimum and maximum would mean the output never left one level.
    const auto [lo, hi] = std::minmax_element(c.Engine[o].begin(), c.Engine[o].end());
    EXPECT_LT(*lo, *hi) << c.Names[o] << " never changes";
  }
}

// The fixed-point case runs with float type 1 for its non-fixed parts.
INSTANTIATE_TEST_SUITE_P(Formats, SequentialLogicAgainstEngine,
                         ::testing::Values(TCase{"LongDouble", 2, 0, 0}, TCase{"Double", 1, 0, 0},
                                           TCase{"Float", 0, 0, 0}, TCase{"Fixed20_12", 1, 20, 12}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Float type 0, the narrowest format, under the sanitizers; exact agreement is still required.
TEST(SequentialLogicAgainstEngineClean, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TEngineCompare c(0.125L, 0, 0);
  BuildSequential(c);
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(0, "sanitized");
}

TEST(SequentialLogicText, FieldsRegistryAndFixedPointTimes) {
  TEngineCompare c(0.125L, 0, 1);
  // With 12 fraction bits a time or count appears as its value times 4096: 1.5 s gives 6144, the
  // count 7 gives 28672, 0.5 s gives 2048.
  c.SetFixedPoint(20, 12);
  // One constant-zero source feeds every input; only the emitted text is checked.
  model::TBlock* u = c.Source([](int) { return 0.0L; });
  auto* high = c.Marked(new blocks::TRSFlipFlop(&c.Form), {u, u});
  high->BlockName = "RS hoch", high->InitialLevel = 1;
  auto* low = c.Marked(new blocks::TRSFlipFlop(&c.Form), {u, u});
  low->BlockName = "RS tief";
  auto* mono = c.Marked(new blocks::TMonoFlop(&c.Form), {u});
  mono->BlockName = "Mono", mono->T = 1.5L;
  auto* counter = c.Marked(new blocks::TCounter(&c.Form), {u, u, u});
  counter->BlockName = "Z", counter->InitialValue = 7, counter->Direction = blocks::TCounter::kBackwards;
  auto* onA = c.Marked(new blocks::TOnDelay(&c.Form), {u});
  onA->BlockName = "T A";
  auto* onB = c.Marked(new blocks::TOnDelay(&c.Form), {u});
  onB->BlockName = "T B";
  auto* onOff = c.Marked(new blocks::TOnOffDelay(&c.Form), {u});
  onOff->BlockName = "T C", onOff->T2 = 0.5L, onOff->TriggerMode = true;
  std::string text;
  std::unique_ptr<TCodeGenerator> g;
  // On failure the returned text carries the reason.
  ASSERT_EQ(c.Generate(text, &g), 0) << text;
  for (const char* piece :
       {"#include \"digitals.h\"", "MEM_ATTRIBUTE_VAR RS_FLIP_FLOPStruct RS_hoch_V1;",
        "RS_hoch_V1.X0=LOWLEVEL;\r\n  RS_hoch_V1.X1=LOWLEVEL;\r\n  RS_hoch_V1.Y0=1;\r\n  RS_hoch_V1.Y=1;\r\n  "
        "RS_hoch_V1.dynamic=0;",
        "RS_tief_V3.X0=LOWLEVEL;\r\n  RS_tief_V3.X1=LOWLEVEL;\r\n  RS_tief_V3.Y0=0;\r\n  RS_tief_V3.Y=0;",
        // The emulated propagation delay (the default) reads the previous step's inputs.
        "=RSFlipFlop_init(&RS_hoch_V1,I_VEC[0][1],I_VEC[1][1]);",
        "=RSFlipFlop_fct(&RS_hoch_V1,I_VEC[0][1],I_VEC[1][1]);",
        "Mono_V5.X1=LOWLEVEL;\r\n  Mono_V5.Y=0L;\r\n  Mono_V5.ET=0L;\r\n  Mono_V5.T=6144L;",
        "Z_V7.MODE=-1;\r\n  Z_V7.INITCOUNTER=28672L;", "=Counter_fct(&Z_V7,", "T_A_V9.T1=4096L;",
        "T_C_V13.T1=4096L;\r\n  T_C_V13.T2=2048L;\r\n  T_C_V13.ReTrFlag=0;\r\n  T_C_V13.TrFlag=1;",
        "=OnOffDelay_init(&T_C_V13,"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // The tag registered under 9 belongs to "T A", whose variable carries the suffix V9 in the text.
  EXPECT_EQ(g->RegisteredTag(9), "OnDelay");
  ASSERT_GE(g->NameRegistry.size(), 3u);
  std::vector<std::string> lines;
  // Expected to hold just the three delay timers, by their names as typed with blanks kept, in the
  // order they were added.
  for (const auto& e : g->NameRegistry) lines.push_back(e.Name + "=" + e.Tag);
  EXPECT_EQ(lines, (std::vector<std::string>{"T A=OnDelay", "T B=OnDelay", "T C=OnOffDelay"}));
}

}  // namespace
}  // namespace velix::codegen::test
