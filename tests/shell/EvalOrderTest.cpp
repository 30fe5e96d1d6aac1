// Evaluation order and algebraic loops: random diagrams against networkx, and the cases the
// order must get right by construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "blocks/sources_dynamic/NamedLinks.h"
#include "shell/EvalOrder.h"
#include "platform/rtl/Rounding.h"
#include "shell/RunChecks.h"
#include "shell/RunMessages.h"
#include "tests/shell/ReferenceOrder.h"
#include "tests/shell/RunFixture.h"

namespace velix::shell::test {
namespace {

struct TTableBlock {
  int32_t Type = 0;
  bool Delay = false, Passive = false;
  std::string Name;
  std::vector<int> Sources;
};

struct TTableGraph {
  int Number = 0;
  bool Cycle = false;
  std::vector<TTableBlock> Blocks;
  std::set<std::pair<int, int>> Edges;  // (source, reader)
};

std::vector<TTableGraph> ReadLoopTable() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/loop_table.txt");
  std::vector<TTableGraph> graphs;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "graph") {
      TTableGraph g;
      std::string blocksWord, cycleWord;
      int count = 0, cycle = 0;
      s >> g.Number >> blocksWord >> count >> cycleWord >> cycle;
      g.Cycle = cycle != 0;
      graphs.push_back(g);
    } else if (word == "block") {
      TTableBlock b;
      int index = 0, delay = 0, passive = 0, inputs = 0;
      s >> index >> b.Type >> delay >> passive >> b.Name >> inputs;
      b.Delay = delay != 0;
      b.Passive = passive != 0;
      b.Sources.resize(static_cast<size_t>(inputs));
      for (int& source : b.Sources) s >> source;
      graphs.back().Blocks.push_back(b);
    } else if (word == "edge") {
      int u = 0, v = 0;
      s >> u >> v;
      graphs.back().Edges.insert({u, v});
    }
  }
  return graphs;
}

void Build(TRunBench& bench, const TTableGraph& g) {
  std::vector<TTestBlock*> blocks;
  for (const auto& b : g.Blocks) {
    const int outputs = b.Type == kTypeNamedDrain ? 0 : 1;
    blocks.push_back(bench.Add(b.Name, static_cast<int>(b.Sources.size()), outputs, b.Delay, b.Type, b.Passive));
  }
  for (size_t i = 0; i < g.Blocks.size(); ++i)
    for (size_t k = 0; k < g.Blocks[i].Sources.size(); ++k)
      if (int s = g.Blocks[i].Sources[k]; s >= 0) TRunBench::Wire(blocks[static_cast<size_t>(s)], blocks[i], static_cast<int>(k + 1));
}

// The order of an acyclic diagram: every block once, each dependency before its reader, the
// parameter modifiers last.
void ExpectTopological(const TTableGraph& g, const std::vector<int32_t>& order) {
  const auto n = g.Blocks.size();
  ASSERT_EQ(order.size(), n);
  std::vector<int> position(n, -1);
  for (size_t p = 0; p < n; ++p) {
    const int32_t i = order[p] - 1;
    ASSERT_TRUE(i >= 0 && static_cast<size_t>(i) < n);
    ASSERT_EQ(position[static_cast<size_t>(i)], -1) << "block " << i << " twice";
    position[static_cast<size_t>(i)] = static_cast<int>(p);
  }
  for (auto [u, v] : g.Edges) EXPECT_LT(position[static_cast<size_t>(u)], position[static_cast<size_t>(v)]) << u << " -> " << v;
  size_t parMods = 0;
  for (const auto& b : g.Blocks) parMods += b.Type == kTypeParameterModifier;
  for (size_t p = n - parMods; p < n; ++p) EXPECT_EQ(g.Blocks[static_cast<size_t>(order[p] - 1)].Type, kTypeParameterModifier);
}

// The loop found is a ring of blocks without delay, each reading the next one through an input
// (a named source the drain of its name). The search follows every such block, passive ones and
// parameter modifiers too, though the order waits for none of them.
void ExpectRealLoop(const TTableGraph& g, const std::vector<int32_t>& loop) {
  ASSERT_FALSE(loop.empty());
  EXPECT_EQ(std::set<int32_t>(loop.begin(), loop.end()).size(), loop.size());
  auto upper = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  };
  for (size_t j = 0; j < loop.size(); ++j) {
    const int reader = loop[j], source = loop[(j + 1) % loop.size()];
    const TTableBlock& r = g.Blocks[static_cast<size_t>(reader)];
    const TTableBlock& s = g.Blocks[static_cast<size_t>(source)];
    EXPECT_FALSE(r.Delay) << reader;
    const bool reads = r.Type == kTypeNamedSource
                           ? s.Type == kTypeNamedDrain && upper(s.Name) == upper(r.Name)
                           : std::find(r.Sources.begin(), r.Sources.end(), source) != r.Sources.end();
    EXPECT_TRUE(reads) << source << " -> " << reader << " is no input";
  }
}

TEST(EvalOrder, RandomDiagramsAgreeWithNetworkx) {
  const auto graphs = ReadLoopTable();
  ASSERT_GE(graphs.size(), 300u);
  int withLoop = 0;
  for (const auto& g : graphs) {
    SCOPED_TRACE("graph " + std::to_string(g.Number));
    TRunBench bench;
    Build(bench, g);
    ASSERT_TRUE(CheckBlocks(bench.Form, bench.Ui));
    std::vector<int32_t> reference;
    const bool referenceOrdered = ReferenceOrder(bench.Form.BlockList, reference);
    const bool ordered = ComputeEvalOrder(bench.Form, bench.Ui, bench.Env);
    ASSERT_EQ(ordered, !g.Cycle);
    EXPECT_EQ(referenceOrdered, ordered);
    EXPECT_EQ(bench.Form.EvalOrder, reference) << "differs from whole passes";

    if (ordered) {
      ExpectTopological(g, bench.Form.EvalOrder);
      EXPECT_TRUE(bench.Ui.Boxes().empty());
      continue;
    }
    ++withLoop;
    ASSERT_EQ(bench.Ui.Boxes().size(), 1u);
    EXPECT_EQ(bench.Ui.Boxes()[0].Text, LoadResString(kMsgAlgebraicLoop));
    // The loop search reads the Placed flags the order left.
    const auto loop = FindAlgebraicLoop(bench.Form.BlockList);
    ExpectRealLoop(g, loop);
    std::set<int32_t> selected;
    for (int32_t i = 0; i < bench.Form.BlockList.Count(); ++i)
      if (bench.Form.BlockList.Get(i)->Selected) selected.insert(i);
    EXPECT_EQ(selected, std::set<int32_t>(loop.begin(), loop.end()));
  }
  EXPECT_GT(withLoop, 80);
  EXPECT_GT(static_cast<int>(graphs.size()) - withLoop, 150);
}

// Src -> Sum(input 1); the feedback block F reads Sum and feeds Sum's input 2; Scope reads F.
struct TFeedback {
  TRunBench Bench;
  TTestBlock *Sum, *Feedback, *Src, *Scope;
  explicit TFeedback(bool feedbackDelay) {
    Scope = Bench.Add("Scope", 1, 0);
    Sum = Bench.Add("Sum", 2, 1);
    Feedback = Bench.Add(feedbackDelay ? "PT1" : "P", 1, 1, feedbackDelay);
    Src = Bench.Add("Src", 0, 1);
    TRunBench::Wire(Src, Sum, 1);
    TRunBench::Wire(Feedback, Sum, 2);
    TRunBench::Wire(Sum, Feedback, 1);
    TRunBench::Wire(Feedback, Scope, 1);
  }
};

TEST(EvalOrder, FeedbackThroughDelayIsOrdered) {
  TFeedback d(true);
  ASSERT_TRUE(ComputeEvalOrder(d.Bench.Form, d.Bench.Ui, d.Bench.Env));
  // Pass 1: Scope waits for PT1 (later in the list), PT1 and Src are ready; pass 2: Scope, Sum.
  EXPECT_EQ(d.Bench.Form.EvalOrder, (std::vector<int32_t>{3, 4, 1, 2}));
  EXPECT_TRUE(d.Bench.Ui.Boxes().empty());
}

TEST(EvalOrder, FeedbackWithoutDelayIsRefusedAndShown) {
  TFeedback d(false);
  d.Sum->xPos = 100, d.Sum->yPos = 50;
  d.Feedback->xPos = 400, d.Feedback->yPos = 300;
  d.Scope->Selected = true;
  EXPECT_FALSE(ComputeEvalOrder(d.Bench.Form, d.Bench.Ui, d.Bench.Env));
  ASSERT_EQ(d.Bench.Ui.Boxes().size(), 1u);
  EXPECT_EQ(d.Bench.Ui.Boxes()[0].Text, "Das System enthält eine algebraische Schleife!");
  EXPECT_EQ(d.Bench.Ui.Boxes()[0].Caption, "RT-VELIX");
  EXPECT_EQ(d.Bench.Ui.Boxes()[0].Flags, MB_ICONERROR);
  // The loop's blocks are selected; the source before it and the scope behind it are not.
  EXPECT_TRUE(d.Sum->Selected && d.Feedback->Selected);
  EXPECT_FALSE(d.Src->Selected || d.Scope->Selected);
  ASSERT_EQ(d.Bench.Env.Loops.size(), 1u);
  const TLoopDisplay& shown = d.Bench.Env.Loops[0];
  EXPECT_EQ(shown.Union, (TRect{100, 50, 471, 351}));
  // Fits: centred on the union, halves to even: 285.5 - 400 -> -114, 200.5 - 300 -> -100.
  EXPECT_EQ(LoopScrollPosition(shown, 800, 600), (TPoint{-114, -100}));
  // Too large: centred on the last loop block's rectangle.
  const TRect& last = shown.LastRect;
  const TPoint p = LoopScrollPosition(shown, 200, 200);
  EXPECT_EQ(p.X, static_cast<int>(rtl::Round((last.Left + last.Right) / 2.0L - 100)));
  EXPECT_EQ(p.Y, static_cast<int>(rtl::Round((last.Top + last.Bottom) / 2.0L - 100)));
}

// The loop search follows every block that has inputs and no delay, whether passive or not, and
// shows the first loop it meets in list order: a ring of two blocks through a passive one (which
// the order itself passes) is shown when it comes first; a ring through a delay never is.
TEST(EvalOrder, LoopSearchFollowsEveryBlockWithoutDelay) {
  struct TCase {
    bool PassiveFirst;  // the ring through a passive block lies before the real loop in the list
    bool Delay;         // the first ring's other block has a delay instead
    std::vector<std::string> Shown;
  };
  const TCase cases[] = {
      {true, false, {"A", "B"}},
      {false, false, {"C", "D"}},
      {true, true, {"C", "D"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.PassiveFirst) + std::to_string(c.Delay));
    TRunBench bench;
    auto ring = [&](const char* first, const char* second, bool passive, bool delay) {
      auto* a = bench.Add(first, 1, 1, false, 500, passive);
      auto* b = bench.Add(second, 1, 1, delay);
      TRunBench::Wire(b, a);
      TRunBench::Wire(a, b);
    };
    if (c.PassiveFirst) ring("A", "B", true, c.Delay);
    ring("C", "D", false, false);
    if (!c.PassiveFirst) ring("A", "B", true, c.Delay);
    EXPECT_FALSE(ComputeEvalOrder(bench.Form, bench.Ui, bench.Env));
    std::vector<std::string> selected;
    for (int32_t i = 0; i < bench.Form.BlockList.Count(); ++i)
      if (bench.Form.BlockList.Get(i)->Selected) selected.push_back(bench.Form.BlockList.Get(i)->BlockName);
    EXPECT_EQ(selected, c.Shown);
  }
}

// A named source leads the loop search to the first drain of its name in list order (names
// without regard to case, in its scope), while the run check binds it to the last one: with two
// drains "sig" and "SIG", the ring through the first is the one shown.
TEST(EvalOrder, NamedSourceLeadsTheSearchToTheFirstDrainOfItsName) {
  TRunBench bench;
  auto& f = bench.Form;
  auto add = [&f](model::TBlock* b, const char* name) {
    b->BlockName = name;
    f.BlockList.Add(b);
    return b;
  };
  auto* source = add(new blocks::TQuelle(&f, 25, 25, false, -1), "sig");
  auto* gain = bench.Add("P1");
  auto* first = add(new blocks::TSenke(&f, 25, 25, false, -1), "sig");
  auto* last = add(new blocks::TSenke(&f, 25, 25, false, -1), "SIG");
  auto* c = bench.Add("C");
  auto* d = bench.Add("D");
  TRunBench::Wire(source, gain);
  TRunBench::Wire(gain, first);
  TRunBench::Wire(c, last);
  TRunBench::Wire(d, c);
  TRunBench::Wire(c, d);
  ASSERT_TRUE(CheckBlocks(f, bench.Ui)) << ::testing::PrintToString(bench.Ui.Boxes().size());
  ASSERT_EQ(source->Inputs[1].Source, last);
  EXPECT_FALSE(ComputeEvalOrder(f, bench.Ui, bench.Env));
  std::vector<std::string> selected;
  for (int32_t i = 0; i < f.BlockList.Count(); ++i)
    if (f.BlockList.Get(i)->Selected) selected.push_back(f.BlockList.Get(i)->BlockName);
  EXPECT_EQ(selected, (std::vector<std::string>{"sig", "P1", "sig"}));
}

TEST(EvalOrder, NamedLinkWithoutDelayClosesALoop) {
  TRunBench bench;
  auto* source = bench.Add("Speed", 0, 1, false, kTypeNamedSource);
  auto* gain = bench.Add("Gain");
  auto* drain = bench.Add("SPEED", 1, 0, false, kTypeNamedDrain);
  TRunBench::Wire(source, gain);
  TRunBench::Wire(gain, drain);
  ASSERT_TRUE(CheckBlocks(bench.Form, bench.Ui));
  EXPECT_FALSE(ComputeEvalOrder(bench.Form, bench.Ui, bench.Env));
  EXPECT_TRUE(source->Selected && gain->Selected && drain->Selected);
}

TEST(EvalOrder, SpecialBlocksComeLastAndPassiveOnesDoNotWait) {
  TRunBench bench;
  auto* parMod = bench.Add("ParMod", 1, 0, false, kTypeParameterModifier);
  auto* super = bench.Add("Super", 1, 1, false, kTypeSuperblock);
  auto* a = bench.Add("A");
  auto* passive = bench.Add("Passive", 1, 1, false, 500, true);
  TRunBench::Wire(a, parMod);
  TRunBench::Wire(a, super);
  TRunBench::Wire(super, a);  // read from a placeholder: no wait
  TRunBench::Wire(passive, passive);
  ASSERT_TRUE(ComputeEvalOrder(bench.Form, bench.Ui, bench.Env));
  EXPECT_EQ(bench.Form.EvalOrder, (std::vector<int32_t>{3, 4, 2, 1}));

  TRunBench only;
  only.Add("ParMod", 0, 0, false, kTypeParameterModifier);
  ASSERT_TRUE(ComputeEvalOrder(only.Form, only.Ui, only.Env));
  EXPECT_EQ(only.Form.EvalOrder, (std::vector<int32_t>{1}));
}

TEST(EvalOrder, LoopThroughSuperblockContentsSelectsTheSuperblock) {
  TRunBench bench;
  auto* sum = bench.Add("Sum", 1, 1);
  auto* super = bench.Add("Super", 1, 1, false, kTypeSuperblock);
  super->xPos = 300;
  TRunBench::Wire(super, sum);
  TRunBench::Wire(sum, super);
  // Expansion: the superblock's contents (one block without delay) join the flat list and
  // take over its wiring; removal restores the top level.
  bench.Env.OnExpand = [&] {
    auto* inner = bench.Add("InnerP");
    inner->ParentIndex = super->GetIndex();
    inner->Inputs[1] = super->Inputs[1];
    sum->Inputs[1] = {inner, 1};
    return true;
  };
  bench.Env.OnRemoveExpanded = [&] {
    bench.Form.BlockList.DeleteAndFree(bench.Form.BlockList.Count() - 1);
    sum->Inputs[1] = {super, 1};
  };
  EXPECT_FALSE(bench.Run.RunToEnd());
  EXPECT_TRUE(sum->Selected && super->Selected);
  EXPECT_EQ(bench.Form.BlockList.Count(), 2);
  EXPECT_FALSE(bench.Form.Running);
  ASSERT_EQ(bench.Env.Loops.size(), 1u);
  EXPECT_EQ(bench.Env.Loops[0].Selected, (std::vector<int32_t>{0, 1}));
}

TEST(EvalOrder, TopLevelAncestorSurvivesMalformedParents) {
  TRunBench bench;
  auto* a = bench.Add("A");
  auto* b = bench.Add("B");
  auto* c = bench.Add("C");
  b->ParentIndex = 0;
  c->ParentIndex = 1;
  EXPECT_EQ(TopLevelAncestor(bench.Form.BlockList, 2), 0);
  a->ParentIndex = 2;  // a cycle of parents
  const int32_t top = TopLevelAncestor(bench.Form.BlockList, 2);
  EXPECT_TRUE(top >= 0 && top < 3);
  c->ParentIndex = 99;  // outside the list
  EXPECT_EQ(TopLevelAncestor(bench.Form.BlockList, 2), 2);
}

}  // namespace
}  // namespace velix::shell::test
