// Named signal links: binding by name without regard to case and by scope, the uniqueness of
// drain names (compared exactly), the value carried from drain to source, and the evaluation order, in which a
// source waits for its drain (so a source feeding its own drain without delay is a loop).
#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "shell/EvalOrder.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// Adds a drain named `name` under superblock `parent`, where -1 places it at the top level as the
// scope cases below use it; `global` decides whether sources outside that superblock may bind it.
TSenke* Drain(TSourceForm& f, const std::string& name, bool global, int32_t parent = -1) {
  auto* d = f.Add<TSenke>(parent);
  d->BlockName = name;
  d->Global = global;
  return d;
}

// Adds a source the same way; its Global flag takes part in scope matching just as the drain's
// does.
TQuelle* Source(TSourceForm& f, const std::string& name, bool global, int32_t parent = -1) {
  auto* s = f.Add<TQuelle>(parent);
  s->BlockName = name;
  s->Global = global;
  return s;
}

// The run's evaluation order: 1-based block numbers, or an empty list for an algebraic loop.
std::vector<int> EvalOrder(TMainForm& form) {
  std::vector<int32_t> order;
  if (!shell::OrderBlocks(form.BlockList, order)) return {};
  // Copies the int32_t numbers into ints so the result compares directly with the std::vector<int>
  // literals in the tests.
  return std::vector<int>(order.begin(), order.end());
}

}  // namespace

TEST(NamedLinks, SourcesBindByNameIgnoringCaseAndByScope) {
  struct Case {
    const char* what;
    bool sourceGlobal;
    int32_t sourceParent;
    bool drainGlobal;
    int32_t drainParent;
    bool binds;
  };
  // By these cases, a global drain is bound from any scope, but only by a global source when the
  // source is at the top. A local drain is bound only from its own superblock, whatever the
  // source's flag. Two locals at the top bind.
  const Case cases[] = {
      {"global Speed to global SPEED inside a superblock", true, -1, true, 3, true},
      {"local source at top, global drain inside a superblock", false, -1, true, 3, false},
      {"local drain in 3, local source in 3", false, 3, false, 3, true},
      {"local drain in 3, global source in 3", true, 3, false, 3, true},
      {"local drain in 3, global source at top", true, -1, false, 3, false},
      {"local drain in 3, local source in 4", false, 4, false, 3, false},
      {"both local at top", false, -1, false, -1, true},
  };
  for (const Case& c : cases) {
    TSourceForm f;
    TSenke* d = Drain(f, "SPEED", c.drainGlobal, c.drainParent);
    TQuelle* s = Source(f, "Speed", c.sourceGlobal, c.sourceParent);
    // CanSimulate does the binding. On success, input 1 points at the drain's output 1. On failure
    // the link stays null and exactly one error box is shown.
    EXPECT_EQ(s->CanSimulate(), c.binds) << c.what;
    EXPECT_EQ(s->Inputs[1].Source, c.binds ? d : nullptr) << c.what;
    if (c.binds) {
      EXPECT_EQ(s->Inputs[1].Output, 1);
      EXPECT_TRUE(f.Ui.Boxes().empty());
    } else {
      ASSERT_EQ(f.Ui.Boxes().size(), 1u) << c.what;
      // The message carries the source's name as written ("Speed"), not the drain's spelling.
      EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1227) + "Speed: " + Txt(1117));
      EXPECT_EQ(f.Ui.Boxes()[0].Caption, Txt(1116));
      EXPECT_EQ(f.Ui.Boxes()[0].Flags, MB_OK | MB_ICONERROR);
    }
  }
}

TEST(NamedLinks, DrainNamesAreUniqueWithinTheirScopeComparedExactly) {
  struct Case {
    const char* what;
    const char* name1;
    bool global1;
    int32_t parent1;
    const char* name2;
    bool global2;
    int32_t parent2;
    bool accepted;
  };
  // Duplicates here are global drains in any scope, local drains sharing a superblock, and a
  // global and a local drain with the same exact name. Names differing only in case never clash,
  // also for non-ASCII letters.
  const Case cases[] = {
      {"two global drains A", "A", true, -1, "A", true, 2, false},
      {"two local drains A in different superblocks", "A", false, 2, "A", false, 3, true},
      {"two local drains A in one superblock", "A", false, 2, "A", false, 2, false},
      // Names differing in case only are different drains.
      {"global A and global a", "A", true, -1, "a", true, -1, true},
      {"global A and local a elsewhere", "A", true, -1, "a", false, 4, true},
      {"Öl and öL", "Öl", true, -1, "öL", true, -1, true},
      {"global Öl and local Öl elsewhere", "Öl", true, -1, "Öl", false, 4, false},
      {"A and B", "A", true, -1, "B", true, -1, true},
  };
  for (const Case& c : cases) {
    TSourceForm f;
    TSenke* d1 = Drain(f, c.name1, c.global1, c.parent1);
    TSenke* d2 = Drain(f, c.name2, c.global2, c.parent2);
    // Both drains of a clashing pair refuse the run. The first box names name1, which equals name2
    // in every refused case.
    EXPECT_EQ(d1->CanSimulate(), c.accepted) << c.what;
    EXPECT_EQ(d2->CanSimulate(), c.accepted) << c.what;
    if (!c.accepted) {
      ASSERT_FALSE(f.Ui.Boxes().empty());
      EXPECT_EQ(f.Ui.Boxes()[0].Text, Txt(1591) + ": " + c.name1) << c.what;
      EXPECT_EQ(f.Ui.Boxes()[0].Caption, Txt(1116));
    }
  }
}

TEST(NamedLinks, DrainsDifferingInCaseOnlyAreAcceptedAndEverySourceBindsTheLaterOne) {
  TSourceForm f;
  TSenke* upper = Drain(f, "A", true);
  TSenke* lower = Drain(f, "a", true);
  TQuelle* sourceUpper = Source(f, "A", true);
  TQuelle* sourceLower = Source(f, "a", true);
  EXPECT_TRUE(upper->CanSimulate());
  EXPECT_TRUE(lower->CanSimulate());
  ASSERT_TRUE(sourceUpper->CanSimulate());
  ASSERT_TRUE(sourceLower->CanSimulate());
  EXPECT_TRUE(f.Ui.Boxes().empty());
  // Binding ignores case, so both sources match both drains. Each one ends on the drain added
  // later.
  EXPECT_EQ(sourceUpper->Inputs[1].Source, lower);
  EXPECT_EQ(sourceLower->Inputs[1].Source, lower);
}

TEST(NamedLinks, DrainValueReachesTheSourceAndAPassiveDrainGivesZero) {
  TSourceForm f;
  auto* c = f.Add<TConst>();
  c->C = 3.5L;
  TSenke* d = Drain(f, "x", true);
  TQuelle* s = Source(f, "X", true);
  Wire(c, 1, d, 1);
  ASSERT_TRUE(d->CanSimulate());
  ASSERT_TRUE(s->CanSimulate());
  // The constant, then the drain, then the source are stepped in that order, so the drain holds
  // 3.5 before the source reads it.
  RunSteps(f.Form, {c, d, s}, 2, [](int, long double) {});
  EXPECT_EQ(s->Outputs[1], 3.5L);
  d->Passive = true;
  // A passive drain still stays linked, yet the source reads 0 from it.
  s->Simulate(1, 1);
  EXPECT_EQ(s->Outputs[1], 0.0L);
}

TEST(NamedLinks, ARebindDropsTheLinkToADrainThatIsGone) {
  TSourceForm f;
  TSenke* d = Drain(f, "x", true);
  TQuelle* s = Source(f, "x", true);
  ASSERT_TRUE(s->CanSimulate());
  d->BlockName = "y";
  // Renaming the drain makes the rebind fail, and the failed rebind clears the old link instead of
  // keeping it. A source without a link then outputs 0.
  EXPECT_FALSE(s->CanSimulate());
  EXPECT_EQ(s->Inputs[1].Source, nullptr);
  s->Simulate(0, 1);
  EXPECT_EQ(s->Outputs[1], 0.0L);
}

TEST(NamedLinks, SourceIsOrderedAfterItsDrainAndAFeedbackWithoutDelayIsALoop) {
  // const -> drain "x" ... source "x" -> junction: the drain comes first.
  {
    TSourceForm f;
    TQuelle* s = Source(f, "x", true);         // 1
    auto* j = f.Add<TJunction>();              // 2
    TSenke* d = Drain(f, "x", true);           // 3
    auto* c = f.Add<TConst>();                 // 4
    Wire(s, 1, j, 1);
    Wire(c, 1, d, 1);
    ASSERT_TRUE(s->CanSimulate());
    // The order 4, 3, 1, 2 gives constant, drain, source, junction. The source comes after its
    // drain although no wire joins them.
    EXPECT_EQ(EvalOrder(f.Form), (std::vector<int>{4, 3, 1, 2}));
  }
  // source "x" -> junction -> drain "x": an algebraic loop.
  {
    TSourceForm f;
    TQuelle* s = Source(f, "x", true);
    auto* j = f.Add<TJunction>();
    TSenke* d = Drain(f, "x", true);
    Wire(s, 1, j, 1);
    Wire(j, 1, d, 1);
    ASSERT_TRUE(s->CanSimulate());
    EXPECT_TRUE(EvalOrder(f.Form).empty());
    // A passive junction breaks it.
    j->Passive = true;
    // Once the junction is passive the loop is gone. The order becomes junction (2), drain (3),
    // source (1).
    EXPECT_EQ(EvalOrder(f.Form), (std::vector<int>{2, 3, 1}));
  }
}
