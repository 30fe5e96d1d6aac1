// The fixed-point conversion and the MUL/DIV library variants against the independent model of
// tools/make_codegen_fixedpoint.py; the library text is what the generator copies, compiled
// with gcc.
#include <charconv>
#include <map>

#include "tests/codegen/CodegenFixture.h"

namespace velix::codegen::test {
namespace {

// Splits each line of the shared fixture on whitespace and keeps only the rows whose first word is
// kind; blank lines give no words and are dropped, so each returned row has at least one word.
std::vector<std::vector<std::string>> ExpectedLines(const std::string& kind) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/fixedpoint_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (!w.empty() && w[0] == kind) rows.push_back(w);
  }
  return rows;
}

// Turns a fixture word into a long double. The number goes through a double, so it carries only
// double precision; if from_chars finds no number, d keeps its 0.
long double ParseDouble(const std::string& s) {
  if (s == "nan") return std::numeric_limits<long double>::quiet_NaN();
  if (s == "inf") return std::numeric_limits<long double>::infinity();
  if (s == "-inf") return -std::numeric_limits<long double>::infinity();
  double d = 0;
  std::from_chars(s.data(), s.data() + s.size(), d);
  return d;
}

TEST(FixedPointModel, ConversionEqualsTheModel) {
  const auto rows = ExpectedLines("TOFIX");
  // More than 20 rows guards against an empty or truncated fixture passing with no checks at all.
  ASSERT_GT(rows.size(), 20u);
  for (const auto& r : rows) {
    // Row layout: r[1] fraction bits, r[2] conversion mode, r[3] input value, r[4] in-range flag
    // ("1" or not), r[5] expected integer.
    const int f = std::stoi(r[1]), mode = std::stoi(r[2]);
    // The limits are plain integers: for f = 12 they are the signed 32-bit range, for any other f
    // the signed 16-bit range.
    const long double hi = f == 12 ? 2147483647.0L : 32767.0L;
    const TFixedResult got = FixedPointValue(ParseDouble(r[3]), f, -hi, hi, mode);
    EXPECT_EQ(got.InRange, r[4] == "1") << r[3] << " mode " << mode;
    EXPECT_EQ(got.Value, std::stoll(r[5])) << r[3] << " mode " << mode;
  }
}

// Builds a program from the library text the generator copies for these settings and runs the
// operand pairs through MUL and DIV.
std::string RunMulDiv(int i, int f, int modus, const std::string& pairs, TTempDir& dir,
                      const std::vector<std::string>& flags) {
  TChain chain(1.0L);
  TCCodeParameterstruct& p = chain.Config.Params;
  // Comma expressions set all four parameters; SignalBitSize must equal i + f.
  p.IntegerPart = i, p.FractionPart = f, p.SignalBitSize = i + f, p.Modus = modus;
  const std::vector<int32_t> order = chain.Order();
  const TEmitterTable table = TestEmitters();
  TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
  std::ostringstream c;
  c << "#include <stdio.h>\ntypedef " << g.Format.SignalType << " SVartyp;\ntypedef " << g.Format.CastType
    << " CastVartyp;\n#include \"regdef.h\"\nconst unsigned char FracPart=" << f << ";\nconst SVartyp SignalMax="
    << static_cast<long long>(g.Format.SignalMax) << ";\nconst SVartyp SignalMin="
    << static_cast<long long>(g.Format.SignalMin) << ";\nconst SVartyp Mask[" << 2 * f + 1 << "]={";
  // Mask holds the 2f+1 powers 2^0 to 2^(2f); for f = 6 that is 13 entries, 1 up to 4096.
  for (int k = 0; k <= 2 * f; ++k) c << (k ? "," : "") << (1LL << k);
  c << "};\n";
  // Empties the body so that only the library blocks inserted below follow the Define section in
  // the program.
  g.CBody().Lines.clear();
  // Bit 8 of modus selects the range-checked library text, and that block is inserted ahead of MUL
  // and DIV.
  if (modus & 8) g.InsertBlock("/*Range Check*/");
  else g.InsertBlock("/*No Range Check*/");
  const bool shift = modus & 1;
  // Choice of MUL/DIV text: i+f <= 16 picks a 16-bit variant, where modus&1 clear means no shift
  // and modus&2 picks SHR over SHL. For example, modus 3 gives SHR and modus 1 gives SHL. Wider
  // formats pick the 32-bit variant with or without shift by modus&1.
  g.InsertBlock(i + f <= 16 ? (!shift ? "/*MUL-DIV-16-BIT-Without-Shift*/" : (modus & 2) ? "/*MUL-DIV-16-BIT-SHR*/"
                                                                                          : "/*MUL-DIV-16-BIT-SHL*/")
                            : (shift ? "/*MUL-DIV-32-BIT*/" : "/*MUL-DIV-32-BIT-Without-Shift*/"));
  EXPECT_EQ(g.ErrorCode, 0) << g.ErrorDetail;
  for (const auto& l : g.Section("Define").Lines) c << l << "\n";
  for (const auto& l : g.CBody().Lines) c << l << "\n";
  // main reads operand pairs until scanf fails and prints one "MUL DIV" line per pair, the same
  // layout as the expected text built from r[7] and r[8].
  c << "int main(void)\n{\n  long long a, b;\n  while (scanf(\"%lld %lld\", &a, &b) == 2)\n"
       "    printf(\"%lld %lld\\n\", (long long)MUL((SVartyp)a, (SVartyp)b), (long long)DIV((SVartyp)a, (SVartyp)b));\n"
       "  return 0;\n}\n";
  const std::string src = dir / "muldiv.c", exe = dir / "muldiv";
  std::ofstream(src) << c.str();
  std::string log, out;
  // With -fno-sanitize-recover=all, undefined behaviour in MUL or DIV ends the program with a
  // nonzero status, which the next check reports.
  EXPECT_TRUE(Compile(src, exe, log, dir.Path.string(), flags)) << log;
  EXPECT_EQ(RunProgram({exe}, pairs, out, dir.Path.string()), 0) << out;
  return out;
}

TEST(FixedPointModel, MulDivVariantsEqualTheModel) {
  // The modus base per variant follows the bit choice in RunMulDiv; the range-check bit 8 is added
  // from each row.
  const std::map<std::string, int> modusOf = {{"MUL-DIV-16-BIT-Without-Shift", 0}, {"MUL-DIV-16-BIT-SHR", 3},
                                              {"MUL-DIV-16-BIT-SHL", 1}, {"MUL-DIV-32-BIT", 1},
                                              {"MUL-DIV-32-BIT-Without-Shift", 0}};
  std::map<std::string, std::vector<std::vector<std::string>>> groups;
  // Rows are grouped by variant name and range-check flag, so 5 variants times 2 flags give the 10
  // expected groups. Row layout: r[2] I, r[3] F, r[5] r[6] operands, r[7] r[8] results.
  for (const auto& r : ExpectedLines("MULDIV")) groups[r[1] + " " + r[4]].push_back(r);
  ASSERT_EQ(groups.size(), 10u);
  for (const auto& [key, rows] : groups) {
    const auto& r0 = rows.front();
    const int modus = modusOf.at(r0[1]) + (r0[4] == "1" ? 8 : 0);
    std::string pairs, expected;
    for (const auto& r : rows) pairs += r[5] + " " + r[6] + "\n", expected += r[7] + " " + r[8] + "\n";
    TTempDir dir;
    EXPECT_EQ(RunMulDiv(std::stoi(r0[2]), std::stoi(r0[3]), modus, pairs, dir,
                        {"-fsanitize=undefined", "-fno-sanitize-recover=all"}),
              expected)
        << key;
    // The 32-bit target, where long is 32 bits wide (gcc-multilib).
    if (CanLinkWith({"-m32"})) {
      // Reuses the same directory, so the source and executable of the first build are
      // overwritten.
      EXPECT_EQ(RunMulDiv(std::stoi(r0[2]), std::stoi(r0[3]), modus, pairs, dir, {"-m32"}), expected) << key << " -m32";
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test

namespace velix::codegen::test {
namespace {

// The formula helpers of floating-point code, for each float type, against the simulator's
// own functions.
TEST(FloatingPointHelpers, FollowTheSimulatorsFunctions) {
  // 2.5 and 3.5 test ties to even, -2.5 a negative tie, -0.75 a negative fraction, and 0.0 the
  // zero cases of sign and step.
  const long double xs[] = {2.5L, 3.5L, -2.5L, -0.75L, 0.0L, 7.25L};
  for (int floatType : {0, 1, 2}) {
    TChain chain(1.0L);
    chain.Config.Params.FloatType = floatType;
    const std::vector<int32_t> order = chain.Order();
    const TEmitterTable table = TestEmitters();
    TCodeGenerator g(chain.Form, chain.Config, order, table, FixedStamp());
    g.CBody().Lines.clear();
    g.InsertBlock("/*definitions for floatingpoint*/");
    ASSERT_EQ(g.ErrorCode, 0) << g.ErrorDetail;
    std::ostringstream c;
    c << "#include <stdio.h>\n";
    for (const auto& l : g.Section("Include").Lines) c << l << "\n";
    c << "typedef " << g.Format.SignalType << " SVartyp;\n#include \"regdef.h\"\nconst SVartyp SignalMax=1e32;\n";
    for (const auto& l : g.CBody().Lines) c << l << "\n";
    // Each line carries seven values in order: round, _int, frac, sign, step, v squared and 0 to
    // the power v. %.21Lg gives enough digits for a long double to read back unchanged.
    c << "int main(void)\n{\n  long double x;\n  while (scanf(\"%Lg\", &x) == 1) {\n    SVartyp v = (SVartyp)x;\n"
         "    printf(\"%.21Lg %.21Lg %.21Lg %.21Lg %.21Lg %.21Lg %.21Lg\\n\", (long double)round(v),"
         " (long double)_int(v), (long double)frac(v), (long double)sign(v), (long double)step(v),"
         " (long double)__Pow(v, (SVartyp)2), (long double)__Pow((SVartyp)0, v));\n  }\n  return 0;\n}\n";
    TTempDir dir;
    const std::string src = dir / "helpers.c", exe = dir / "helpers";
    std::ofstream(src) << c.str();
    std::string log, out, input;
    ASSERT_TRUE(Compile(src, exe, log, dir.Path.string())) << log << c.str();
    // to_string prints six decimals, which loses nothing here because every value in xs is exact
    // in binary with at most two decimals.
    for (long double x : xs) input += std::to_string(static_cast<double>(x)) + "\n";
    ASSERT_EQ(RunProgram({exe}, input, out, dir.Path.string()), 0) << out;
    std::istringstream in(out);
    for (long double x : xs) {
      long double r[7];
      for (long double& v : r) ASSERT_TRUE(in >> v) << out;
      EXPECT_EQ(r[0], std::nearbyint(x)) << x;  // halves to even: 2.5 -> 2, 3.5 -> 4
      EXPECT_EQ(r[1], std::trunc(x)) << x;
      EXPECT_EQ(r[2], x - std::trunc(x)) << x;
      EXPECT_EQ(r[3], x > 0 ? 1 : x < 0 ? -1 : 0) << x;
      EXPECT_EQ(r[4], x >= 0 ? 1 : 0) << x;
      // Exact equality holds because the squares of these short dyadic values are exact in every
      // float type.
      EXPECT_EQ(r[5], x * x) << x;
      EXPECT_EQ(r[6], 0) << x;  // a zero base gives 0 for every exponent, as in the simulator
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test
