// Generated controllers compiled with gcc and run: they must reproduce the engine's run of the
// same diagram.
#include <cmath>

#include "platform/rtl/Cp1252.h"

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

// The values of one output in the stdio frame's lines "t=...  output: <name> = <value>".
std::vector<long double> OutputSeries(const std::string& text, const std::string& name) {
  std::vector<long double> v;
  std::istringstream in(text);
  std::string line;
  const std::string key = "output: " + name + " = ";
  while (std::getline(in, line)) {
    const auto at = line.find(key);
    if (at != std::string::npos) v.push_back(std::strtold(line.c_str() + at + key.size(), nullptr));
  }
  return v;
}

struct TFloatCase {
  int FloatType;
  long double Tolerance;  // relative; the frame prints 6 digits
};

class StdioFrame : public ::testing::TestWithParam<TFloatCase> {};

TEST_P(StdioFrame, ReproducesTheEngineRun) {
  TChain chain(3.5L);
  chain.Config.Params.FloatType = GetParam().FloatType;
  ASSERT_EQ(chain.Generate(), 0);
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));

  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, chain.Dir.Path.string())) << log;
  ASSERT_EQ(RunProgram({exe}, "3.5\n5\n", out, chain.Dir.Path.string()), 0) << out;

  const std::string pName = rtl::Utf8ToCp1252("Verstärker 1");
  const auto p = OutputSeries(out, pName), d = OutputSeries(out, "Speicher");
  const auto& engineP = chain.ProbeP->Values[0];
  const auto& engineD = chain.ProbeDelay->Values[0];
  ASSERT_EQ(p.size(), engineP.size()) << out;
  ASSERT_EQ(d.size(), engineD.size()) << out;
  for (size_t k = 0; k < p.size(); ++k) {
    EXPECT_NEAR(p[k], engineP[k], 1e-5L * std::fabs(engineP[k]) + 1e-12L) << "P step " << k;
    EXPECT_NEAR(d[k], engineD[k], 1e-5L * std::fabs(engineD[k]) + 1e-12L) << "delay step " << k;
  }
  // The delay starts at its initial value and then follows the gain one step late.
  EXPECT_NEAR(d[0], 0.25L, 1e-6L);
  EXPECT_NEAR(d[1], 8.75L, 1e-6L);
}

INSTANTIATE_TEST_SUITE_P(FloatTypes, StdioFrame,
                         ::testing::Values(TFloatCase{0, 1e-5L}, TFloatCase{1, 1e-5L}, TFloatCase{2, 1e-5L}));

TEST(SimFrame, WritesOneSimFilePerExternalOutputMatchingTheEngine) {
  TChain chain(-1.25L, 0.5L, 2.0L);
  chain.Config.Params.AsExample = 2;
  ASSERT_EQ(chain.Generate(), 0);
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));
  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, chain.Dir.Path.string())) << log;
  ASSERT_EQ(RunProgram({exe}, "-1.25\n5\n", out, chain.Dir.Path.string()), 0) << out;

  const std::vector<std::pair<std::string, const std::vector<long double>*>> files = {
      {"ctrl0.SIM", &chain.ProbeP->Values[0]}, {"ctrl1.SIM", &chain.ProbeDelay->Values[0]}};
  for (const auto& [name, engine] : files) {
    std::istringstream in(ReadAll(chain.Dir / name));
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head.substr(0, 2), "! ") << name;
    std::vector<std::pair<long double, long double>> rows;
    long double t = 0, v = 0;
    while (in >> t >> v) rows.emplace_back(t, v);
    ASSERT_EQ(rows.size(), engine->size()) << name;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_NEAR(rows[k].first, 0.1L * k, 1e-6L) << name << " time " << k;
      EXPECT_NEAR(rows[k].second, (*engine)[k], 1e-5L) << name << " step " << k;
    }
  }
}

TEST(GeneratedCode, NamesWithQuotesPercentAndBackslashesCompileAndPrintAsEntered) {
  TChain chain(1.0L);
  chain.P->BlockName = "Regler 50% \"a\\b\"";
  ASSERT_EQ(chain.Generate(), 0);
  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, chain.Dir.Path.string())) << log;
  ASSERT_EQ(RunProgram({exe}, "1\n2\n", out, chain.Dir.Path.string()), 0) << out;
  EXPECT_EQ(OutputSeries(out, "Regler 50% \"a\\b\"").size(), 3u) << out;
}

TEST(GeneratedCode, RunsCleanUnderAddressAndUndefinedBehaviourSanitizers) {
  TChain chain(2.0L);
  chain.Config.Params.AsExample = 2;
  ASSERT_EQ(chain.Generate(), 0);
  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, chain.Dir.Path.string(),
                      {"-fsanitize=address,undefined", "-fno-sanitize-recover=all"}))
      << log;
  EXPECT_EQ(RunProgram({exe}, "2\n4\n", out, chain.Dir.Path.string()), 0) << out;
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

TEST(IOFileFrame, MainFunctionFromTheDescriptionDrivesTheController) {
  TChain chain(3.5L);
  chain.Config.Params.AsExample = 0;
  chain.Config.Params.MainFctName = "MYMAIN";
  ASSERT_TRUE(chain.Config.LoadIODescription(FixtureDir() + "/io_main.c"));
  ASSERT_TRUE(chain.Config.IODescription[0].IsMain);
  ASSERT_EQ(chain.Generate(), 0);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  EXPECT_NE(c.find("  INVDELTAT=10;\r\n  ctrlinitcontrol(Verstaerker_1_1I1,\r\n"), std::string::npos) << c;
  EXPECT_NE(c.find("    ctrlcontrol(Verstaerker_1_1I1,"), std::string::npos);
  EXPECT_NE(c.find("  ctrlfreecontrol();"), std::string::npos);
  EXPECT_EQ(c.find("#MAINFUNCTION"), std::string::npos);
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));

  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, chain.Dir.Path.string())) << log;
  ASSERT_EQ(RunProgram({exe}, "", out, chain.Dir.Path.string()), 0) << out;
  std::istringstream in(out);
  const auto& eg = chain.ProbeP->Values[0];
  const auto& ed = chain.ProbeDelay->Values[0];
  for (size_t k = 0; k < eg.size(); ++k) {
    long double g = 0, d = 0;
    ASSERT_TRUE(in >> g >> d) << out;
    EXPECT_NEAR(g, eg[k], 1e-9L);
    EXPECT_NEAR(d, ed[k], 1e-9L);
  }
  std::string word;
  long double step = 0;
  in >> word >> step;
  EXPECT_EQ(word, "step");
  EXPECT_NEAR(step, 0.1L, 1e-12L);
}

TEST(IOFileFrame, NoneEntryWritesNoFrame) {
  TChain chain(1.0L);
  chain.Config.Params.AsExample = 0;
  chain.Config.Params.MainFctName = chain.Config.NoneText();
  ASSERT_EQ(chain.Generate(), 0);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  const std::string tail = "void ctrlfreecontrol(void)\r\n{\r\n}\r\n\r\n\r\n";
  ASSERT_GE(c.size(), tail.size());
  EXPECT_EQ(c.substr(c.size() - tail.size()), tail);
}

// An empty main-function name (the settings' default) is not the "none" entry: its block "/**/"
// is looked up in the I/O description file, and with the default "*.c" (no such file) the
// generation ends with error 16, so the user learns that no main function was made. A file that
// holds the block gives its text.
TEST(IOFileFrame, EmptyNameLooksUpItsBlock) {
  TChain missing(1.0L);
  missing.Config.Params.AsExample = 0;
  missing.Config.Params.MainFctName = "";
  ASSERT_EQ(missing.Config.IOFileName, "*.c");
  EXPECT_EQ(missing.Generate(), 16);

  TChain held(1.0L);
  held.Config.Params.AsExample = 0;
  held.Config.Params.MainFctName = "";
  const std::string io = held.Dir / "io_empty.c";
  std::ofstream(io) << "/**/\nint main(void) { return 0; }\n/*END*/\n";
  held.Config.IOFileName = io;
  ASSERT_EQ(held.Generate(), 0);
  const std::string c = ReadAll(held.Dir / "ctrl.c");
  EXPECT_NE(c.find("int main(void) { return 0; }"), std::string::npos) << c;
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

TEST(PluginFrame, PartsNamesAndConvertedCallsCompile) {
  TChain chain(1.0L);
  chain.P->BlockName = "Ein \"x\"";
  chain.Config.Params.AsExample = 3;
  ASSERT_EQ(chain.Generate(), 0);
  const std::string c = ReadAll(chain.Dir / "ctrl.c");
  for (const char* piece : {"  D->Inputs=1;\r\n  D->Outputs=2;\r\n", "  strncpy(D->NameI[0],\"Ein \\\"x\\\"_1\",39);\r\n",
                            "  strncpy(D->NameO[1],\"Speicher_1\",39);\r\n", "  SVartyp I[1];\r\n  SVartyp O[2];\r\n",
                            "      I[i]=(SVartyp)(KXNum2double(Inputs[i]));\r\n",
                            "  ctrlinitcontrol(I[0],\r\n                  &O[0],\r\n                  &O[1]);\r\n",
                            "      Outputs[i]=double2KXNum((double)O[i]);\r\n", "  ctrlfreecontrol();\r\n}\r\n"})
    EXPECT_NE(c.find(piece), std::string::npos) << piece;
  std::string log;
  EXPECT_TRUE(Compile(chain.Dir / "ctrl.c", chain.Dir / "ctrl.o", log, chain.Dir.Path.string(),
                      {"-c", "-I", std::string(VELIX_SOURCE_DIR) + "/include"}))
      << log;
}

TEST(PluginFrame, MoreThanFiftyExternalInputsIsError19) {
  TChain chain(1.0L);
  for (int k = 0; k < 50; ++k) Add(chain.Form, new blocks::TP(&chain.Form))->SetGenerateCode(1);
  chain.Config.Params.AsExample = 3;
  EXPECT_EQ(chain.Generate(), 19);
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// Generated without a frame and driven by a test program that prints every sample with 21
// digits: the samples against the engine's. Long double repeats the engine's operations on the
// same values (the 10-digit parameter texts read back exactly), so it is equal to the last bit.
struct TPrecisionCase {
  int FloatType;
  long double Input, Gain, Y0;
  long double RelTolerance;
};

class FullPrecisionDriver : public ::testing::TestWithParam<TPrecisionCase> {};

TEST_P(FullPrecisionDriver, SamplesMatchTheEngine) {
  const TPrecisionCase& c = GetParam();
  TChain chain(c.Input, c.Gain, c.Y0);
  chain.Config.Params.FloatType = c.FloatType;
  chain.Config.Params.AsExample = 0;
  chain.Config.Params.MainFctName = chain.Config.NoneText();
  chain.Config.Params.Modus = 0;
  blocks::test::SetRun(chain.Form, 0.1L, 8, 0);
  ASSERT_EQ(chain.Generate(), 0);
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));

  std::string log, out;
  const std::string exe = chain.Dir / "driver";
  ASSERT_TRUE(Compile(FixtureDir() + "/full_precision_driver.c", exe, log, chain.Dir.Path.string(),
                      {"-I", chain.Dir.Path.string(), "-DCONTROLLER_C=\"" + (chain.Dir / "ctrl.c") + "\"",
                       "-DPREFIX(name)=ctrl##name"}))
      << log;
  char input[64];
  std::snprintf(input, sizeof input, "%.21Lg", c.Input);
  ASSERT_EQ(RunProgram({exe, input, "8"}, "", out, chain.Dir.Path.string()), 0) << out;

  const auto& gain = chain.ProbeP->Values[0];
  const auto& delay = chain.ProbeDelay->Values[0];
  std::istringstream in(out);
  size_t k = 0;
  for (long double step = 0, y1 = 0, y2 = 0; in >> step >> y1 >> y2; ++k) {
    ASSERT_LT(k, gain.size());
    EXPECT_NEAR(y1, gain[k], c.RelTolerance * std::fabs(gain[k])) << "gain, sample " << k;
    EXPECT_NEAR(y2, delay[k], c.RelTolerance * std::fabs(delay[k])) << "delay, sample " << k;
  }
  EXPECT_EQ(k, gain.size()) << out;
}

INSTANTIATE_TEST_SUITE_P(FloatTypes, FullPrecisionDriver,
                         ::testing::Values(TPrecisionCase{2, 3.5L, 2.5L, 0.25L, 0.0L},
                                           TPrecisionCase{2, 1.7L, 0.3L, 0.1L, 0.0L},
                                           TPrecisionCase{1, 1.7L, 0.3L, 0.1L, 1e-15L},
                                           TPrecisionCase{0, 1.7L, 0.3L, 0.1L, 1e-6L}));

}  // namespace
}  // namespace velix::codegen::test

#include "blocks/sources_dynamic/Lag.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

// The standard-input frame run far beyond 2^15 and 2^16 steps with the real library, in the
// settings' default format (10.6, whose signals are 16 bits wide): the step counter, the time
// the frame prints and the controller's state must go on past every 16-bit boundary. A first-
// order lag (T = 1 s at h = 10 ms) fed 0.75 from the frame settles and must stay there to the
// end; each line's time is its step times h.
TEST(StdioFrame, FixedPointRunGoesOnBeyondSixteenBitStepCounts) {
  TEngineCompare c(0.01L, 0, 2);
  c.SetFixedPoint(10, 6, 13);
  c.Config.Params.AsExample = 1;
  auto* lag = c.Marked(new blocks::TPT1(&c.Form), {c.Source([](int) { return 0.75L; })});
  lag->BlockName = "lag", lag->K = 1, lag->T = 1;
  std::string text;
  ASSERT_EQ(c.Generate(text), 0) << text;
  std::string log, out;
  const std::string exe = c.Dir / "ctrl";
  ASSERT_TRUE(Compile(c.Dir / "ctrl.c", exe, log, c.Dir.Path.string())) << log;
  const unsigned last = 70000;
  ASSERT_EQ(RunProgram({exe}, "0.75\n" + std::to_string(last) + "\n", out, c.Dir.Path.string()), 0) << out.substr(0, 2000);
  std::istringstream in(out);
  std::string line;
  unsigned k = 0;
  while (std::getline(in, line)) {
    const auto at = line.find("t=");
    if (at == std::string::npos || line.find("output:") == std::string::npos) continue;
    const long double t = std::strtold(line.c_str() + at + 2, nullptr);
    const long double y = std::strtold(line.c_str() + line.rfind('=') + 1, nullptr);
    ASSERT_NEAR(t, k * 0.01L, 1e-4L) << line;
    if (k >= 2000) {
      ASSERT_NEAR(y, 0.75L, 1.0L / 64) << "step " << k << ": " << line;
    }
    ++k;
  }
  EXPECT_EQ(k, last + 1) << "the frame runs the steps 0 .. the last one asked for";
}

}  // namespace
}  // namespace velix::codegen::test
