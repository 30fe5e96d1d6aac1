// <Tag>_SetParam and <Tag>_GetParam of the registered blocks against the engine's
// SetExportPar and GetExportPar: each changes the parameter of the same export number between
// two steps (the engine through a block evaluated first, the controller through a call before
// the step function), and the runs go on alike; GetParam then reads what GetExportPar reads.
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/Timers.h"
#include "model/ExportPar.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

struct TChange {
  model::TBlock* Block;
  std::string Tag;
  int Number;
  long double Value;
};

constexpr int kChangeStep = 6;

// The engine's parameter changes at kChangeStep, by a source without inputs that is added first
// and so evaluated first; `changes` may be filled later.
void AddEngineChanges(TEngineCompare& c, const std::vector<TChange>& changes) {
  blocks::test::Add(c.Form, new blocks::test::TSignal(&c.Form, [&changes, h = c.Form.StepSize](long double t) {
    if (std::lround(t / h) == kChangeStep)
      for (const TChange& ch : changes) {
        std::unique_ptr<model::TExportPar> par = ch.Block->GetExportPar(ch.Number);
        par->FloatValue = ch.Value;
        par->IntValue = static_cast<int32_t>(ch.Value);
        ch.Block->ParModActive = true;
        ch.Block->SetExportPar(ch.Number, *par);
      }
    return 0.0L;
  }));
}

// The controller's changes before the step function at kChangeStep, each followed by a comment
// line "# <Tag> <result> <value>" with what GetParam then reads.
void AddControllerChanges(TEngineCompare& c, const std::vector<TChange>& changes) {
  std::string hook, check;
  for (const TChange& ch : changes) {
    const std::string v = TCodeGenerator::StructName(*ch.Block, ch.Block->GetIndex());
    char value[64];
    std::snprintf(value, sizeof value, "%.17Lg", ch.Value);
    hook += "      if (" + ch.Tag + "_SetParam(&" + v + "," + std::to_string(ch.Number) + "," + value + ") != 0) return 3;\n";
    check += "      { double x = 0; int r = " + ch.Tag + "_GetParam(&" + v + "," + std::to_string(ch.Number) +
             ",&x); printf(\"# " + ch.Tag + " %d %.17g\\n\", r, x); }\n";
  }
  c.DriverHooks[kChangeStep] = hook + check;
}

TEST(ParamAccess, SetParamMovesWhatSetExportParMovesAndGetParamReadsIt) {
  TEngineCompare c(0.1L, 0, 2);
  TMainForm* f = &c.Form;
  std::vector<TChange> changes;
  AddEngineChanges(c, changes);
  model::TBlock* u = c.Source([](int k) { return std::sin(0.9L * k) + 0.5L; });
  auto* p = c.Marked(new blocks::TP(f), {u});
  p->KR = 1.5L;
  auto* pt1 = c.Marked(new blocks::TPT1(f), {u});
  pt1->K = 2, pt1->T = 0.5L, pt1->Y0 = 0.25L;
  auto* pt1b = c.Marked(new blocks::TPT1(f), {u});
  auto* pt2 = c.Marked(new blocks::TPT2(f), {u});
  pt2->Omega = 3, pt2->Zeta = 0.375L;
  auto* pt1t2 = c.Marked(new blocks::TPT1T2(f), {u});
  pt1t2->T1 = 0.25L, pt1t2->T2 = 0.625L;
  auto* ptn = c.Marked(new blocks::TPTN(f), {u});
  ptn->N = 3, ptn->T = 0.375L;
  auto* in = c.Marked(new blocks::TInt(f), {u});
  in->TI = 0.5L, in->YMax = 4;
  auto* ri = c.Marked(new blocks::TResInt(f), {u, u});
  auto* pid = c.Marked(new blocks::TPID(f), {u});
  pid->TVz = 0.0625L;
  auto* k = c.Marked(new blocks::TConst(f, 0, 0, false, -1), {});
  k->C = 0.75L;
  auto* lin = c.Marked(new blocks::TLinSkal(f), {u});
  lin->Exported = true;
  // The delays switch on a square wave; their new times change when they switch (dyadic times:
  // the 10-digit parameter text is the exact value).
  model::TBlock* square = c.Source([](int k) { return (k / 3) % 2 == 0 ? 0.0L : 5.0L; });
  auto* on = c.Marked(new blocks::TOnDelay(f), {square});
  on->T1 = 0.25L, on->Exported = true;
  auto* off = c.Marked(new blocks::TOffDelay(f), {square});
  off->T1 = 0.25L, off->Exported = true;
  auto* onOff = c.Marked(new blocks::TOnOffDelay(f), {square});
  onOff->T1 = 0.25L, onOff->T2 = 0.25L, onOff->Exported = true;
  changes = {{p, "P", 1, 1.75L},      {pt1, "PT1", 1, 3},       {pt1b, "PT1", 2, 0.375L},
             {pt2, "PT2", 2, 0.625L}, {pt2, "PT2", 3, 2.5L},    {pt1t2, "PT1T2", 3, 0.5L},
             {ptn, "PTn", 2, 0.25L},  {in, "I", 4, 0.75L},      {ri, "RESI", 1, 0.25L},
             {pid, "PIDT1", 1, 2},    {k, "Constant", 1, -0.5L}, {lin, "linear_scale", 1, -1.5L},
             {lin, "linear_scale", 2, 0.25L}, {on, "OnDelay", 1, 0.5L}, {off, "OffDelay", 3, 0.5L},
             {onOff, "OnOffDelay", 2, 0.5L}, {onOff, "OnOffDelay", 1, 0.5L}};
  AddControllerChanges(c, changes);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  c.ExpectClose(0, "after the change");

  ASSERT_EQ(c.Comments.size(), changes.size());
  for (size_t n = 0; n < changes.size(); ++n) {
    const TChange& ch = changes[n];
    const auto par = ch.Block->GetExportPar(ch.Number);
    // An exported block puts its parameters back after the run: it read the value set.
    const long double engine = ch.Block->Exported ? ch.Value : par->Kind == 'I' ? par->IntValue : par->FloatValue;
    std::istringstream line(c.Comments[n].substr(1));
    std::string tag;
    int status = -1;
    double value = 0;
    line >> tag >> status >> value;
    EXPECT_EQ(tag, ch.Tag);
    EXPECT_EQ(status, 0) << ch.Tag;
    EXPECT_EQ(static_cast<long double>(value), static_cast<long double>(static_cast<double>(engine)))
        << ch.Tag << " " << ch.Number;
  }
}

// Under Runge-Kutta a lag steps with its own copies of 1/T and K/T: a new gain, a new time
// constant or both (each rescales the state) must reach them, so that the lag goes on exactly as
// the engine's, a lag fed by another lag included.
TEST(ParamAccess, UnderRungeKuttaALagStepsWithItsNewGainAndTimeConstant) {
  TEngineCompare c(0.1L, 1, 2);
  TMainForm* f = &c.Form;
  std::vector<TChange> changes;
  AddEngineChanges(c, changes);
  model::TBlock* u = c.Source([](int k) { return std::sin(0.9L * k) + 0.5L; });
  auto* gain = c.Marked(new blocks::TPT1(f), {u});
  gain->K = 2, gain->T = 0.5L, gain->Y0 = 0.25L;
  auto* time = c.Marked(new blocks::TPT1(f), {u});
  time->T = 0.75L;
  auto* both = c.Marked(new blocks::TPT1(f), {u});
  both->K = -1.5L, both->T = 0.25L, both->Y0 = -0.5L;
  auto* fed = c.Marked(new blocks::TPT1(f), {both});
  fed->T = 0.375L;
  changes = {{gain, "PT1", 1, 3},      {time, "PT1", 2, 0.125L}, {both, "PT1", 1, 0.5L},
             {both, "PT1", 2, 1.25L},  {fed, "PT1", 2, 0.0625L}};
  AddControllerChanges(c, changes);
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), changes.size());
  for (const std::string& line : c.Comments) EXPECT_EQ(line.substr(0, 8), "# PT1 0 ") << line;
  c.ExpectClose(0, "after the change");
}

// A number past a block's exported list (or a block that exports none) is refused: result 1.
TEST(ParamAccess, NumbersTheBlockDoesNotExportAreRefused) {
  TEngineCompare c(0.1L, 0, 1);
  TMainForm* f = &c.Form;
  model::TBlock* u = c.Source([](int k) { return std::sin(0.9L * k); });
  auto* lim = c.Marked(new blocks::TLimiter(f), {u});
  auto* two = c.Marked(new blocks::TTwoPoint(f), {u});
  auto* lin = c.Marked(new blocks::TLinSkal(f), {u});
  auto* onOff = c.Marked(new blocks::TOnOffDelay(f), {u});
  const std::pair<model::TBlock*, std::string> refusals[] = {
      {lim, "Limiter"}, {two, "TwoPosElement"}, {lin, "linear_scale"}, {onOff, "OnOffDelay"}};
  std::string hook;
  for (const auto& [b, tag] : refusals) {
    const std::string v = TCodeGenerator::StructName(*b, b->GetIndex());
    const std::string number = "3";  // past the limiter's and two-point element's two limits too
    hook += "      { double x = 0; printf(\"# %d %d\\n\", " + tag + "_SetParam(&" + v + "," + number + ",1.0), " + tag +
            "_GetParam(&" + v + "," + number + ",&x)); }\n";
  }
  c.DriverHooks[3] = hook;
  const std::string error = c.Run();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Comments.size(), std::size(refusals));
  for (const std::string& line : c.Comments) EXPECT_EQ(line, "# 1 1");
  c.ExpectClose(1e-12L, "after the refused changes");
}

}  // namespace
}  // namespace velix::codegen::test
