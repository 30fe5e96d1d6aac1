// Operator blocks in fixed point: the parameter lines are the conversion model's integers, the
// compiled controller equals, integer for integer, the model of tools/codegen_fixed_actions.py
// and stays within the bound docs/codegen-runtime.md states of the engine's run; a value out of
// the signal range stops the generation with error 3 naming it; the industrial PID and a
// joystick without device.
#include <regex>

#include "blocks/display/OperatorElements.h"
#include "blocks/display/RunControlBlocks.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "tests/codegen/EngineCompare.h"

namespace velix::codegen::test {
namespace {

long double ActionInput(int k) { return ((k * 7) % 13 - 6) * 0.8125L; }

// One row of the model: kind, format, the block's reals, the parameter integers, the outputs.
struct TActionRow {
  std::string Kind;
  int IntPart = 0, FracPart = 0;
  std::vector<long double> Reals;
  std::vector<long long> Params, Outputs;
};

std::vector<TActionRow> ActionRows() {
  std::vector<TActionRow> rows;
  std::istringstream in(ReadAll(FixtureDir() + "/fixed_actions_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    TActionRow r;
    w >> r.Kind >> r.IntPart >> r.FracPart;
    for (std::string word; w >> word && word != ":";) r.Reals.push_back(std::stold(word));
    for (std::string word; w >> word && word != ":";) r.Params.push_back(std::stoll(word));
    for (long long v; w >> v;) r.Outputs.push_back(v);
    rows.push_back(r);
  }
  return rows;
}

// The block of a row with its parameter names (in the model's order); an input when it has one.
model::TBlock* ActionBlock(TEngineCompare& c, model::TBlock* input, const TActionRow& r,
                           std::vector<std::string>& names) {
  TMainForm* f = &c.Form;
  const auto& x = r.Reals;
  if (r.Kind == "BUTTON") {
    auto* b = c.Marked(new display::TVeButton(f), {input});
    b->SwitchedOn = x[0] != 0;
    names = {"pressed"};
    return b;
  }
  if (r.Kind == "SLIDER") {
    auto* b = c.Marked(new display::TSlider(f), x[2] != 0 ? std::vector<model::TBlock*>{input} : std::vector<model::TBlock*>{});
    if (x[2] == 0) b->NumInputs = 0;
    b->Gain = x[0], b->Position = x[1];
    names = {"gain", "position"};
    return b;
  }
  if (r.Kind == "KNOB") {
    auto* b = c.Marked(new display::TRotKnob(f), {});
    b->ScaleMin = x[0], b->ScaleMax = x[1], b->Angle = x[2];
    names = {"min", "max", "position"};
    return b;
  }
  auto* b = c.Marked(new display::TSpinEdit(f), x[4] != 0 ? std::vector<model::TBlock*>{input} : std::vector<model::TBlock*>{});
  if (x[4] == 0) b->NumInputs = 0;
  b->SpinMin = x[0], b->SpinMax = x[1], b->SpinIncrement = x[2], b->Value = x[3];
  names = {"min", "max", "inc", "value"};
  return b;
}

// The bound of docs/codegen-runtime.md in units of the format: each MUL or DIV result one unit,
// each parameter and the input half a unit, carried through the products.
long double Bound(const TActionRow& r, long double maxInput) {
  const auto& x = r.Reals;
  const long double u = std::ldexp(1.0L, -r.FracPart);
  if (r.Kind == "BUTTON") return 0;
  if (r.Kind == "SLIDER") {
    const long double in = x[2] != 0 ? maxInput : 1;
    return u * (std::fabs(x[0]) + 1.5L) + in * u / 2 * (std::fabs(x[0]) + std::fabs(x[1]) + u);
  }
  if (r.Kind == "KNOB") return u * (2 + std::fabs(x[1] - x[0]) * (1 + 1 / 270.0L));
  return x[4] != 0 ? u * 1.5L + maxInput * u / 2 : u / 2;
}

TEST(FixedPointActions, ParametersAndRunsEqualTheModelWithinTheBoundOfTheEngine) {
  const std::vector<TActionRow> rows = ActionRows();
  ASSERT_EQ(rows.size(), 22u);
  for (const auto& [intPart, fracPart] : {std::pair{10, 6}, std::pair{20, 12}}) {
    SCOPED_TRACE(fracPart);
    TEngineCompare c(0.125L, 0, 2);
    c.SetFixedPoint(intPart, fracPart);
    model::TBlock* input = c.Source(ActionInput);
    std::vector<const TActionRow*> used;
    std::vector<std::pair<model::TBlock*, std::vector<std::string>>> blocks;
    for (const TActionRow& r : rows) {
      if (r.FracPart != fracPart) continue;
      std::vector<std::string> names;
      blocks.emplace_back(ActionBlock(c, input, r, names), names);
      used.push_back(&r);
    }
    std::string error;
    const std::string text = c.GeneratedText(error);
    ASSERT_EQ(error, "");
    for (size_t n = 0; n < used.size(); ++n)
      for (size_t p = 0; p < blocks[n].second.size(); ++p) {
        const std::string line = c.StructOf(blocks[n].first) + "." + blocks[n].second[p] + "=" +
                                 std::to_string(used[n]->Params[p]) + (fracPart == 12 ? "L;" : ";");
        EXPECT_NE(text.find(line), std::string::npos) << line;
      }
    error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Compiled.size(), used.size());
    long double maxInput = 0;
    for (int k = 0; k <= c.Steps; ++k) maxInput = std::max(maxInput, std::fabs(ActionInput(k)));
    for (size_t o = 0; o < used.size(); ++o) {
      const TActionRow& r = *used[o];
      std::vector<long long> ints;
      for (long double v : c.Compiled[o]) ints.push_back(std::llround(std::ldexp(v, fracPart)));
      EXPECT_EQ(ints, r.Outputs) << c.Names[o];
      for (size_t k = 0; k < c.Engine[o].size(); ++k)
        EXPECT_NEAR(c.Compiled[o][k], c.Engine[o][k], Bound(r, maxInput)) << c.Names[o] << " sample " << k;
    }
  }
}

// Values outside the signal range of (10,6) stop the generation with error 3, the detail naming
// the value; the industrial PID is refused in fixed point; a joystick without device gives 0.
TEST(FixedPointActions, OutOfRangeValuesPidAndJoystick) {
  struct TCase {
    std::function<model::TBlock*(TMainForm*)> Make;
    int Error;
    const char* Detail;
  };
  const TCase cases[] = {
      {[](TMainForm* f) { auto* s = new display::TSlider(f); s->Gain = 600; return s; }, 3, "Verstärkung"},
      {[](TMainForm* f) { auto* k = new display::TRotKnob(f); k->ScaleMax = -700; return k; }, 3, "Maximum"},
      {[](TMainForm* f) { auto* s = new display::TSpinEdit(f); s->SpinIncrement = 1e6L; return s; }, 3, "Inkrement"},
      {[](TMainForm* f) { return new blocks::TInduPID(f); }, 18, "Festkomma"},
  };
  for (const TCase& k : cases) {
    TEngineCompare c(0.125L, 0, 2);
    c.SetFixedPoint(10, 6);
    model::TBlock* b = c.Marked(k.Make(&c.Form), {});
    b->NumInputs = 0;
    std::unique_ptr<TCodeGenerator> g;
    std::string text;
    EXPECT_EQ(c.Generate(text, &g), k.Error) << b->TypeName;
    EXPECT_NE(text.find(k.Detail), std::string::npos) << b->TypeName << ": " << text;
  }
  TEngineCompare c(0.125L, 0, 2);
  c.SetFixedPoint(10, 6);
  c.Marked(new display::TJoystick(&c.Form), {})->JoystickId = 15;  // no such device
  const std::string error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
  ASSERT_EQ(error, "") << error;
  ASSERT_EQ(c.Compiled.size(), 7u);
  for (size_t o = 0; o < 7; ++o) EXPECT_EQ(c.Compiled[o], c.Engine[o]) << c.Names[o];
}

}  // namespace
}  // namespace velix::codegen::test
