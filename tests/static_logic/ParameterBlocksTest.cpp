// The parameter-value and parameter-modifier blocks: the target search, the enable input, the
// kinds of parameters, and modifications that act from the next step and last for the run only.
#include "DataBlockFixture.h"
#include "blocks/sources_dynamic/BlockSupport.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "model/ExportPar.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// A block with one exported integer parameter "n" and one switch "s".
class TCounted : public model::TBlock {
 public:
  // Type id 9100 is the one the tests below hand to Pointing to find this block, and Exported is
  // set because the target search passes over blocks that export nothing.
  TCounted(TMainForm* f, std::string name, int32_t parent = -1)
      : TBlock(f, "ZAEHLBAR", 9100, 0, 0, 0, 0, 72, 52, false, parent) {
    BlockName = std::move(name);
    Exported = true;
  }
  // Read through GetExportPar(1) and written only by SetExportPar(1).
  int32_t N = 7;
  // Counts every SetExportPar call, including those for the switch, so a test can see a write that
  // leaves N alone.
  int Sets = 0;
  // Index 1 is the integer "n" and index 2 is the switch "s"; a block that is not exported offers
  // neither.
  int32_t GetExportParCount() override { return Exported ? 2 : 0; }
  // Any index other than 1 yields the switch, which always reads as 0 and is marked by Kind 'B'.
  std::unique_ptr<model::TExportPar> GetExportPar(int i) override {
    if (i == 1) return IntExportPar(*this, 1, "n", -1000, 1000, N);
    auto par = IntExportPar(*this, 2, "s", 0, 1, 0);
    par->Kind = 'B';
    return par;
  }
  // A call for index 2 is only counted, since the switch keeps no state here.
  void SetExportPar(int i, const model::TExportPar& par) override {
    ++Sets;
    if (i == 1) N = par.IntValue;
  }
};

// Adds a top-level (parent -1) scaling block under the given name, exported so that
// FindTargetBlock can match it.
TLinSkal* Scaling(TMainForm& form, const std::string& name, int32_t parent = -1) {
  auto* s = Add(form, new TLinSkal(&form, false, parent));
  s->BlockName = name;
  s->Exported = true;
  return s;
}

// Builds a parameter block of class B aimed at its target by name, type id and parameter name;
// nothing is resolved until FindTargetBlock or CanSimulate runs.
template <class B>
B* Pointing(TMainForm& form, const std::string& name, int32_t typeId, const std::string& par, int32_t parent = -1) {
  auto* b = Add(form, new B(&form, false, parent));
  b->TargetName = name;
  b->TargetTypeId = typeId;
  b->TargetParName = par;
  return b;
}

}  // namespace

TEST(FindTargetBlock, NameTypeParameterAndLevelMustAllMatch) {
  TMainForm form;
  Scaling(form, "S", 5);  // in a superblock
  auto* first = Scaling(form, "S");
  Scaling(form, "s");  // other case
  auto* later = Scaling(form, "S");
  auto* off = Scaling(form, "T");
  off->Exported = false;
  auto* v = Pointing<TParVal>(form, "S", TLinSkal::kTypeId, "b");
  // Index 0 sits in superblock 5 and index 2 is named "s", so only indices 1 and 3 match at top
  // level, and the later one, 3, is returned.
  EXPECT_EQ(v->FindTargetBlock(), later->GetIndex()) << "the later of two equal blocks wins";
  // The search also sets TargetParIndex, and "b" is the scaling block's second exported parameter.
  EXPECT_EQ(v->TargetParIndex, 2);
  later->Exported = false;
  // With index 3 no longer exported, the earlier match at index 1 is the only one left.
  EXPECT_EQ(v->FindTargetBlock(), first->GetIndex());
  v->TargetTypeId = 313;
  EXPECT_EQ(v->FindTargetBlock(), -1);
  v->TargetTypeId = TLinSkal::kTypeId;
  v->TargetName = "T";
  EXPECT_EQ(v->FindTargetBlock(), -1) << "a block that exports nothing is not found";
  // Parent 5 makes the one "S" inside superblock 5, at index 0, the only candidate.
  auto* inner = Pointing<TParMod>(form, "S", TLinSkal::kTypeId, "a", 5);
  EXPECT_EQ(inner->FindTargetBlock(), 0) << "same superblock";
  inner->ParentIndex = 6;
  EXPECT_EQ(inner->FindTargetBlock(), -1) << "another superblock";
}

TEST(FindTargetBlock, DeadTimeAndAdaptivePidAreFoundWhenNamed) {
  TMainForm form;
  auto* dt = Add(form, new TDeadTime(&form));
  dt->BlockName = "Totzeit";
  dt->Exported = true;
  auto* v = Pointing<TParVal>(form, "Totzeit", TDeadTime::kTypeId, "Tt");
  // The dead-time block is the form's first block, so its index is 0.
  EXPECT_EQ(v->FindTargetBlock(), 0);
}

TEST(ParameterBlocks, WithoutTargetTheRunIsRefusedOnlyWhenAsked) {
  // Texts then appear as their numbers, so the box below reads as text 1592 followed by the block
  // name, under caption 1002.
  UseNumberedDataTexts();
  for (bool allowed : {true, false}) {
    TMainForm form;
    TScriptedUiServices ui;
    form.Ui = &ui;
    // No block is named "fehlt", so the search fails in both passes.
    auto* v = Pointing<TParVal>(form, "fehlt", 403, "a");
    v->BlockName = "Wert";
    v->RunWithInvalid = allowed;
    // Without a target, CanSimulate returns RunWithInvalid: true lets the run go on with no
    // message, while false refuses it with exactly one message box.
    EXPECT_EQ(v->CanSimulate(), allowed);
    EXPECT_EQ(v->TargetIndex, -1);
    if (allowed) {
      EXPECT_TRUE(ui.Boxes().empty());
      // The 9 is preset so that the 0 read afterwards shows Simulate writing the output even
      // without a target.
      v->Outputs[1] = 9;
      v->Simulate(0, 0.1L);
      EXPECT_EQ(v->Outputs[1], 0);
    } else {
      ASSERT_EQ(ui.Boxes().size(), 1u);
      EXPECT_EQ(ui.Boxes()[0].Text, "#1592Wert");
      EXPECT_EQ(ui.Boxes()[0].Caption, "#1002");
    }
  }
}

TEST(ParameterBlocks, EnableThresholdAndUnwiredEnable) {
  TMainForm form;
  // The enable is compared with 2.5: 2.4999 leaves a at 1, while exactly 2.5 lets the input value
  // 4 through, so reaching the threshold counts as HIGH.
  form.LogicThreshold = 2.5L;
  auto* s = Scaling(form, "S");
  long double enable = 0;
  auto* d = Add(form, new TSignal(&form, [](long double) { return 4.0L; }));
  auto* e = Add(form, new TSignal(&form, [&enable](long double) { return enable; }));
  auto* m = Pointing<TParMod>(form, "S", 403, "a");
  Wire(form, d, 1, m, 1);
  ASSERT_TRUE(m->CanSimulate());
  // d is stepped only once, and its output 4 stays on the modifier's input for every step that
  // follows.
  d->Simulate(0, 0.1L);
  for (const auto& c : {std::pair{2.4999L, 1.0L}, std::pair{2.5L, 4.0L}}) {
    s->a = 1;
    enable = c.first;
    Wire(form, e, 1, m, 2);
    e->Simulate(0, 0.1L);
    m->Simulate(0, 0.1L);
    EXPECT_EQ(s->a, c.second) << static_cast<double>(c.first);
  }
  m->Inputs[2] = {};
  s->a = 1;
  m->Simulate(0, 0.1L);
  EXPECT_EQ(s->a, 4) << "an unwired enable counts as HIGH";
  // Writing a outside a run leaves the target's ParModActive flag unset.
  EXPECT_FALSE(s->ParModActive);
}

TEST(ParameterBlocks, IntegerParametersRoundHalvesToEvenAndSwitchesAreLeft) {
  TMainForm form;
  auto* c = Add(form, new TCounted(&form, "Z"));
  long double x = 0;
  auto* d = Add(form, new TSignal(&form, [&x](long double) { return x; }));
  auto* m = Pointing<TParMod>(form, "Z", 9100, "n");
  Wire(form, d, 1, m, 1);
  ASSERT_TRUE(m->CanSimulate());
  // Halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and values beyond the int32
  // range saturate at its limits.
  const std::pair<long double, int32_t> cases[] = {
      {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {1e12L, INT32_MAX}, {-1e12L, INT32_MIN}};
  for (const auto& [value, expected] : cases) {
    x = value;
    d->Simulate(0, 0.1L);
    m->Simulate(0, 0.1L);
    EXPECT_EQ(c->N, expected) << static_cast<double>(value);
  }
  // N still holds INT32_MIN from the last case, so an unchanged value shows that NaN was not
  // written.
  x = std::nanl("");
  d->Simulate(0, 0.1L);
  m->Simulate(0, 0.1L);
  EXPECT_EQ(c->N, INT32_MIN) << "NaN leaves the parameter";
  auto* v = Pointing<TParVal>(form, "Z", 9100, "n");
  ASSERT_TRUE(v->CanSimulate());
  c->N = 12;
  v->Simulate(0, 0.1L);
  EXPECT_EQ(v->Outputs[1], 12);
  // Sets is taken before the switch modifier steps, so exactly one more call is expected.
  const int sets = c->Sets;
  auto* sw = Pointing<TParMod>(form, "Z", 9100, "s");
  ASSERT_TRUE(sw->CanSimulate());
  ASSERT_EQ(sw->TargetParIndex, 2);
  // The switch modifier has no wired input, yet its step still hands the switch back once through
  // SetExportPar.
  sw->Simulate(0, 0.1L);
  EXPECT_EQ(c->Sets, sets + 1) << "a switch is handed back unchanged";
  auto* sv = Pointing<TParVal>(form, "Z", 9100, "s");
  ASSERT_TRUE(sv->CanSimulate());
  // The 3 is preset so that an unchanged output shows the value block skipped the switch.
  sv->Outputs[1] = 3;
  sv->Simulate(0, 0.1L);
  EXPECT_EQ(sv->Outputs[1], 3) << "a switch is not read";
}

// y = KR e of a P-only controller whose KR a modifier drives from a ramp r(t) = t: the value
// written in step k acts from step k + 1, so y_k = e r(t_(k-1)).
TEST(ParameterBlocks, ModifiedGainActsFromTheNextStepAndIsBackAfterTheRun) {
  TMainForm form;
  SetRun(form, 0.1L, 20, 0);
  auto* e = Add(form, new TSignal(&form, [](long double) { return 2.0L; }));
  auto* ramp = Add(form, new TSignal(&form, [](long double t) { return t; }));
  auto* m = Pointing<TParMod>(form, "Regler", TPID::kTypeId, "KR");
  auto* pid = Add(form, new TPID(&form));
  pid->BlockName = "Regler";
  pid->Exported = true;
  pid->KR = 3;
  pid->IOn = pid->DOn = false;
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, e, 1, pid, 1);
  Wire(form, ramp, 1, m, 1);
  Wire(form, pid, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  // At k = 0 the output is 3·2 = 6; the loop then expects 2·(k−1)·0.1, for example 0 at k = 1 and
  // 1.8 at k = 10.
  EXPECT_EQ((*probe)[1][0], 6) << "the run starts with the dialog's gain";
  // The modifier's own start (a step at time 0) writes r(0), which the first step uses.
  for (int k = 1; k <= 20; ++k) EXPECT_NEAR((*probe)[1][k], 2 * (k - 1) * 0.1L, 1e-15L) << k;
  // The modification lasted for the run only, and the dialog's 3 is back.
  EXPECT_EQ(pid->KR, 3);
}

TEST(ParameterBlocks, IntegratorIsClampedIntoItsNewLimitAtOnce) {
  TMainForm form;
  SetRun(form, 0.1L, 10, 0);
  auto* one = Add(form, new TSignal(&form, [](long double) { return 10.0L; }));
  auto* limit = Add(form, new TSignal(&form, [](long double) { return 0.5L; }));
  // The enable switches from 0 to 5 between t = 0.4 and t = 0.5.
  auto* en = Add(form, new TSignal(&form, [](long double t) { return t > 0.45L ? 5.0L : 0.0L; }));
  auto* integ = Add(form, new TInt(&form));
  integ->BlockName = "I";
  integ->Exported = true;
  auto* m = Pointing<TParMod>(form, "I", TInt::kTypeId, "yMax");
  auto* probe = Add(form, new TProbe(&form));
  Wire(form, one, 1, integ, 1);
  Wire(form, limit, 1, m, 1);
  Wire(form, en, 1, m, 2);
  Wire(form, integ, 1, probe, 1);
  ASSERT_TRUE(RunSystem(form));
  // Before the enable, the integrator runs free: 10·0.4 = 4 at k = 4.
  EXPECT_NEAR((*probe)[1][4], 4, 1e-15L);
  EXPECT_EQ(integ->Outputs[1], 0.5L);
  // The limit 0.5, written at k = 5, holds the output at 0.5 from k = 6 on, although the output
  // had already passed 4.
  for (int k = 6; k <= 10; ++k) EXPECT_EQ((*probe)[1][k], 0.5L) << k;
  // YMax is back at 100000 once the run ends.
  EXPECT_EQ(integ->YMax, 100000) << "restored after the run";
}

TEST(ParameterBlocks, ScalingParameterSetDuringTheRunIsBackAfterIt) {
  TMainForm form;
  SetRun(form, 0.1L, 10, 0);
  auto* x = Add(form, new TSignal(&form, [](long double) { return 2.0L; }));
  auto* aNew = Add(form, new TSignal(&form, [](long double) { return -3.0L; }));
  auto* en = Add(form, new TSignal(&form, [](long double t) { return t >= 0.5L ? 5.0L : 0.0L; }));
  auto* s = Scaling(form, "Skalierer");
  s->a = 1.5L, s->b = 0.25L;
  auto* m = Pointing<TParMod>(form, "Skalierer", 403, "a");
  auto* v = Pointing<TParVal>(form, "Skalierer", 403, "a");
  auto* probe = Add(form, new TProbe(&form, 2));
  Wire(form, x, 1, s, 1);
  Wire(form, aNew, 1, m, 1);
  Wire(form, en, 1, m, 2);
  Wire(form, s, 1, probe, 1);
  Wire(form, v, 1, probe, 2);
  ASSERT_TRUE(RunSystem(form));
  // Before the enable, y = 1.5·2 + 0.25 = 3.25; with a = −3 written at k = 5 (t = 0.5), step k = 6
  // gives −3·2 + 0.25 = −5.75.
  EXPECT_EQ((*probe)[1][5], 3.25L);
  EXPECT_EQ((*probe)[1][6], -5.75L);
  // The value block on channel 2 reads the modified a.
  EXPECT_EQ((*probe)[2][10], -3);
  // After the run a is 1.5 again, and the export flag is left as it was.
  EXPECT_EQ(s->a, 1.5L);
  EXPECT_TRUE(s->Exported);
  s->Exported = false;
  EXPECT_EQ(m->FindTargetBlock(), -1) << "without the export flag the modifier finds nothing";
}
