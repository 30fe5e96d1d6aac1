// Limiter, preload, dead zone, two-point, three-point and the two hysteresis elements: their
// characteristics as tables of cases, the worked sequences, and the export protocol of the
// limiter and the two-point element during a whole run.
#include <functional>

#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "tests/static_logic/StaticFixture.h"

namespace velix::blocks::test {
namespace {

// One row of the table. Make builds a new block on the given form and may change its parameters.
// In is the constant fed to input 1, and Out is the output expected at time zero and after every
// step.
struct CharCase {
  const char* Name;
  std::function<model::TBlock*(TMainForm*)> Make;
  long double In, Out;
};

// The rows give the default characteristics. The limiter clips to ±1. Preload adds ±1, and 0 takes
// -1. The dead zone moves inputs 0.5 toward zero, so 2 gives 1.5 and -3 gives -2.5. The two-point
// element switches at 0, where 0 gives yMax and -1e-30 gives -1. The three-point element stays 0
// on ±1 and gives ±1 beyond.
const CharCase kCases[] = {
    {"limiter default clips above", [](TMainForm* f) { return new TLimiter(f); }, 3, 1},
    {"limiter default clips below", [](TMainForm* f) { return new TLimiter(f); }, -3, -1},
    {"limiter passes inside", [](TMainForm* f) { return new TLimiter(f); }, 0.25L, 0.25L},
    {"limiter with crossed band gives yMax",
     [](TMainForm* f) {
       // The band is crossed (yMin 2 above yMax 1), and input -7 must give 1, so yMax wins over
       // yMin.
       auto* b = new TLimiter(f);
       b->yMin = 2;
       b->yMax = 1;
       return b;
     },
     -7, 1},
    {"preload at 0 takes the negative offset", [](TMainForm* f) { return new TPreLoad(f); }, 0, -1},
    {"preload positive", [](TMainForm* f) { return new TPreLoad(f); }, 2, 3},
    {"preload negative", [](TMainForm* f) { return new TPreLoad(f); }, -2, -3},
    {"dead zone lower edge", [](TMainForm* f) { return new TDeadZone(f); }, -1, -0.5L},
    {"dead zone upper edge", [](TMainForm* f) { return new TDeadZone(f); }, 1, 0.5L},
    {"dead zone above", [](TMainForm* f) { return new TDeadZone(f); }, 2, 1.5L},
    {"dead zone below", [](TMainForm* f) { return new TDeadZone(f); }, -3, -2.5L},
    {"two-point at 0 gives yMax", [](TMainForm* f) { return new TTwoPoint(f); }, 0, 1},
    {"two-point just below 0", [](TMainForm* f) { return new TTwoPoint(f); }, -1e-30L, -1},
    {"three-point on xMin", [](TMainForm* f) { return new TThreePoint(f); }, -1, 0},
    {"three-point on xMax", [](TMainForm* f) { return new TThreePoint(f); }, 1, 0},
    {"three-point below", [](TMainForm* f) { return new TThreePoint(f); }, -1.5L, -1},
    {"three-point above", [](TMainForm* f) { return new TThreePoint(f); }, 1.5L, 1},
    {"hysteresis y0 outside limits is limited",
     [](TMainForm* f) {
       // The initial output y0 of 5 lies outside the output limits, and the expected 1 shows it is
       // limited.
       auto* b = new THysteresis(f);
       b->y0 = 5;
       return b;
     },
     5, 1},
    {"hysteresis with crossed limits gives yMin",
     [](TMainForm* f) {
       // The limits are crossed, and input -4 must give 1, which is the value of yMin.
       auto* b = new THysteresis(f);
       b->yMin = 1;
       b->yMax = -1;
       return b;
     },
     -4, 1},
};

// gtest prints a parameter in failure messages through this overload, so only the case name is
// shown and not the bytes of a struct holding a std::function.
inline void PrintTo(const CharCase& c, std::ostream* os) { *os << c.Name; }

class Characteristic : public StaticTest, public ::testing::WithParamInterface<CharCase> {};

// Outputs(b, 2) yields three samples: time zero and two steps. The six values that Outputs(h, 5)
// yields below show this count. The characteristic must therefore hold at initialisation as well
// as in each step.
TEST_P(Characteristic, OutputAtTimeZeroAndInEveryStep) {
  const CharCase& c = GetParam();
  model::TBlock* b = c.Make(&form_);
  Feed(b, 1, {c.In});
  Add(form_, b);
  const auto out = Outputs(b, 2);
  for (long double y : out) EXPECT_EQ(y, c.Out);
}

// gtest names take only letters, digits and '_', so every other character becomes '_'. For
// example, "two-point at 0 gives yMax" becomes "two_point_at_0_gives_yMax". The unsigned char cast
// keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Static, Characteristic, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string n = info.param.Name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// An unwired input reads 0, which lies inside the default band. Raising yMin after Add takes
// effect in the next Outputs call, which clips 0 up to 0.5.
TEST_F(StaticTest, UnconnectedLimiterOutputsZeroClipped) {
  auto* b = Add(form_, new TLimiter(&form_));
  EXPECT_EQ(Outputs(b, 1)[1], 0.0L);
  b->yMin = 0.5L;
  EXPECT_EQ(Outputs(b, 1)[1], 0.5L);
}

TEST_F(StaticTest, HysteresisAndThreePointHysteresisFollowTheWorkedSequences) {
  auto* h = new THysteresis(&form_);
  Feed(h, 1, {0, 0.2L, 0.5L, 1, 0.8L, 0.4L});
  Add(form_, h);
  const auto y = Outputs(h, 5);
  const long double expected[] = {0, 0, 0.25L, 0.75L, 0.75L, 0.65L};
  // EXPECT_NEAR with 1e-15 is used because values such as 0.65 have no exact binary form.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(static_cast<double>(y[k]), static_cast<double>(expected[k]), 1e-15) << k;

  // A second form lets the three-point hysteresis run as its own system, apart from form_.
  TMainForm other;
  auto* t = new TTPHyst(&other);
  auto* s = Add(other, new TSignal(&other, [](long double time) {
    static const long double in[] = {0, 0.97L, 1.06L, 0.97L, 0.9L, -1.06L, -0.97L, -0.9L};
    // Rounding time/0.1 maps the step at time 0.1k to in[k] even when 0.1k divided by 0.1 lands
    // just below k. The table covers k = 0 to 7, which is exactly the steps run below.
    return in[std::llround(static_cast<double>(time / 0.1L))];
  }));
  Wire(other, s, 1, t, 1);
  Add(other, t);
  InitAll(other);
  std::vector<long double> out{t->Outputs[1]};
  for (int k = 1; k <= 7; ++k) {
    StepAll(other, k);
    out.push_back(t->Outputs[1]);
  }
  // The output turns on only at 1.06 and holds through 0.97. It drops to 0 at 0.9, goes to -1 at
  // -1.06, holds at -0.97 and returns to 0 at -0.9.
  EXPECT_EQ(out, (std::vector<long double>{0, 0, 1, 1, 0, -1, -1, 0}));
}

TEST_F(StaticTest, ThreePointHysteresisBandEdges) {
  // The block is never added. Simulate is called directly with yPrev set before each case, so each
  // case is independent of the one before.
  TTPHyst b(&form_);
  b.DeltaX = 0.5L;
  struct { long double prev, x, y; } cases[] = {
      {1, 1.25L, 1}, {0, 0.75L, 0}, {1, 0.75L, 0}, {-1, -1.25L, -1}, {-1, -0.75L, 0}, {0, 1.2500001L, 1}};
  auto* s = new TSignal(&form_, [](long double) { return 0.0L; });
  Wire(form_, s, 1, &b, 1);
  for (auto c : cases) {
    // The source's Simulate is never called, so the value written here is what input 1 of b reads.
    s->Outputs[1] = c.x;
    b.yPrev = c.prev;
    b.Simulate(0, 0.1L);
    EXPECT_EQ(b.Outputs[1], c.y) << static_cast<double>(c.x);
  }
  delete s;
}

TEST_F(StaticTest, HysteresisWithZeroGainFromARecordRefusesTheRun) {
  auto* b = Add(form_, new THysteresis(&form_));
  b->BlockName = "Hyst";
  b->K = 0;
  // A gain of zero refuses the run with exactly one box. rfind(prefix, 0) == 0 checks that its
  // text starts with the block name and ": ".
  EXPECT_FALSE(b->CanSimulate());
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].Text.rfind("Hyst: ", 0), 0u);
}

// The limiter and the two-point element: export count = flag x 2; a value set during the run
// acts from the next step and is gone after it, but only when the block is exported.
template <class B>
void CheckExportDuringRun(bool exported, long double input, long double clippedBefore) {
  TMainForm form;
  auto* src = Add(form, new TSignal(&form, [input](long double) { return input; }));
  auto* b = Add(form, new B(&form));
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, src, 1, b, 1);
  Wire(form, b, 1, probe, 1);
  b->Exported = exported;
  // The count is 2 when exported and 0 otherwise.
  ASSERT_EQ(b->GetExportParCount(), exported ? 2 : 0);
  // A block that sets yMax of the block under test to 3 in step 2.
  struct TSetter : model::TBlock {
    model::TBlock* target;
    TSetter(TMainForm* f, model::TBlock* t) : TBlock(f, "SET", 9100, 0, 0, 0, 0, 72, 52, false, -1), target(t) {}
    // With a step of 0.1, only the step at time 0.2 falls in the window (0.15, 0.25). There the
    // setter reads parameter 2, sets its value to 3 and writes it back.
    void Simulate(long double time, long double) override {
      if (time > 0.15L && time < 0.25L) {
        auto par = target->GetExportPar(2);
        par->FloatValue = 3;
        target->SetExportPar(2, *par);
      }
    }
  };
  Add(form, new TSetter(&form, b));
  SetRun(form, 0.1L, 5, 0);
  ASSERT_TRUE(RunSystem(form));
  const auto& seen = (*probe)[1];
  ASSERT_GE(seen.size(), 5u);
  // seen[1] comes before the setter acts, so it shows the old yMax of 1. The last sample shows the
  // new yMax of 3.
  EXPECT_EQ(seen[1], clippedBefore);
  EXPECT_EQ(seen.back(), 3.0L);
  // After the run, an exported block has its yMax back at 1, and an unexported one keeps 3.
  EXPECT_EQ(b->yMax, exported ? 1.0L : 3.0L);
}

TEST(BandExport, LimiterAndTwoPointRestoreYMaxAfterTheRunOnlyWhenExported) {
  // An input of 5 exceeds both yMax values, so the limiter shows the limit. For the two-point
  // element, 0.5 is at or above 0, so it outputs yMax itself.
  CheckExportDuringRun<TLimiter>(true, 5, 1);
  CheckExportDuringRun<TLimiter>(false, 5, 1);
  CheckExportDuringRun<TTwoPoint>(true, 0.5L, 1);
  CheckExportDuringRun<TTwoPoint>(false, 0.5L, 1);
}

TEST_F(StaticTest, ExportDescriptorsCarryNameBoundsAndValue) {
  TLimiter b(&form_);
  b.BlockName = "Lim";
  b.Exported = true;
  // Parameter 1 is yMin, with its value and bounds of ±1e30. Index 3 still carries the block name,
  // the index and kind 'F', but has an empty name and a value of 0. Writing a descriptor to index
  // 3 leaves yMin unchanged.
  auto p1 = b.GetExportPar(1);
  EXPECT_EQ(p1->ParamName, "yMin");
  EXPECT_EQ(p1->FloatValue, -1.0L);
  EXPECT_EQ(p1->FloatMin, -1e30L);
  EXPECT_EQ(p1->FloatMax, 1e30L);
  EXPECT_EQ(p1->TypeId, 332);
  auto p3 = b.GetExportPar(3);
  EXPECT_EQ(p3->BlockName, "Lim");
  EXPECT_EQ(p3->ParamIndex, 3);
  EXPECT_EQ(p3->Kind, 'F');
  EXPECT_TRUE(p3->ParamName.empty());
  EXPECT_EQ(p3->FloatValue, 0.0L);
  b.SetExportPar(3, *p1);
  EXPECT_EQ(b.yMin, -1.0L);
}

}  // namespace
}  // namespace velix::blocks::test
