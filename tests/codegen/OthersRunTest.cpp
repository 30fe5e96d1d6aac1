// The label, fuzzyTECH run-time and parameter blocks' emitters: PARMOD changing a PT1's gain
// during the run and PARVAL reading it follow the engine to the last bit; a label is transparent
// between generated blocks and copies otherwise; a fuzzyTECH block calls the project's functions
// through a stand-in header in every floating-point type and stops a fixed-point generation.
#include <cstring>
#include <regex>

#include "blocks/coupling/modellib/ModelLibrary.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Routing.h"
#include "platform/rtl/Cp1252.h"
#include "studies/Superblock.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double Input(int k) { return k < 2 ? 0 : 1; }
long double NewGain(int k) { return k < 10 ? 2.5L : -0.75L; }
long double Enable(int k) { return k >= 6 && k < 14 ? 5 : 0; }

template <class T>
T* Aimed(T* p, const std::string& target, const std::string& parameter) {
  p->TargetName = target;
  p->TargetTypeId = blocks::TPT1::kTypeId;
  p->TargetParName = parameter;
  p->RunWithInvalid = false;
  return p;
}

TEST(OthersAgainstEngine, ParModChangesAGainAndParValReadsIt) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    TEngineCompare c(0.125L, method, 2);
    TMainForm* f = &c.Form;
    auto* pt1 = c.Marked(new blocks::TPT1(f), {c.Source(Input)});
    pt1->BlockName = "Strecke";
    pt1->K = 1, pt1->T = 0.5L;
    pt1->Exported = true;
    c.Marked(Aimed(new blocks::TParMod(f), "Strecke", "K"), {c.Source(NewGain), c.Source(Enable)});
    c.Marked(Aimed(new blocks::TParVal(f), "Strecke", "K"), {});
    c.Marked(Aimed(new blocks::TParVal(f), "Strecke", "T"), {});
    const std::string error = c.Run();
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Engine.size(), 3u);
    c.ExpectClose(0, "parameter blocks");
    EXPECT_EQ(c.Engine[1].back(), -0.75L);  // the change reached the engine's block too
  }
}

// Two PT1 "Strecke", one on the top level and one inside an expanded superblock (passive, its
// inner blocks marked by their ParentIndex), with gains 1 and 3; a PARMOD on the top level and a
// PARVAL on each level, all aimed at "Strecke" K.
struct TTwoLevels {
  blocks::TPT1 *Top, *Inner;
  blocks::TParMod* Mod;
  blocks::TParVal *ReadTop, *ReadInner;
  explicit TTwoLevels(TEngineCompare& c) {
    TMainForm* f = &c.Form;
    model::TBlock* u = c.Source(Input);
    auto* sb = blocks::test::Add(*f, new studies::TSuperblock(f, -1, true));
    const int32_t level = f->BlockList.IndexOf(sb);
    Top = c.Marked(new blocks::TPT1(f), {u});
    Inner = c.Marked(new blocks::TPT1(f), {u});
    for (blocks::TPT1* p : {Top, Inner}) p->BlockName = "Strecke", p->T = 0.5L, p->Exported = true;
    Inner->K = 3;
    Inner->ParentIndex = level;
    Mod = c.Marked(Aimed(new blocks::TParMod(f), "Strecke", "K"), {c.Source(NewGain), c.Source(Enable)});
    ReadTop = c.Marked(Aimed(new blocks::TParVal(f), "Strecke", "K"), {});
    ReadInner = c.Marked(Aimed(new blocks::TParVal(f), "Strecke", "K"), {});
    ReadInner->ParentIndex = level;
  }
};

// Each parameter block reaches the structure of the block on its own level.
TEST(OthersText, SameNamesOnOtherLevelsAreNotConfused) {
  TEngineCompare c(0.125L, 0, 2);
  const TTwoLevels d(c);
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  EXPECT_NE(text.find(c.StructOf(d.Mod) + ".parStruct=&" + c.StructOf(d.Top) + ";"), std::string::npos) << text;
  EXPECT_NE(text.find(c.StructOf(d.ReadTop) + ".parStruct=&" + c.StructOf(d.Top) + ";"), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(d.ReadInner) + ".parStruct=&" + c.StructOf(d.Inner) + ";"), std::string::npos);
  EXPECT_EQ(text.find(c.StructOf(d.ReadInner) + ".parStruct=&" + c.StructOf(d.Top) + ";"), std::string::npos);
}

// The same diagram compiled with the sanitizers: the top-level PARMOD changes the top PT1's gain
// only, each PARVAL reads the gain of the block on its own level, and every output follows the
// engine to the last bit. (The engine's run frees the blocks the superblock brought in when it
// ends; the comparison holds on to the probes, which belong to the top level.)
TEST(OthersAgainstEngine, SameNamesOnOtherLevelsFollowTheEngine) {
  TEngineCompare c(0.125L, 1, 2);
  const TTwoLevels diagram(c);  // its blocks report through their probes
  const std::string error = c.RunSanitized();
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Engine.size(), 4u);  // both lags, both readings
  c.ExpectClose(0, "same names on two levels");
  EXPECT_EQ(c.Engine[2].back(), -0.75L) << c.Names[2];  // the top gain, changed
  EXPECT_EQ(c.Engine[2][7], 2.5L) << c.Names[2];
  for (long double k : c.Engine[3]) EXPECT_EQ(k, 3) << c.Names[3];  // the inner gain, untouched
  EXPECT_NE(c.Engine[0].back(), c.Engine[1].back());
}

TEST(OthersText, ParameterBlocksWithAndWithoutTarget) {
  TEngineCompare c(0.125L, 0, 2);
  TMainForm* f = &c.Form;
  auto* pt1 = c.Marked(new blocks::TPT1(f), {c.Source(Input)});
  pt1->BlockName = "Strecke";
  pt1->Exported = true;
  auto* first = c.Marked(Aimed(new blocks::TParMod(f), "Strecke", "T"), {c.Source(NewGain), c.Source(Enable)});
  auto* second = c.Marked(Aimed(new blocks::TParMod(f), "Strecke", "K"), {c.Source(NewGain), c.Source(Enable)});
  auto* none = c.Marked(Aimed(new blocks::TParVal(f), "Anders", "K"), {});
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  const std::string target = "=&" + c.StructOf(pt1) + ";";
  EXPECT_NE(text.find(c.StructOf(first) + ".parStruct" + target), std::string::npos) << text;
  EXPECT_NE(text.find(c.StructOf(second) + ".parStruct" + target), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(first) + ".fctaddr=(SetParFct_t)PT1_SetParam;"), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(first) + ".parId=2;"), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(none) + ".fctaddr=(GetParFct_t)NULL;"), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(none) + ".parStruct=NULL;"), std::string::npos);
  EXPECT_NE(text.find(c.StructOf(none) + ".parId=0;"), std::string::npos);
}

// Between two generated blocks a label writes nothing; feeding a block outside it copies, in
// the initialising and the step function.
TEST(OthersText, LabelTransparentOrCopying) {
  TEngineCompare c(0.125L, 0, 2);
  TMainForm* f = &c.Form;
  auto* pt1 = c.Marked(new blocks::TPT1(f), {c.Source(Input)});
  auto* inner = blocks::test::Add(*f, new blocks::TVeLabel(f));
  blocks::test::Wire(*f, pt1, 1, inner, 1);
  inner->SetGenerateCode(1);
  auto* lag = c.Marked(new blocks::TPT1(f), {inner});
  auto* outer = blocks::test::Add(*f, new blocks::TVeLabel(f));
  blocks::test::Wire(*f, lag, 1, outer, 1);
  blocks::test::Wire(*f, outer, 1, blocks::test::Add(*f, new blocks::test::TProbe(f)), 1);
  outer->SetGenerateCode(1);
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  const std::regex copy(R"(X_VEC\[\d+\]\[0\]=X_VEC\[\d+\]\[0\];)");
  const auto copies = std::distance(std::sregex_iterator(text.begin(), text.end(), copy), std::sregex_iterator());
  EXPECT_EQ(copies, 2) << text;  // the outer label, once per function
  // The second lag reads the first one's signal directly.
  EXPECT_NE(text.find("PT1_fct(&" + c.StructOf(lag) + ",&X_VEC[0]"), std::string::npos) << text;
  (void)pt1;
}

// A fuzzyTECH block generating code for the project file `stored`, each of its `inputs` fed by a
// step of its own and its one output probed.
void FuzzyBlock(TEngineCompare& c, const std::string& stored, int inputs) {
  TMainForm* f = &c.Form;
  auto* ft = new coupling::TFuzzyTECH(f);
  blocks::test::Add(*f, ft);
  std::strcpy(ft->Params.ParameterFile, stored.c_str());
  ft->NumInputs = inputs, ft->NumOutputs = 1;
  for (int pin = 1; pin <= inputs; ++pin) blocks::test::Wire(*f, c.Source(Input), 1, ft, pin);
  blocks::test::Wire(*f, ft, 1, blocks::test::Add(*f, new blocks::test::TProbe(f)), 1);
  ft->SetGenerateCode(1);
}

struct TFuzzyCase {
  int FloatType;
  bool Arrays;
};

TEST(OthersRun, FuzzyTechCallsTheProjectInEveryFloatingType) {
  for (const TFuzzyCase tc : {TFuzzyCase{1, false}, TFuzzyCase{0, true}, TFuzzyCase{2, true}}) {
    SCOPED_TRACE(tc.FloatType);
    TEngineCompare c(0.125L, 0, tc.FloatType);
    FuzzyBlock(c, "C:\\PROJEKTE\\Mixer.FTR", 2);
    std::string error;
    const std::string text = c.GeneratedText(error);
    ASSERT_EQ(error, "");
    EXPECT_NE(text.find("#include \"Mixer.h\""), std::string::npos);
    EXPECT_EQ(text.find("initmixer();") != text.rfind("initmixer();"), false) << "init only once";
    EXPECT_EQ(text.find("double ifuzzyTECH[2];") != std::string::npos, tc.Arrays);
    const std::string driver = c.Dir / "fuzzy_driver.c";
    std::ofstream(driver) << "#include <stdio.h>\n#include \"ctrl.c\"\nint main(void)\n{\n  SVartyp o = 0;\n"
                             "  INVDELTAT=8;\n  ctrlinitcontrol(1.5,-2,&o);\n  printf(\"%.6f\\n\",(double)o);\n"
                             "  ctrlcontrol(0.25,4,&o);\n  printf(\"%.6f\\n\",(double)o);\n  ctrlfreecontrol();\n"
                             "  return 0;\n}\n";
    std::string log, out;
    ASSERT_TRUE(Compile(driver, c.Dir / "fuzzy", log, c.Dir.Path.string(),
                        {"-I", c.Dir.Path.string(), "-I", std::string(VELIX_TEST_DATA) + "/codegen/fuzzytech"}))
        << log;
    ASSERT_EQ(RunProgram({c.Dir / "fuzzy"}, "", out, c.Dir.Path.string()), 0) << out;
    EXPECT_EQ(out, "3.500000\n-0.500000\n");  // 2 level - flow / 4, initialised
  }
}

// The project's name comes from the model file's name: in the generated source (a Windows-1252
// file) its letters are the same; the include names the project's header as it is named on this
// disk, byte for byte.
TEST(OthersText, FuzzyTechProjectNamedWithUmlautsKeepsItsLetters) {
  TEngineCompare c(0.125L, 0, 1);
  FuzzyBlock(c, "C:\\PROJEKTE\\Öfen.FTR", 1);
  std::string error;
  const std::string text = c.GeneratedText(error);
  ASSERT_EQ(error, "");
  EXPECT_NE(text.find("#include \"Öfen.h\""), std::string::npos);
  EXPECT_NE(text.find(rtl::Utf8ToCp1252("initöfen();")), std::string::npos);
}

TEST(OthersText, FuzzyTechStopsAFixedPointGeneration) {
  TEngineCompare c(0.125L, 0, 2);
  c.SetFixedPoint(8, 8);
  auto* ft = new coupling::TFuzzyTECH(&c.Form);
  blocks::test::Add(c.Form, ft);
  std::strcpy(ft->Params.ParameterFile, "Mixer.FTR");
  ft->SetGenerateCode(1);
  std::string error;
  c.GeneratedText(error);
  EXPECT_NE(error.find("generation"), std::string::npos);
  TScriptedUiServices ui;
  shell::TRunEnvironment env;
  ASSERT_TRUE(shell::ComputeEvalOrder(c.Form, ui, env));
  TCodeGenerator g(c.Form, c.Config, c.Form.EvalOrder, ProgramEmitters(), FixedStamp());
  EXPECT_EQ(g.Generate(), 13);
}

}  // namespace
}  // namespace velix::codegen::test
