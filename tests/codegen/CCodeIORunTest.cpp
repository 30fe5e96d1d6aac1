// The CCODE block in generated code: the function's section copied once from the I/O
// description, the call form with value and pointer parameters, the stop on an unbound block,
// and a compiled controller calling the fixture functions, which read and write a test array.
#include <regex>

#include "codegen/emitters/OutsideCode.h"
#include "tests/codegen/EngineCompare.h"
#include "tests/codegen/IODescriptionFixture.h"

namespace velix::codegen::test {
namespace {

long double A(int k) { return 0.25L * k; }
long double B(int k) { return 1.5L - k / 8.0L; }
long double C(int k) { return k % 3 == 0 ? -2 : 0.5L; }
long double AdcX(int k) { return k * 0.375L - 1; }
long double AdcY(int k) { return 3 - k / 16.0L; }

struct TCCodeRun : TEngineCompare {
  TCCodeRun() : TEngineCompare(0.125L, 0, 2) {
    // The blocks bind through the program's settings, the generator reads the same object.
    Form.CCodeConfig = std::shared_ptr<TCCodeConfigObject>(&Config, [](TCCodeConfigObject*) {});
    Config.LoadIODescription(WriteIODescription(Dir.Path.string()));
  }
  // The settings go before the form's blocks, which let go of their entries without them.
  ~TCCodeRun() { Form.CCodeConfig.reset(); }
  TCCodeIOBlock* Bound(const std::string& section, const std::vector<model::TBlock*>& inputs) {
    auto* b = new TCCodeIOBlock(&Form);
    if (!section.empty()) {
      EXPECT_TRUE(b->ApplyIOFunction(Config.FindIOFunction(section)));
    }
    return Marked(b, inputs);
  }
  // Generates and returns the generator's error code.
  int GenerationError() {
    TScriptedUiServices ui;
    shell::TRunEnvironment env;
    if (!shell::ComputeEvalOrder(Form, ui, env)) return -1;
    TCodeGenerator g(Form, Config, Form.EvalOrder, ProgramEmitters(), FixedStamp());
    return g.Generate();
  }
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(CCodeIOText, SectionOnceCallFormsAndParameterlessCall) {
  TCCodeRun c;
  c.Bound("SETDAC", {c.Source(A), c.Source(B)});
  c.Bound("SETDAC", {c.Source(B), c.Source(A)});
  c.Bound("SCALEIO", {c.Source(A), c.Source(B), c.Source(C)});
  c.Bound("TICK", {});
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Count(text, "void SetDac(SVartyp a, SVartyp b)"), 1u);
  EXPECT_EQ(Count(text, "void ScaleIo("), 1u);
  // Once in the initialising and once in the step function each.
  EXPECT_EQ(Count(text, "SetDac( I_VEC["), 4u);
  EXPECT_EQ(Count(text, "Tick();"), 2u);
  const std::regex call(
      "ScaleIo\\( I_VEC\\[\\d+\\]\\[0\\],\n\\s*        I_VEC\\[\\d+\\]\\[0\\],\n\\s*        I_VEC\\[\\d+\\]\\[0\\],\n"
      "\\s*       &\\S+,\n\\s*       &\\S+\\);");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), call), std::sregex_iterator()), 2) << text;
}

TEST(CCodeIOText, UnboundBlockStopsWithTheMissingMarker) {
  TCCodeRun c;
  c.Bound("", {});
  EXPECT_EQ(c.GenerationError(), 5);
}

TEST(CCodeIOCall, ArgumentKindsPrefixInputsAndOutputsGoByAddress) {
  struct Case {
    const char* Kinds;
    std::vector<std::string> In, Out;
    std::vector<std::string> Lines;
  };
  const std::vector<Case> cases = {
      {"   &&", {"a", "b", "c"}, {"&x", "&y"}, {"fn( a,", "    b,", "    c,", "   &x,", "   &y);"}},
      {"& ", {"a", "b"}, {}, {"fn(&a,", "    b);"}},
      {"&&", {}, {"&x", "&y"}, {"fn(&x,", "   &y);"}},
      {" ", {"a", "b"}, {}, {"fn( a,", "   b);"}},  // kinds shorter than the inputs
      {"", {}, {}, {"fn();"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kinds);
    TCCodeIOObject fn;
    fn.FunctionName = "fn";
    fn.ArgumentKinds = c.Kinds;
    EXPECT_EQ(emitters::IOFunctionCall(fn, c.In, c.Out), c.Lines);
  }
}

TEST(CCodeIORun, CompiledControllerCallsTheFixtureFunctions) {
  TCCodeRun c;
  c.Bound("SETDAC", {c.Source(A), c.Source(B)});
  c.Bound("READADC", {});
  c.Bound("SCALEIO", {c.Source(A), c.Source(B), c.Source(C)});
  c.Bound("TICK", {});
  std::ofstream(c.Dir / "ioports.h") << "static long double io_port[8];\n";
  char line[512];
  for (int k = 1; k <= c.Steps; ++k) {
    std::snprintf(line, sizeof line,
                  "io_port[2]=%.21LgL; io_port[3]=%.21LgL;\n"
                  "printf(\"# %%.21Lg %%.21Lg %%.21Lg %%.0Lf\\n\", io_port[0], io_port[1], io_port[4], io_port[5]);",
                  AdcX(k), AdcY(k));
    c.DriverHooks[k] = line;
  }
  const std::string error = c.Run({"-include", c.Dir / "ioports.h"});
  ASSERT_EQ(error, "") << error;
  std::map<std::string, const std::vector<long double>*> series;
  for (size_t o = 0; o < c.Names.size(); ++o) series[c.Names[o]] = &c.Compiled[o];
  ASSERT_EQ(series.size(), 4u);
  for (int k = 0; k <= c.Steps; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(series.at("CCODE READADC:1")->at(k), k == 0 ? 0 : AdcX(k));
    EXPECT_EQ(series.at("CCODE READADC:2")->at(k), k == 0 ? 0 : AdcY(k));
    EXPECT_EQ(series.at("CCODE SCALEIO:1")->at(k), A(k) + B(k) + C(k));
    EXPECT_EQ(series.at("CCODE SCALEIO:2")->at(k), A(k) * B(k) * C(k));
  }
  // Before call k the array holds what calls 0..k-1 wrote.
  ASSERT_EQ(c.Comments.size(), static_cast<size_t>(c.Steps));
  for (int k = 1; k <= c.Steps; ++k) {
    std::istringstream in(c.Comments[k - 1].substr(1));
    long double dac0 = 0, dac1 = 0, scaled = 0, ticks = 0;
    in >> dac0 >> dac1 >> scaled >> ticks;
    EXPECT_EQ(dac0, A(k - 1)) << k;
    EXPECT_EQ(dac1, B(k - 1)) << k;
    EXPECT_EQ(scaled, A(k - 1)) << k;
    EXPECT_EQ(ticks, k) << k;
  }
  // The engine's block outputs zeros.
  for (size_t o = 0; o < c.Engine.size(); ++o)
    for (long double v : c.Engine[o]) EXPECT_EQ(v, 0) << c.Names[o];
}

}  // namespace
}  // namespace velix::codegen::test
