// The junction's sum, product and quotient with signs, neutral defaults of unconnected inputs,
// the guarded division, and signs beyond the input count.
#include <cmath>

#include "SourcesFixture.h"
#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Junction.h"
#include "platform/RecordingCanvas.h"

using namespace velix;
using namespace velix::blocks;
using namespace velix::blocks::test;

namespace {

// A junction of `values.size()` inputs fed by constants (NaN = left unconnected).
long double Combine(uint8_t op, const std::vector<long double>& values, const std::string& signs,
                    TSourceForm& f) {
  auto* j = f.Add<TJunction>();
  j->NumInputs = static_cast<uint8_t>(values.size());
  j->Operation = op;
  for (size_t i = 0; i < signs.size(); ++i) j->Negate[i + 1] = signs[i] == '-';
  std::vector<model::TBlock*> order;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] != values[i]) continue;
    auto* c = f.Add<TConst>();
    c->C = values[i];
    Wire(c, 1, j, static_cast<int>(i) + 1);
    order.push_back(c);
  }
  order.push_back(j);
  RunSteps(f.Form, order, 1, [](int, long double) {});
  return j->Outputs[1];
}

constexpr long double kOpen = __builtin_nanl("");

}  // namespace

TEST(Junction, SumsProductsAndQuotients) {
  struct Case {
    const char* what;
    uint8_t op;
    std::vector<long double> values;
    std::string signs;
    long double expected;
  };
  const Case cases[] = {
      {"3 - 4", TJunction::kSum, {3, 4}, "+-", -1},
      {"-3 + 4 - 5", TJunction::kSum, {3, 4, 5}, "-+-", -4},
      {"sum of two open inputs", TJunction::kSum, {kOpen, kOpen}, "++", 0},
      {"sum with an open input", TJunction::kSum, {kOpen, 2.5L}, "--", -2.5L},
      {"2 * -3 * 4", TJunction::kProduct, {2, 3, 4}, "+-+", -24},
      {"product of open inputs", TJunction::kProduct, {kOpen, kOpen}, "++", 1},
      {"product, open input with a minus", TJunction::kProduct, {kOpen, 5}, "-+", -5},
      {"6 / 2 / 3", TJunction::kQuotient, {6, 2, 3}, "+++", 1},
      {"6 / -2", TJunction::kQuotient, {6, 2}, "+-", -3},
      {"divisor 0: times 1e20", TJunction::kQuotient, {6, 0}, "++", 6e20L},
      {"divisor 1e-21 with minus: times -1e20", TJunction::kQuotient, {6, 1e-21L}, "+-", -6e20L},
      {"divisor just above 1e-20", TJunction::kQuotient, {1, 2e-20L}, "++", 5e19L},
      {"quotient of open inputs", TJunction::kQuotient, {kOpen, kOpen, kOpen}, "+++", 1},
  };
  for (const Case& c : cases) {
    TSourceForm f;
    EXPECT_NEAR(Combine(c.op, c.values, c.signs, f), c.expected, std::fabs(c.expected) * 1e-18L) << c.what;
  }
}

TEST(Junction, SignsBeyondTheInputCountTurnProductsAndQuotients) {
  // A sign set on row 5 of a two-input block acts in product and quotient mode (the inputs
  // beyond the count give their neutral 1); in sum mode they add 0.
  const struct {
    uint8_t Op;
    const char* Signs;
    long double Expected;
  } cases[] = {
      {TJunction::kProduct, "++", 1},   {TJunction::kProduct, "++--+-", -1},
      {TJunction::kQuotient, "++++-", -1}, {TJunction::kSum, "++--+-", 0},
  };
  for (const auto& c : cases) {
    TSourceForm f;
    EXPECT_EQ(Combine(c.Op, {kOpen, kOpen}, c.Signs, f), c.Expected) << int(c.Op) << " " << c.Signs;
  }
  // Inputs beyond the count stay out even when a stale wire is left in their slot.
  TSourceForm f;
  auto* j = f.Add<TJunction>();
  auto* c = f.Add<TConst>();
  c->C = 9;
  Wire(c, 1, j, 3);
  RunSteps(f.Form, {c, j}, 1, [](int, long double) {});
  EXPECT_EQ(j->Outputs[1], 0.0L);
  // Saved and read again, only the flags of the existing inputs are kept: the sign is gone.
  j->Operation = TJunction::kProduct;
  j->Negate[5] = 1;
  const std::string rec = Written([&](rtl::TTextWriter& w) { j->WriteToFile(w); });
  auto* again = f.Add<TJunction>();
  rtl::TTextReader r;
  r.SetBytes(rec);
  r.ReadLn();
  r.ReadLn();
  again->ReadFromFile(r);
  EXPECT_EQ(again->Negate[5], 0);
}

TEST(Junction, SumModeLabelsThePinsWithTheirSigns) {
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  };
  for (uint8_t op : {TJunction::kSum, TJunction::kProduct}) {
    TSourceForm f;
    auto* j = f.Add<TJunction>();
    j->NumInputs = 3;
    j->Operation = op;
    j->Negate[2] = 1;
    j->Negate[4] = 1;  // beyond the count: no pin, no label
    j->UpdateSize();
    TRecordingCanvas canvas;
    j->Paint(canvas, false);
    const std::string text = canvas.Text();
    EXPECT_EQ(count(text, ",\"+\")"), op == TJunction::kSum ? 2u : 0u) << text;
    EXPECT_EQ(count(text, ",\"-\")"), op == TJunction::kSum ? 1u : 0u) << text;
  }
}
