// One table of number formats and frames: the generated files equal their golden copies byte
// for byte (stamp injected), compile with gcc and reproduce the engine's run.
#include <cmath>

#include "codegen/NumberFormat.h"
#include "platform/rtl/Cp1252.h"

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

// One row of the table. IntBits 0 selects floating point, with FloatType choosing the type;
// otherwise the signal is fixed point with FracBits fraction bits. Frame 2 makes the program write
// .SIM files that the test reads instead of its printed output.
struct TFormatCase {
  const char* Name;
  int IntBits, FracBits, FloatType, Modus, Frame;
  bool ParamsConst;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& o, const TFormatCase& c) { return o << c.Name; }

// Each Name is also the base name of the case's golden .c and .h files and the suffix of its
// instantiated test.
const TFormatCase kCases[] = {
    {"float_stdio", 0, 0, 0, 4, 1, false},
    {"double_stdio_const", 0, 0, 1, 12, 1, true},
    {"longdouble_sim", 0, 0, 2, 0, 2, false},
    {"fixed10_6_shift_range", 10, 6, 1, 13, 1, false},
    {"fixed10_6_mask", 10, 6, 1, 0, 1, false},
    {"fixed8_8_shr", 8, 8, 1, 3, 1, false},
    {"fixed20_12_shift", 20, 12, 1, 9, 2, false},
    {"fixed20_12_mask", 20, 12, 1, 8, 1, false},
};

// The search resumes after the inserted text, so a `to` that contains `from` is not expanded
// again: replacing "a" by "aa" in "aa" gives "aaaa".
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Collects, in line order, the number that follows each occurrence of "output: <name> =". Lines
// without that key are skipped.
std::vector<long double> Series(const std::string& text, const std::string& name) {
  std::vector<long double> v;
  std::istringstream in(text);
  std::string line;
  const std::string key = "output: " + name + " =";
  while (std::getline(in, line))
    if (const auto at = line.find(key); at != std::string::npos)
      v.push_back(std::strtold(line.c_str() + at + key.size(), nullptr));
  return v;
}

// Drops the header line, then reads time and value pairs and keeps only the values. Reading stops
// at the first token that does not parse.
std::vector<long double> SimSeries(const std::string& path) {
  std::istringstream in(ReadAll(path));
  std::string head;
  std::getline(in, head);
  std::vector<long double> v;
  long double t = 0, x = 0;
  while (in >> t >> x) v.push_back(x);
  return v;
}

class FormatTable : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatTable, GoldenFilesCompileAndFollowTheEngine) {
  const TFormatCase& c = GetParam();
  TChain chain(3.5L);
  TCCodeParameterstruct& p = chain.Config.Params;
  p.IntegerPart = c.IntBits, p.FractionPart = c.FracBits;
  // In fixed point the signal width is the sum of both parts, e.g. 10 + 6 = 16 bits.
  p.SignalBitSize = c.IntBits == 0 ? 33 : c.IntBits + c.FracBits;
  p.FloatType = c.FloatType, p.Modus = c.Modus, p.AsExample = c.Frame, p.ParameterAsConstant = c.ParamsConst;
  ASSERT_EQ(chain.Generate(), 0);

  const std::string dir = chain.Dir.Path.string();
  for (const char* ext : {".c", ".h"}) {
    // The folder stands in the file as it is and, in string literals, as C text (a letter
    // outside ASCII as its escaped bytes).
    const std::string got =
        ReplaceAll(ReplaceAll(ReadAll(chain.Dir / (std::string("ctrl") + ext)), codegen::CPathText(dir), "<DIR>"), dir, "<DIR>");
    const std::string golden = FixtureDir() + "/golden/" + c.Name + ext;
    // With VELIX_UPDATE_GOLDEN set, the golden file is rewritten from this output first, so the
    // comparison that follows passes.
    if (std::getenv("VELIX_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
    EXPECT_EQ(got, ReadAll(golden)) << golden;
  }

  std::string log, out;
  const std::string exe = chain.Dir / "ctrl";
  std::vector<std::string> extra;
  if (c.IntBits != 0) extra.push_back("-Wno-unused-variable");
  ASSERT_TRUE(Compile(chain.Dir / "ctrl.c", exe, log, dir, extra)) << log;
  ASSERT_EQ(RunProgram({exe}, "3.5\n5\n", out, dir), 0) << out;
  // Runs the engine on the same form so the probes hold the reference values the program's output
  // is checked against.
  ASSERT_TRUE(blocks::test::RunSystem(chain.Form));

  std::vector<long double> gain, delay;
  if (c.Frame == 2) {
    gain = SimSeries(chain.Dir / "ctrl0.SIM"), delay = SimSeries(chain.Dir / "ctrl1.SIM");
  } else {
    // The block name contains a non-ASCII letter, so it is searched for as CP1252 bytes.
    gain = Series(out, rtl::Utf8ToCp1252("Verstärker 1")), delay = Series(out, "Speicher");
  }
  // Fixed point holds values to 2^-F; the frames print six digits.
  const long double tol = c.IntBits != 0 ? std::ldexp(1.0L, -c.FracBits) : 1e-5L * 10;
  const auto& eg = chain.ProbeP->Values[0];
  const auto& ed = chain.ProbeDelay->Values[0];
  // Equal lengths are required before the element-wise loop indexes both series.
  ASSERT_EQ(gain.size(), eg.size()) << out;
  ASSERT_EQ(delay.size(), ed.size()) << out;
  for (size_t k = 0; k < gain.size(); ++k) {
    EXPECT_NEAR(gain[k], eg[k], tol) << "gain step " << k;
    EXPECT_NEAR(delay[k], ed[k], tol) << "delay step " << k;
  }
}

// Uses each case's Name as the test-name suffix, e.g.
// Cases/FormatTable.GoldenFilesCompileAndFollowTheEngine/fixed8_8_shr.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace velix::codegen::test
