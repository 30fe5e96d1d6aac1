// The plug-in frame round trip: the marked blocks generated as a plug-in library, built with gcc
// as a shared object, loaded by the plug-in host block in place of those blocks, must follow the
// original diagram's run.
#include <dlfcn.h>

#include <cmath>

#include "blocks/coupling/userdll/User1.h"
#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

long double Source(long double t) { return std::sin(3 * t) + 0.5L * t; }

struct TFormatCase {
  const char* Name;
  int SignalBitSize, IntegerPart, FractionPart, FloatType;
  long double Tolerance;  // absolute, on values below 10
};

class PluginRoundTrip : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(PluginRoundTrip, HostBlockRunningTheBuiltLibraryFollowsTheMarkedBlocks) {
  const TFormatCase& f = GetParam();
  TChain chain(Source, 2.5L, 0.25L);
  chain.Config.Params.AsExample = 3;
  chain.Config.Params.SignalBitSize = f.SignalBitSize;
  chain.Config.Params.IntegerPart = f.IntegerPart;
  chain.Config.Params.FractionPart = f.FractionPart;
  chain.Config.Params.FloatType = f.FloatType;
  chain.Config.Params.Modus = 1;  // shift operations; no C signals in a library
  blocks::test::SetRun(chain.Form, 0.1L, 12, 0);
  ASSERT_EQ(chain.Generate(), 0);
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));

  std::string log;
  const std::string so = chain.Dir / "CTRL.so";
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", so, log, chain.Dir.Path.string(),
                      {"-shared", "-fPIC", "-I", std::string(VELIX_SOURCE_DIR) + "/include"}))
      << log;

  // The same source, the host block in place of the marked blocks.
  TMainForm form;
  TScriptedUiServices ui;
  form.Ui = &ui;
  blocks::test::SetRun(form, 0.1L, 12, 0);
  auto* src = blocks::test::Add(form, new blocks::test::TSignal(&form, Source));
  auto* host = new coupling::TUser1(&form);
  host->BlockName = "Regler";
  form.BlockList.Add(host);
  host->DllFileName = so;
  host->BindPlugInExports();
  ASSERT_TRUE(host->Bound());
  host->PlaceOnDiagram(false);
  host->TakePortCounts();
  ASSERT_EQ(host->Port.InputCount, 1);
  ASSERT_EQ(host->Port.OutputCount, 2);
  EXPECT_STREQ(host->Port.InputName[0], "Verst\xE4rker 1_1");  // the block's name as the plug-in holds it
  EXPECT_STREQ(host->Port.OutputName[1], "Speicher_1");
  auto* probe = blocks::test::Add(form, new blocks::test::TProbe(&form, 2));
  Wire(form, src, 1, host, 1);
  Wire(form, host, 1, probe, 1);
  Wire(form, host, 2, probe, 2);
  ASSERT_TRUE(blocks::test::RunSystem(form, ui));

  const auto& gain = chain.ProbeP->Values[0];
  const auto& delay = chain.ProbeDelay->Values[0];
  ASSERT_EQ(probe->Values[0].size(), gain.size());
  for (size_t k = 0; k < gain.size(); ++k) {
    EXPECT_NEAR(probe->Values[0][k], gain[k], f.Tolerance) << f.Name << " gain, step " << k;
    EXPECT_NEAR(probe->Values[1][k], delay[k], f.Tolerance) << f.Name << " delay, step " << k;
  }
  EXPECT_EQ(probe->Values[1][0], 0.25L) << "the delay's initial output comes from the init export";

  // The init export took INVDELTAT from the host's step width (0.1 s): 10, or 10 * 2^12.
  void* lib = ::dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr) << "the host keeps the library loaded";
  const void* inv = ::dlsym(lib, "INVDELTAT");
  ASSERT_NE(inv, nullptr);
  const long double invDeltaT = f.SignalBitSize <= 32 ? static_cast<long double>(*static_cast<const long*>(inv))
                                : f.FloatType == 0    ? *static_cast<const float*>(inv)
                                : f.FloatType == 1    ? *static_cast<const double*>(inv)
                                                      : *static_cast<const long double*>(inv);
  EXPECT_NEAR(invDeltaT, f.SignalBitSize <= 32 ? 40960.0L : 10.0L, f.SignalBitSize <= 32 ? 0.0L : 1e-6L);
  ::dlclose(lib);
  form.ClearModel();
}

// Long double passes the host's arrays directly and repeats the engine's operations: equal to
// the last bit. Fixed point (20,12) rounds each input to 2^-12 and the gain's product.
INSTANTIATE_TEST_SUITE_P(
    Formats, PluginRoundTrip,
    ::testing::Values(TFormatCase{"LongDouble", 33, 10, 6, 2, 0.0L}, TFormatCase{"Double", 33, 10, 6, 1, 1e-14L},
                      TFormatCase{"Float", 33, 10, 6, 0, 2e-6L},
                      TFormatCase{"Fixed20_12", 32, 20, 12, 1, 2.5L * 0x1p-12L + 0x1p-12L}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test
