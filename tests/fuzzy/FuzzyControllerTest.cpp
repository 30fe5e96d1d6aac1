// The fuzzy controller against the independent model of tools/fuzzy_reference.py (edge cases,
// 200 random controllers, a loop with a PT1), the membership and cut formulas by hand, the
// refused files, the pin check at run start and the block's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "blocks/coupling/fuzzy/FuzzyController.h"
#include "blocks/sources_dynamic/Lag.h"
#include "platform/rtl/RealText.h"
#include "tests/platform/PlatformTempDir.h"
#include "tests/sources_dynamic/RunFixture.h"

using namespace velix;
using namespace velix::fuzzy;
using namespace velix::blocks::test;

namespace {

// Joins the test data folder with "fuzzy/" and `rel`; an empty `rel` yields the folder itself with
// a trailing slash, which the directory walk in OutputsFollowTheReferenceModel relies on.
std::string DataPath(const std::string& rel) { return std::string(VELIX_TEST_DATA) + "/fuzzy/" + rel; }

long double Real(const std::string& text) {
  long double v = 0;
  // A text that does not parse adds a non-fatal failure and yields 0, so the test goes on and the
  // following comparison fails against 0 as well.
  if (!rtl::ParseReal(text, v)) ADD_FAILURE() << "not a number: " << text;
  return v;
}

// Splits each line into whitespace-separated items and drops lines with no item; a file that
// cannot be opened gives an empty vector, which the callers' size checks then catch.
std::vector<std::vector<std::string>> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream items(line);
    std::vector<std::string> row;
    for (std::string item; items >> item;) row.push_back(item);
    if (!row.empty()) lines.push_back(row);
  }
  return lines;
}

// The four positions fill the feet and shoulders in the order left foot, left shoulder, right
// shoulder, right foot; the height defaults to 1 and the shape is stored as its byte.
TFuzzySet Term(TTermShape shape, long double a, long double b, long double c, long double d, long double h = 1) {
  TFuzzySet t;
  t.Shape = static_cast<uint8_t>(shape);
  t.LeftFoot = a;
  t.LeftShoulder = b;
  t.RightShoulder = c;
  t.RightFoot = d;
  t.Height = h;
  return t;
}

class FuzzyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Box texts then carry numbered ids such as "#1421 Regler!", which the expectations below
    // compare against.
    UseNumberedTexts();
    // Without this link the block's message boxes would not reach the scripted services that
    // `Texts()` and `ui.Boxes()` read.
    form.Ui = &ui;
  }
  // A controller with `inputs` sources whose values the test sets.
  TFC* Controller(const std::string& file, int inputs, int outputs) {
    auto* b = Add(form, new TFC(&form));
    b->BlockName = "Regler";
    b->FuzzyFileName = file;
    b->NumInputs = static_cast<uint8_t>(inputs);
    b->NumOutputs = static_cast<uint8_t>(outputs);
    // Each source's lambda reads `values[i - 1]` through `this`, so later assignments to `values`
    // change what the sources yield; the vector must be sized before any source is simulated.
    values.assign(static_cast<size_t>(inputs), 0);
    for (int i = 1; i <= inputs; ++i) {
      auto* s = Add(form, new TSignal(&form, [this, i](long double) { return values[static_cast<size_t>(i - 1)]; }));
      // Simulating the source once puts its current value on its output before the controller
      // reads it.
      s->Simulate(0, 0);
      sources.push_back(s);
      // Pins count from 1: source i drives controller input i from its output 1.
      b->Inputs[static_cast<size_t>(i)] = {s, 1};
    }
    return b;
  }
  void SetInputs(const std::vector<long double>& x) {
    // `x` needs at least one entry per source, because each lambda indexes by its pin number; the
    // sources are then re-simulated so their outputs carry the new values.
    values = x;
    for (auto* s : sources) s->Simulate(0, 0);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& box : ui.Boxes()) t.push_back(box.Text);
    return t;
  }

  TMainForm form;
  TScriptedUiServices ui;
  std::vector<long double> values;
  std::vector<model::TBlock*> sources;
};

}  // namespace

TEST(FuzzyTerms, MembershipAndCutByHand) {
  // For this triangle the right shoulder 0 plays no part: the cases below rise from 0 to the peak
  // at 1 and fall to 0 at the foot 2.
  const TFuzzySet triangle = Term(TTermShape::Triangle, 0, 1, 0, 2);
  const TFuzzySet trapezoid = Term(TTermShape::Trapezoid, 0, 1, 3, 4, 0.5);
  // Left foot and left shoulder coincide at 1, so membership jumps from 0 (at 0.999) to 1 (at 1),
  // then falls halfway to 0.5 at 2 on the way to the foot 3.
  const TFuzzySet vertical = Term(TTermShape::Triangle, 1, 1, 0, 3);
  const TFuzzySet singleton = Term(TTermShape::Singleton, 2, 0, 0, 2, 0.75);
  const TFuzzySet stray = Term(TTermShape::Singleton, 2, 0, 0, 1, 0.75);  // right foot left of it
  struct Case {
    const TFuzzySet* T;
    long double X, Expected;
  } cases[] = {
      {&triangle, 0.5, 0.5}, {&triangle, 1.5, 0.5}, {&triangle, 1, 1},      {&triangle, 2.5, 0},
      {&triangle, -0.1, 0},  {&triangle, 2, 0},     {&trapezoid, 0.5, 0.25}, {&trapezoid, 2, 0.5},
      {&trapezoid, 3.5, 0.25}, {&vertical, 1, 1},   {&vertical, 0.999, 0},   {&vertical, 2, 0.5},
      {&singleton, 2, 0.75}, {&singleton, 2.0001, 0}, {&stray, 2, 0},           {&stray, 1, 0},
  };
  // Exact equality holds because each expected value is exact in binary; for example, the
  // trapezoid at 3.5 lies halfway down the fall from 3 to 4, and half of its height 0.5 gives
  // 0.25.
  for (const Case& c : cases) EXPECT_EQ(FuzzyMembership(*c.T, c.X), c.Expected) << "x = " << static_cast<double>(c.X);

  // Cutting the triangle at 0.5 meets the rise 0..1 at 0.5 and the fall 1..2 at 1.5; the
  // trapezoid's cut at 0.25 is half its height 0.5, so it meets its flanks at 0.5 and 3.5.
  EXPECT_EQ(FuzzyAlphaCut(triangle, 0.5L), std::make_pair(0.5L, 1.5L));
  EXPECT_EQ(FuzzyAlphaCut(trapezoid, 0.25L), std::make_pair(0.5L, 3.5L));
  EXPECT_EQ(FuzzyAlphaCut(singleton, 0.5L), std::make_pair(2.0L, 2.0L));
  // The trapezoid's point 2 is the middle of its shoulders 1 and 3; the triangle's is its peak 1,
  // the singleton's its position 2.
  EXPECT_EQ(RepresentativePoint(trapezoid), 2);
  EXPECT_EQ(RepresentativePoint(triangle), 1);
  EXPECT_EQ(RepresentativePoint(singleton), 2);
}

TEST(FuzzyTerms, RulesAreCountedWhereverTheyStand) {
  auto table = std::make_unique<TLingVar>();
  auto rules = std::make_unique<TFuzzyRuleBase>();
  ClearFuzzyRuleBase(*rules);
  table->Count = 3;
  (*table)[1].Kind = kOutputVariable;
  (*table)[2].Kind = kInputVariable;
  (*table)[3].Kind = kOutputVariable;
  // Input variables are placed first in the order and outputs after them, each group keeping its
  // table order, which gives 2, 1, 3 here.
  BuildVariableOrder(*table);
  EXPECT_EQ(table->VariableOrder[1], 2);
  EXPECT_EQ(table->VariableOrder[2], 1);
  EXPECT_EQ(table->VariableOrder[3], 3);
  rules->Entries[5][2] = 1;    // a premise only: no conclusion
  rules->Entries[7][1] = -1;   // a conclusion, its sign ignored
  rules->Entries[350][3] = 2;  // the last slot
  // Only slots 7 and 350 name an output variable, so slot 5 is not counted.
  EXPECT_EQ(CountFuzzyRules(*rules, *table), 2);
  EXPECT_EQ(CountFuzzyInputVariables(*table), 1);
  EXPECT_EQ(CountFuzzyOutputVariables(*table), 2);
}

// Every file written by the model: the block, fed the same inputs step after step, gives the
// model's outputs within 1e-12 of each output's range.
TEST_F(FuzzyFixture, OutputsFollowTheReferenceModel) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DataPath(""))) {
    // The loop file is skipped here because LoopWithALagFollowsTheModel checks it; every other
    // ".ref" file must have a matching ".FUZ" file with the same stem.
    if (entry.path().extension() != ".ref" || entry.path().stem() == "loop") continue;
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    const auto ref = Lines(entry.path().string());
    ASSERT_GE(ref.size(), 2u);
    // The header row holds the input count at item 1, the output count at item 3 and output j's
    // range at item 4 + j; every later row lists the inputs and then the outputs.
    const int inputs = std::stoi(ref[0][1]), outputs = std::stoi(ref[0][3]);
    TFC* b = Controller(DataPath(stem + ".FUZ"), inputs, outputs);
    // The streamed text is the last box's message, if any, so a refused file reports why it was
    // refused.
    ASSERT_TRUE(b->CanSimulate()) << (Texts().empty() ? "" : Texts().back());
    for (size_t l = 1; l < ref.size(); ++l) {
      std::vector<long double> x;
      for (int i = 0; i < inputs; ++i) x.push_back(Real(ref[l][static_cast<size_t>(i)]));
      SetInputs(x);
      b->Simulate(0, 0.1L);
      for (int j = 1; j <= outputs; ++j) {
        const long double expected = Real(ref[l][static_cast<size_t>(inputs + j - 1)]);
        const long double range = Real(ref[0][static_cast<size_t>(4 + j)]);
        // The tolerance scales with each output's range: a range of 8 allows 8e-12. The ASSERT
        // ends the whole test at the first mismatch in any file.
        ASSERT_NEAR(b->Outputs[static_cast<size_t>(j)], expected, 1e-12L * range)
            << "step " << l << ", output " << j;
      }
    }
    // The next file's controller must start on an empty form, and `sources` must be emptied along
    // with it, or `SetInputs` would simulate blocks that no longer exist.
    form.BlockList.Clear();
    sources.clear();
    ++files;
  }
  // At least 200 files must have been checked, so a data folder that is missing or short fails the
  // test.
  EXPECT_GE(files, 200);
  EXPECT_TRUE(ui.Boxes().empty());
}

// A two-input controller in a loop with a PT1 over a whole run equals the model's loop.
TEST_F(FuzzyFixture, LoopWithALagFollowsTheModel) {
  auto* b = Add(form, new TFC(&form));
  b->BlockName = "Regler";
  b->FuzzyFileName = DataPath("loop.FUZ");
  b->NumInputs = 2;
  auto* lag = Add(form, new blocks::TPT1(&form));
  lag->K = 2;
  lag->T = 0.5L;
  auto* time = Add(form, new TSignal(&form, [](long double t) { return t; }));
  auto* probe = Add(form, new TProbe(&form, 2));
  // This closes the loop: the lag's output feeds controller input 1 and the controller's output 1
  // feeds the lag, while the probe records the lag on channel 1 and the controller on channel 2.
  Wire(form, lag, 1, b, 1);
  Wire(form, time, 1, b, 2);
  Wire(form, b, 1, lag, 1);
  Wire(form, lag, 1, probe, 1);
  Wire(form, b, 1, probe, 2);
  SetRun(form, 0.01L, 200, 0);
  ASSERT_TRUE(RunSystem(form, ui)) << (Texts().empty() ? "" : Texts().back());
  const auto ref = Lines(DataPath("loop.ref"));
  // Each loop.ref row after the header is one recorded step, read as t, lag output, controller
  // output.
  ASSERT_EQ((*probe)[1].size(), ref.size() - 1);
  for (size_t l = 1; l < ref.size(); ++l) {
    EXPECT_NEAR((*probe)[1][l - 1], Real(ref[l][1]), 1e-12L) << "t = " << ref[l][0];
    // The controller's channel has an absolute tolerance of 8e-12, eight times the lag's.
    EXPECT_NEAR((*probe)[2][l - 1], Real(ref[l][2]), 1e-12L * 8) << "t = " << ref[l][0];
  }
}

TEST_F(FuzzyFixture, FirstOutputUnderHoldIsZero) {
  TFC* b = Controller(DataPath("no_rule_hold.FUZ"), 1, 1);
  SetInputs({-1});
  ASSERT_TRUE(b->CanSimulate());
  InitAll(form);
  // After initialisation and before any step, the held output starts at 0.
  EXPECT_EQ(b->Outputs[1], 0);
  EXPECT_EQ(b->VariableTable[2].DefaultValue, 3.5L) << "without a version line the tail's default stands";
}

TEST_F(FuzzyFixture, MismatchedPinsRefuseTheRun) {
  TFC* b = Controller(DataPath("product_order.FUZ"), 2, 1);  // the file has two outputs
  EXPECT_FALSE(b->CanSimulate());
  // Exactly one box is shown: the pin mismatch message.
  EXPECT_EQ(Texts(), std::vector<std::string>{"#1421 Regler!"});
  b->NumOutputs = 2;
  // Once the output count matches, the check passes, so the earlier refusal leaves nothing behind
  // that blocks it.
  EXPECT_TRUE(b->CanSimulate());
}

namespace {

// Damaged files, each refused with its message while the rule base read before stays.
struct TRefusal {
  const char* Name;
  const char* Text;      // the file (CR LF added)
  const char* Message;   // the box's text
};

const char* const kGoodHead = "2\nx\nE\n0 2\n2\nA\n\n1\n0 2 1 1 0\nB\n\n1\n0 2 1 1 0\ny\nA\n0 8\n1\nL\n\n1\n0 8 1 4 0\n";

// A number that cannot be read is an input/output error; the other refusals are the reader's.
const TRefusal kRefusals[] = {
    {"bad_number", "1\nx\nE\n0 zwei\n",
     "E/A-Fehler: ungültiges numerisches Format in der Datei @, Zeile 4 (keine gültige Zahl)."},
    {"bad_integer", "1.5\n", "E/A-Fehler: ungültiges numerisches Format in der Datei @, Zeile 1 (keine gültige ganze Zahl)."},
    {"too_many_variables", "51\n", "#1113 Regler!"},
    {"too_many_terms", "1\nx\nE\n0 2\n21\n", "#1225Regler!"},
    {"zero_height", "1\nx\nE\n0 2\n1\nA\n\n1\n0 2 0 1 0\n",
     "Regler: Fehler in der Fuzzy-Datei @, Zeile 9: Termhöhe darf nicht 0 sein."},
    {"overflowing_value", "1\nx\nE\n0 2\n1\nA\n\n1\n0 1e5000 1 1 0\n",
     "E/A-Fehler: ungültiges numerisches Format in der Datei @, Zeile 9 (keine gültige Zahl)."},
    {"too_many_rules", "@head351\n", "Regler: Fehler in der Fuzzy-Datei @, Zeile 22: Anzahl der Regeln 351 liegt über 350."},
    {"entry_beyond_terms", "@head1\n3 1\n",
     "Regler: Fehler in der Fuzzy-Datei @, Zeile 23: Regel 1 nennt Term 3 der Variablen \"x\", die nur 2 Terme hat."},
    {"entry_beyond_20", "@head1\n1 -21\n",
     "Regler: Fehler in der Fuzzy-Datei @, Zeile 23: Regel 1 nennt Term -21 der Variablen \"y\", die nur 1 Terme hat."},
    {"bad_weight", "@head1\n1 1 halb\n",
     "E/A-Fehler: ungültiges numerisches Format in der Datei @, Zeile 23 (keine gültige Zahl)."},
};

// Puts a CR before every LF; the files are written in binary mode, so the stream does not
// translate them again.
std::string WithCrLf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

TEST_F(FuzzyFixture, RefusedFilesKeepThePreviousRuleBase) {
  velix::test::TempDir dir;
  TFC* b = Controller(DataPath("negation_weight.FUZ"), 1, 1);
  ASSERT_TRUE(b->ReadFuzzyFile());
  const std::string good = b->FuzzyFileName;
  // Copies of the table and rule base taken after a successful read; every refusal below is
  // compared against them.
  const auto before = std::make_unique<TLingVar>(b->VariableTable);
  const auto rulesBefore = std::make_unique<TFuzzyRuleBase>(b->RuleBase);
  for (const TRefusal& r : kRefusals) {
    SCOPED_TRACE(r.Name);
    std::string text = r.Text;
    // "@head" is five characters; its text is replaced by kGoodHead, so the case's own lines
    // follow the good head.
    if (text.rfind("@head", 0) == 0) text = kGoodHead + text.substr(5);
    const std::string path = (dir / std::string(r.Name) + ".FUZ");
    std::ofstream(path, std::ios::binary) << WithCrLf(text);
    b->FuzzyFileName = path;
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(b->ReadFuzzyFile());
    // Each refused read shows exactly one new box.
    ASSERT_EQ(ui.Boxes().size(), boxes + 1);
    std::string expected = r.Message;
    // Only the first "@" in the message is replaced by the written file's path.
    if (const size_t at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, path);
    EXPECT_EQ(ui.Boxes().back().Text, expected);
    EXPECT_EQ(b->VariableTable.Count, before->Count);
    EXPECT_EQ(b->VariableTable[1].Terms[1].Name, (*before)[1].Terms[1].Name);
    EXPECT_EQ(b->RuleBase.Entries, rulesBefore->Entries);
    EXPECT_EQ(b->RuleBase.Weights, rulesBefore->Weights);
  }
  // At run start a refused read is followed by the pin message; a read abandoned on a number it
  // cannot read ends the run start with its one report.
  for (const char* name : {"too_many_rules", "bad_weight"}) {
    b->FuzzyFileName = (dir / std::string(name) + ".FUZ");
    const size_t boxes = ui.Boxes().size();
    EXPECT_FALSE(b->CanSimulate());
    const bool abandoned = std::string(name) == "bad_weight";
    // too_many_rules yields its reader message and then the pin message, two boxes in all;
    // bad_weight stops at its single input/output error.
    ASSERT_EQ(ui.Boxes().size(), boxes + (abandoned ? 1 : 2)) << name;
    EXPECT_EQ(ui.Boxes().back().Text.rfind("#1421", 0) == 0, !abandoned) << ui.Boxes().back().Text;
  }
  b->FuzzyFileName = (dir / "fehlt.FUZ");
  EXPECT_FALSE(b->ReadFuzzyFile());
  // A file that does not exist is refused with box #1224.
  EXPECT_EQ(ui.Boxes().back().Text, "#1224Regler!");
  b->FuzzyFileName = good;
  // After all the refusals the good file still reads.
  EXPECT_TRUE(b->ReadFuzzyFile());
}

// Negative counts run no loop (no variable, no term, no rule) and a negative term height is a
// term like any other: nothing of it is refused.
TEST_F(FuzzyFixture, NegativeCountsReadNothingAndNegativeHeightsStay) {
  velix::test::TempDir dir;
  // The empty name is never read; each case sets its own file before reading.
  TFC* b = Controller("", 1, 1);
  struct Case {
    const char* Name;
    const char* Text;
    int Variables, Terms, Rules;
  } cases[] = {
      {"negative variables", "-1\n", 0, 0, 0},
      {"negative terms", "1\nx\nE\n0 2\n-2\n0\n", 1, 0, 0},
      {"negative rules", "@head-1\n", 2, 2, 0},
      {"negative height", "1\nx\nE\n0 2\n1\nA\n\n1\n0 2 -0.5 1 0\n1\n1\n", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string text = c.Text;
    if (text.rfind("@head", 0) == 0) text = kGoodHead + text.substr(5);
    const std::string path = (dir / "neg.FUZ");
    std::ofstream(path, std::ios::binary) << WithCrLf(text);
    b->FuzzyFileName = path;
    const size_t boxes = ui.Boxes().size();
    ASSERT_TRUE(b->ReadFuzzyFile());
    EXPECT_EQ(ui.Boxes().size(), boxes);
    EXPECT_EQ(b->VariableTable.Count, c.Variables);
    // A term count is checked only where the table has a variable to hold it.
    if (c.Variables > 0) {
      EXPECT_EQ(b->VariableTable[1].TermCount, c.Terms);
    }
    EXPECT_EQ(CountFuzzyRules(b->RuleBase, b->VariableTable), c.Rules);
  }
  // The last case's term keeps the height -0.5 from its file.
  EXPECT_EQ(b->VariableTable[1].Terms[1].Height, -0.5L);
}

TEST_F(FuzzyFixture, ShortFilesReadMissingItemsAsZero) {
  velix::test::TempDir dir;
  TFC* b = Controller("", 1, 1);
  b->DefuzzMethod = 4;
  b->InferenceMode = 1;
  // These preset values carry over from case to case, because the same block reads every file: the
  // second case's unknown keyword "XY" leaves the method 4 it kept from the first case.
  b->NoRuleMode = 1;
  struct Case {
    const char* Text;
    uint8_t Mode, Method, NoRule;
  } cases[] = {
      // No tail: modes stay, HOLD with default 0.
      {"@head0\n", 1, 4, 0},
      // Unknown method keyword keeps the method; anything but HOLD takes the default.
      {"@head0\nPROD\nXY\nDEFAULT\n2.5\n", 1, 4, 1},
      {"@head0\nMAX_MIN\nMHL\nHOLD\n", 0, 3, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    // Every case starts with "@head", so the replacement is made without checking.
    text = kGoodHead + text.substr(5);
    const std::string path = (dir / "kurz.FUZ");
    std::ofstream(path, std::ios::binary) << WithCrLf(text);
    b->FuzzyFileName = path;
    ASSERT_TRUE(b->ReadFuzzyFile()) << c.Text;
    EXPECT_EQ(b->InferenceMode, c.Mode) << c.Text;
    EXPECT_EQ(b->DefuzzMethod, c.Method) << c.Text;
    EXPECT_EQ(b->NoRuleMode, c.NoRule) << c.Text;
  }
  EXPECT_EQ(b->VariableTable[3].DefaultValue, 0) << "a missing default reads as 0";
  // x has the range 0..2, so its value starts at 1.
  EXPECT_EQ(b->VariableTable[1].Value, 1) << "values start mid-range";
}

TEST_F(FuzzyFixture, RecordRoundTripAndOldForm) {
  form.FileVersion = 268;
  auto* b = Add(form, new TFC(&form));
  b->BlockName = "Regler";
  b->FuzzyFileName = "C:\\Regel basis\\Heizung 1.FUZ";
  b->Window.Left = 12;
  b->Window.Top = 34;
  b->Window.Width = 560;
  b->Window.Height = 300;
  b->Window.Minimized = false;
  b->DebuggerActive = 0;
  const std::string bytes = RecordOf(*b);
  // The current form writes the name on its own line, followed by the window group: the minimized
  // flag 0, left 12, top 34, width 560, height 300, then two blanks and the debugger flag 0.
  EXPECT_NE(bytes.find("C:\\Regel basis\\Heizung 1.FUZ\r\n0 12 34 560 300  0\r\n"), std::string::npos) << bytes;
  TFC copy(&form);
  ReadRecord(copy, bytes);
  copy.AfterLoad();
  // The first line of the record is left out of the comparison; everything after it must match
  // byte for byte once the copy has been loaded.
  const auto body = [](const std::string& record) { return record.substr(record.find('\n')); };
  EXPECT_EQ(body(RecordOf(copy)), body(bytes));

  // Old files: the name ends at the first blank and shares its line with the window group;
  // without the flag the debugger stays active.
  form.FileVersion = 0;
  std::string old = bytes;
  // The old one-line form gives, after the name, the minimized flag 1, then left 5, top 6, width
  // 70 and height 80, with no debugger flag.
  old.replace(old.find("C:\\Regel"), std::string("C:\\Regel basis\\Heizung 1.FUZ\r\n0 12 34 560 300  0").size(),
              "REGLER.FUZ 1 5 6 70 80");
  TFC oldBlock(&form);
  ReadRecord(oldBlock, old);
  EXPECT_EQ(oldBlock.FuzzyFileName, "REGLER.FUZ");
  EXPECT_EQ(oldBlock.Window.Left, 5);
  EXPECT_EQ(oldBlock.Window.Height, 80);
  EXPECT_EQ(oldBlock.WindowMinimized, 1);
  EXPECT_EQ(oldBlock.DebuggerActive, 1);

  // Every shortened record is refused as a record error or read without harm.
  form.FileVersion = 268;
  // Every prefix from empty up to one byte short of the full record is read. Only std::exception
  // is caught, so any other kind of exception still fails the test.
  for (size_t n = 0; n < bytes.size(); ++n) {
    TFC cut(&form);
    try {
      ReadRecord(cut, bytes.substr(0, n));
    } catch (const std::exception&) {
    }
  }
}

// The debugger flag is a byte: a larger or negative number keeps its low eight bits and the
// record reads, in the current form as in the old one-line form.
TEST_F(FuzzyFixture, DebuggerFlagKeepsItsLowByte) {
  form.FileVersion = 268;
  TFC plain(&form);
  plain.BlockName = "Regler";
  plain.FuzzyFileName = "REGLER.FUZ";
  const std::string bytes = RecordOf(plain);
  // The written window group ends in two blanks and the flag; the cases put theirs there.
  const size_t name = bytes.find("REGLER.FUZ\r\n");
  ASSERT_NE(name, std::string::npos) << bytes;
  const size_t groupStart = name + std::string("REGLER.FUZ\r\n").size();
  // A fresh block writes its debugger flag as 1, so the first "  1\r\n" after the name marks the
  // end of the group.
  const size_t flagAt = bytes.find("  1\r\n", groupStart);
  ASSERT_NE(flagAt, std::string::npos) << bytes;
  const std::string group = bytes.substr(groupStart, flagAt - groupStart);
  const std::string tail = bytes.substr(flagAt + std::string("  1\r\n").size());
  const struct {
    const char* Flag;
    uint8_t Stored;
    bool Shown;
  } cases[] = {{"257", 1, true}, {"256", 0, false}, {"-1", 255, false}, {"-255", 1, true}, {"0", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Flag);
    for (const int version : {268, 0}) {
      form.FileVersion = version;
      // Version 0 joins the name and the group with a blank on one line; version 268 puts the
      // group on the next line.
      const std::string record = bytes.substr(0, name) + "REGLER.FUZ" + (version == 0 ? " " : "\r\n") + group +
                                 "  " + c.Flag + "\r\n" + tail;
      TFC copy(&form);
      ASSERT_NO_THROW(ReadRecord(copy, record)) << "version " << version;
      EXPECT_EQ(copy.DebuggerActive, c.Stored) << "version " << version;
      EXPECT_EQ(copy.DebuggerShown(), c.Shown) << "version " << version;
    }
  }
}
