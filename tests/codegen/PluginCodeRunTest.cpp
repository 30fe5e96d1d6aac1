// A plug-in block whose library hands over its own C text: the generated program, compiled
// strictly and run under the sanitizers, follows the engine's run of the same library to the
// last bit in long double (dyadic parameters and step, so that the step coefficient is exact on
// both sides and every other operation is the same).
#include <cmath>

#include "blocks/coupling/userdll/User1.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// A plug-in block bound to `library` from the test plug-ins' folder, not yet in the diagram.
coupling::TUser1* BoundBlock(TEngineCompare& e, TScriptedUiServices& ui, const char* library) {
  e.Form.Ui = &ui;
  e.Form.SearchPaths.push_back(VELIX_USERDLL_PLUGINS);
  auto* block = new coupling::TUser1(&e.Form);
  block->BlockName = "Nachlauf";
  block->DllFileName = library;
  block->BindPlugInExports();
  block->PlaceOnDiagram(false);
  block->TakePortCounts();
  return block;
}

struct TLagCase {
  const char* Name;
  const char* Library;
  int Inputs;
  bool Limited;
};

class PluginCodeRun : public ::testing::TestWithParam<TLagCase> {};

TEST_P(PluginCodeRun, CompiledTextFollowsTheEnginesRunOfTheLibrary) {
  const TLagCase& c = GetParam();
  TEngineCompare e(0.125L, 0, 2);
  TScriptedUiServices ui;
  auto* lag = BoundBlock(e, ui, c.Library);
  ASSERT_TRUE(lag->Bound()) << c.Library;
  ASSERT_EQ(lag->NumInputs, c.Inputs);
  // K, T, lower and upper limit, initial value (outside the limits: the limiter acts at once).
  const long double values[] = {1.5L, 0.5L, -0.75L, 1.25L, 2.0L};
  for (int k = 0; k < 5; ++k) lag->Params.FloatValue[k] = values[k];
  lag->Params.SwitchValue[0] = c.Limited ? 1 : 0;

  std::vector<model::TBlock*> sources;
  const long double scale = 1.25L / c.Inputs;
  for (int j = 0; j < c.Inputs; ++j)
    sources.push_back(e.Source([j, scale](int k) { return scale * std::sin(0.45L * k + j * j * 0.01L); }));
  e.Marked(lag, sources);

  const std::string failure = e.RunSanitized();
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(e.Engine.size(), 1u);
  ASSERT_EQ(e.Engine[0].size(), static_cast<size_t>(e.Steps + 1));
  e.ExpectClose(0.0L, c.Name);
  // The run reaches both limits with the limiter on and goes past them without it.
  const auto [lo, hi] = std::minmax_element(e.Engine[0].begin(), e.Engine[0].end());
  EXPECT_EQ(*lo < -0.75L, !c.Limited) << *lo;
  EXPECT_EQ(*hi > 1.25L, !c.Limited) << *hi;
  if (c.Limited) {
    EXPECT_EQ(*lo, -0.75L);
    EXPECT_EQ(*hi, 1.25L);
  }
}

INSTANTIATE_TEST_SUITE_P(Lag, PluginCodeRun,
                         ::testing::Values(TLagCase{"OneInputLimited", "LAGCODE.DLL", 1, true},
                                           TLagCase{"OneInputFree", "LAGCODE.DLL", 1, false},
                                           TLagCase{"TwelveInputsLimited", "LAGCODE12.DLL", 12, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every directive of every pass, every assignment kind and "%i1".."%i12" on a twelve-input
// block: what each pass adds to each section, chunk text replaced inline, equals its golden copy
// (VELIX_UPDATE_GOLDEN rewrites it).
TEST(PluginCodeText, EveryDirectiveLandsInItsSection) {
  TEngineCompare e(0.125L, 0, 2);
  TScriptedUiServices ui;
  auto* block = BoundBlock(e, ui, "LAGDIRECTIVES.DLL");
  ASSERT_TRUE(block->Bound());
  std::vector<model::TBlock*> sources;
  for (int j = 0; j < 12; ++j) sources.push_back(e.Source([](int) { return 0.0L; }));
  e.Marked(block, sources);
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(e.Form, ui, env));
  TCodeGenerator g(e.Form, e.Config, e.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  g.AnalyseIO();
  const TEmitter* emit = ProgramEmitters().Find(coupling::TUser1::kTypeId);
  ASSERT_NE(emit, nullptr);
  const int32_t index = e.Form.BlockList.IndexOf(block);

  const std::vector<std::pair<std::string, std::string>> sections = {
      {"Define", "Define"},           {"ConstDefine", "ConstDefine"}, {"Include", "Include"},
      {"ConstInclude", "ConstInclude"}, {"Fcts", "Fcts"},             {"header", e.Config.Params.ConstFileName},
      {"body", e.Config.Params.CFileName}};
  std::string got;
  for (int pass = 0; pass <= 8; ++pass) {
    // Lines are added, or (assignments of the "appended" kinds) the last line grows.
    std::vector<size_t> before;
    std::vector<std::string> last;
    for (const auto& s : sections) {
      const std::vector<std::string>& lines = g.Section(s.second).Lines;
      before.push_back(lines.size());
      last.push_back(lines.empty() ? std::string() : lines.back());
    }
    ASSERT_EQ((*emit)(g, *block, index, pass), 0) << "pass " << pass << ": " << g.ErrorText();
    for (size_t k = 0; k < sections.size(); ++k) {
      const std::vector<std::string>& lines = g.Section(sections[k].second).Lines;
      const bool grown = before[k] > 0 && lines[before[k] - 1] != last[k];
      if (lines.size() == before[k] && !grown) continue;
      got += "== pass " + std::to_string(pass) + ", " + sections[k].first + "\n";
      for (size_t l = grown ? before[k] - 1 : before[k]; l < lines.size(); ++l) got += lines[l] + "\n";
    }
  }
  EXPECT_EQ(g.ErrorCode, 0) << g.ErrorText();
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(got.find("%i" + std::to_string(n)), std::string::npos) << n;
  const std::string golden = FixtureDir() + "/golden/plugin_directives.txt";
  if (std::getenv("VELIX_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
  EXPECT_EQ(got, ReadAll(golden)) << golden;
}

}  // namespace
}  // namespace velix::codegen::test
