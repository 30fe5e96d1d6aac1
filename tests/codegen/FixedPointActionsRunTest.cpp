// Operator blocks in fixed point: the parameter lines are the conversion model's integers, the
// compiled controller equals, integer for integer, the model of tools/codegen_fixed_actions.py
// and stays within the bound docs/codegen-runtime.md states of the engine's run; a value out of
// the signal range stops the generation with error 3 naming it; the industrial PID controller
// the same against its own model; a joystick without device.
#include <map>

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
// the value (the industrial PID's 1/Tvz of a short delay too); a joystick without device gives 0.
TEST(FixedPointActions, OutOfRangeValuesAndJoystick) {
  struct TCase {
    std::function<model::TBlock*(TMainForm*)> Make;
    int Error;
    const char* Detail;
  };
  const TCase cases[] = {
      {[](TMainForm* f) { auto* s = new display::TSlider(f); s->Gain = 600; return s; }, 3, "Verstärkung"},
      {[](TMainForm* f) { auto* k = new display::TRotKnob(f); k->ScaleMax = -700; return k; }, 3, "Maximum"},
      {[](TMainForm* f) { auto* s = new display::TSpinEdit(f); s->SpinIncrement = 1e6L; return s; }, 3, "Inkrement"},
      {[](TMainForm* f) { auto* p = new blocks::TInduPID(f); p->YMin = -4, p->YMax = 4, p->TVz = 0.001L; return p; }, 3,
       "INVTvz"},
      {[](TMainForm* f) { return new blocks::TInduPID(f); }, 3, "ymin"},  // the default limits of 1.7E38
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

// The industrial PID controller in its modes (limits with both anti-windup modes, internal set
// point, manual operation, reset time at its floor, integral only) against the model of
// tools/codegen_fixed_indupid.py: both outputs integer for integer; output 1 within the estimate
// of docs/codegen-runtime.md of the engine's run.
long double SetPoint(int k) { return k < 4 ? 0 : k < 12 ? 2.5L : -1.25L; }
long double Actual(int k) { return std::sin(0.4L * k) * 3 - 0.5L; }

// The estimate of docs/codegen-runtime.md for sample k of output 1 (row words as in the model).
long double PidEstimate(const std::vector<std::string>& r, int k, int fracPart) {
  const auto real = [&](int i) { return std::stold(r.at(10 + i)); };
  const bool internal = r.at(7) == "1", manual = r.at(8) == "1";
  const long double u = std::ldexp(1.0L, -fracPart), h = 0.125L;
  const long double kr = real(0) * real(7), tn = std::max(0.001L, real(1) * real(8)), tv = real(2) * real(9);
  const long double alpha = std::exp(-h / real(3)), ci = kr * h / tn, cd = kr * tv / h * (1 - alpha);
  long double e = 0;
  for (int j = 0; j <= 20; ++j) e = std::max(e, std::fabs((internal ? real(10) * real(11) : SetPoint(j)) - Actual(j)));
  const long double de = u + (internal ? u * (1 + (std::fabs(real(10)) + std::fabs(real(11))) / 2) : 0);
  const long double integral = (k + 1) * (u + ci * de + e * u / 2);
  const long double proportional = u + std::fabs(kr) * de + e * u / 2;
  const long double derivative = (2 * u + 2 * std::fabs(cd) * de + e * u) / (1 - alpha);
  const long double hand = manual ? u * (1 + (std::fabs(real(10)) + std::fabs(real(12))) / 2) : 0;
  return integral + proportional + derivative + hand + 2 * u;
}

TEST(FixedPointActions, IndustrialPidEqualsTheModelWithinTheEstimateOfTheEngine) {
  std::map<int, std::vector<std::vector<std::string>>> rows;  // by FracPart: the words of each row
  std::istringstream in(ReadAll(FixtureDir() + "/fixed_indupid_expected.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::vector<std::string> words;
    for (std::string word; w >> word;) words.push_back(word);
    rows[std::stoi(words.at(2))].push_back(words);
  }
  ASSERT_EQ(rows.size(), 2u);
  for (auto& [fracPart, group] : rows) {
    SCOPED_TRACE(fracPart);
    TEngineCompare c(0.125L, 0, 2);
    c.SetFixedPoint(std::stoi(group[0][1]), fracPart);
    model::TBlock* w = c.Source(SetPoint);
    model::TBlock* x = c.Source(Actual);
    for (const auto& r : group) {
      auto* p = c.Marked(new blocks::TInduPID(&c.Form), {w, x});
      const auto flag = [&](int k) { return r.at(3 + k) == "1"; };
      const auto real = [&](int k) { return std::stold(r.at(10 + k)); };
      p->POn = flag(0), p->IOn = flag(1), p->DOn = flag(2), p->Limit = flag(3), p->WInternal = flag(4);
      p->Manual = flag(5), p->AWMode = static_cast<uint8_t>(std::stoi(r.at(9)));
      p->KR = real(0), p->TN = real(1), p->TV = real(2), p->TVz = real(3), p->Y0 = real(4);
      p->YMin = real(5), p->YMax = real(6), p->SliderKR = real(7), p->SliderTN = real(8), p->SliderTV = real(9);
      p->SliderW = real(10), p->WMax = real(11), p->YManMax = real(12);
    }
    const std::string error = c.Run({"-fsanitize=address,undefined", "-fno-sanitize-recover=all"});
    ASSERT_EQ(error, "") << error;
    ASSERT_EQ(c.Compiled.size(), 2 * group.size());
    for (size_t n = 0; n < group.size(); ++n) {
      const auto& r = group[n];
      std::vector<long long> y, wOut, ints[2];
      size_t at = 24;  // after the first ":"
      for (; r.at(at) != ":"; ++at) y.push_back(std::stoll(r[at]));
      for (++at; at < r.size(); ++at) wOut.push_back(std::stoll(r[at]));
      for (int o = 0; o < 2; ++o)
        for (long double v : c.Compiled[2 * n + o]) ints[o].push_back(std::llround(std::ldexp(v, fracPart)));
      EXPECT_EQ(ints[0], y) << c.Names[2 * n];
      EXPECT_EQ(ints[1], wOut) << c.Names[2 * n + 1];
      for (size_t k = 0; k < c.Engine[2 * n].size(); ++k)
        EXPECT_NEAR(c.Compiled[2 * n][k], c.Engine[2 * n][k], PidEstimate(r, static_cast<int>(k), fracPart))
            << c.Names[2 * n] << " sample " << k;
    }
  }
}

}  // namespace
}  // namespace velix::codegen::test
