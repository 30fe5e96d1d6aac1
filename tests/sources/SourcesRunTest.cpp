// The source blocks inside whole runs of the run command: checks, evaluation order with named
// links, the refusal of an algebraic loop through a source and its own drain, and the VCO's
// step-size control over two runs.
#include <algorithm>
#include <cmath>

#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/Vco.h"
#include "foundation/FormulaErrors.h"
#include "platform/Clock.h"
#include "shell/EvalOrder.h"
#include "shell/RunEnvironment.h"
#include "shell/SimulationRun.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// One run command on the form, unattended, with the form's scripted interface.
bool RunCommand(TSourceForm& f) {
  shell::TRunEnvironment env;
  TFakeClock clock;
  shell::TSimulationRun run(f.Form, f.Ui, clock, env);
  return run.RunToEnd();
}

}  // namespace

TEST(SourcesRun, NamedLinkCarriesTheSumAcrossTheDiagram) {
  TSourceForm f;
  f.Form.StepSize = 0.5L;
  f.Form.EndTime = 2;
  // List order puts the source and its reader first: the order must still run the drain first.
  auto* q = f.Add<TQuelle>();
  q->BlockName = "Summe";
  auto* t = f.Add<TSimTime>();
  auto* j = f.Add<TJunction>();
  auto* d = f.Add<TSenke>();
  d->BlockName = "SUMME";
  auto* c = f.Add<TConst>();
  c->C = 10;
  auto* reader = f.Add<TJunction>();
  reader->Operation = TJunction::kProduct;
  Wire(t, 1, j, 1);
  Wire(c, 1, j, 2);
  j->Negate[2] = 1;
  Wire(j, 1, d, 1);
  Wire(q, 1, reader, 1);
  Wire(c, 1, reader, 2);
  ASSERT_TRUE(RunCommand(f)) << (f.Ui.Boxes().empty() ? "" : f.Ui.Boxes()[0].Text);
  // At t = 2: (2 - 10) through the link, times 10.
  EXPECT_EQ(q->Outputs[1], -8.0L);
  EXPECT_EQ(reader->Outputs[1], -80.0L);
  const auto& order = f.Form.EvalOrder;
  auto pos = [&](model::TBlock* b) { return std::find(order.begin(), order.end(), b->GetIndex() + 1) - order.begin(); };
  EXPECT_LT(pos(d), pos(q));
  EXPECT_LT(pos(q), pos(reader));
}

TEST(SourcesRun, ASourceFeedingItsOwnDrainWithoutDelayIsAnAlgebraicLoop) {
  TSourceForm f;
  auto* q = f.Add<TQuelle>();
  q->BlockName = "x";
  auto* j = f.Add<TJunction>();
  auto* d = f.Add<TSenke>();
  d->BlockName = "x";
  auto* other = f.Add<TConst>();
  Wire(q, 1, j, 1);
  Wire(j, 1, d, 1);
  EXPECT_FALSE(RunCommand(f));
  ASSERT_EQ(f.Ui.Boxes().size(), 1u);
  EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1124));
  std::vector<int32_t> loop = shell::FindAlgebraicLoop(f.Form.BlockList);
  std::sort(loop.begin(), loop.end());
  EXPECT_EQ(loop, (std::vector<int32_t>{q->GetIndex(), j->GetIndex(), d->GetIndex()}));
  EXPECT_FALSE(other->Selected);
  EXPECT_TRUE(q->Selected && j->Selected && d->Selected);
}

TEST(SourcesRun, BlockChecksRefuseTheRun) {
  {
    TSourceForm f;
    auto* g = f.Add<TGenerator>();
    g->TPeriod = 0;
    EXPECT_FALSE(RunCommand(f));
  }
  {
    TSourceForm f;
    f.Add<TFileInput>();  // "*.SIM"
    EXPECT_FALSE(RunCommand(f));
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1224) + "FILEINPUT");
  }
  {
    TSourceForm f;
    for (const char* name : {"Wert", "Wert"}) f.Add<TSenke>()->BlockName = name;
    EXPECT_FALSE(RunCommand(f));
    ASSERT_EQ(f.Ui.Boxes().size(), 1u);
    EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1591) + ": Wert");
  }
}

TEST(SourcesRun, VcoStepControlSetsTheNextRunsStepSize) {
  TSourceForm f;
  f.Form.StepSize = 0.1L;
  f.Form.EndTime = 1;
  auto* c = f.Add<TConst>();
  c->C = 10;
  auto* v = f.Add<TVCO>();
  v->StepControl = 1;
  Wire(c, 1, v, 1);
  ASSERT_TRUE(RunCommand(f));
  EXPECT_EQ(f.Form.StepTotal, 10);
  EXPECT_EQ(v->LastOmega, 10.0L);
  ASSERT_TRUE(RunCommand(f));
  EXPECT_EQ(f.Form.StepTotal, 500);  // 0.02 / 10 per step over the same end time
  EXPECT_EQ(f.Form.StepSize, 0.1L);  // the user's step size again after the run
  // Over 500 steps of 0.002 the phase went round 10 rad: the closed form at t = 1.
  EXPECT_NEAR(v->Outputs[1], std::sin(10.0L), 1e-12L);
}

// A formula that does not compile does not refuse the run: its message goes through the
// form's interface at run start, and the first evaluation asks the stop question (Yes ends the
// run); after the run the sink installed before is back.
TEST(SourcesRun, BadFormulaShowsItsMessageAndAsksThroughTheFormsUi) {
  std::vector<int32_t> outer;
  SetFormulaMessageSink([&outer](int32_t text, int32_t) { outer.push_back(text); });
  TSourceForm f;
  f.Form.StepSize = 0.5L;
  f.Form.EndTime = 2;
  auto* g = f.Add<TGenerator>();
  g->SignalType = TGenerator::kFormula;
  g->Formula = "x+1";
  f.Ui.QueueAnswer(IDOK);
  f.Ui.QueueAnswer(IDYES);
  RunCommand(f);
  ASSERT_EQ(f.Ui.Boxes().size(), 2u);
  EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1212));  // unknown name
  EXPECT_EQ(f.Ui.Boxes()[0].Caption, Txt(1206));
  EXPECT_EQ(f.Ui.Boxes()[0].Flags & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_EQ(f.Ui.Boxes()[1].Text, "GENERATOR: " + Txt(1212) + "\n\r" + Txt(1470));
  EXPECT_EQ(f.Ui.Boxes()[1].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(outer.empty());

  const size_t shown = f.Ui.Boxes().size();
  EXPECT_FALSE(g->CompileSignalFormula());
  EXPECT_EQ(f.Ui.Boxes().size(), shown);
  EXPECT_EQ(outer, std::vector<int32_t>{1212});
  SetFormulaMessageSink(nullptr);
}
