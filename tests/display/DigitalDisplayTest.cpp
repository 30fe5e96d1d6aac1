// The digital display's number texts, trend and second line, and the run a zero factor stops.
#include "blocks/display/DigitalDisplay.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "shell/CalculateSimulation.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// Fixed metrics of the digit font: 14 pixels per character.
int Width14(std::string_view s) { return static_cast<int>(s.size()) * 14; }

TEST(DigitalDisplay, NumberTexts) {
  struct Case {
    long double Value, Factor;
    uint8_t Auto;
    int Total, Decimals;
    std::string Text;
  } cases[] = {
      {1234.5678L, 1, 1, 7, 2, "1235"},
      {3.14159L, 1, 0, 7, 2, "   3.14"},
      {2500, 1000, 1, 7, 2, "2.5"},
      {-0.000123456L, 1, 1, 7, 2, "-0.00012"},
      // Too wide for 118 pixels (8 characters): precision lowered until it fits.
      {-1.23456e-20L, 1, 1, 7, 2, "-1.2E-20"},
      // Fixed format: the last characters dropped.
      {123456.789L, 1, 0, 10, 4, "123456.7"},
  };
  for (const Case& c : cases) {
    TDisplayForm f;
    TDigitalDisplay d(&f.Form);
    d.DisplayValue = c.Value, d.ScaleFactor = c.Factor, d.AutoFormat = c.Auto;
    d.TotalDigits = c.Total, d.Decimals = c.Decimals;
    EXPECT_EQ(d.NumberText(Width14), c.Text) << static_cast<double>(c.Value);
  }
}

TEST(DigitalDisplay, TrendAndFactorLine) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return t < 0.25L ? 2500 * t : 500; }));
  auto* d = Add(f.Form, new TDigitalDisplay(&f.Form));
  Wire(f.Form, src, 1, d, 1);
  d->ScaleFactor = 1000, d->UnitText = "kW";
  blocks::test::SetRun(f.Form, 0.1L, 2, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(d->Trend, 1);
  EXPECT_TRUE(d->DigitsChanged);
  blocks::test::SetRun(f.Form, 0.1L, 5, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(d->Trend, 0);  // constant 500 after t = 0.25
  EXPECT_FALSE(d->DigitsChanged);
  EXPECT_EQ(d->FactorLine().substr(0, 2), "x ");
  EXPECT_EQ(d->FactorLine().substr(d->FactorLine().size() - 4), "  kW");
  d->ScaleFactor = 1;
  EXPECT_EQ(d->FactorLine(), "kW");
}

TEST(DigitalDisplay, DigitColours) {
  TDisplayForm f;
  TDigitalDisplay d(&f.Form);
  const TColor expected[] = {RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255), clBlack, clBlack};
  const uint8_t index[] = {0, 1, 2, 3, 4, 255};
  for (int k = 0; k < 6; ++k) {
    d.ColorIndex = index[k];
    EXPECT_EQ(d.DigitColour(), expected[k]) << int(index[k]);
  }
}

TEST(DigitalDisplay, ZeroScaleFactorStopsTheRunWithADivisionFault) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double) { return 2.5L; }));
  auto* d = Add(f.Form, new TDigitalDisplay(&f.Form));
  Wire(f.Form, src, 1, d, 1);
  d->BlockName = "Leistung";
  d->ScaleFactor = 0;
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  try {
    RunSystem(f.Form);
    FAIL() << "the run went on with a factor of 0";
  } catch (const shell::ESimulationFault& e) {
    EXPECT_STREQ(e.what(), "Leistung (DIGITALANZEIGE): Skalenfaktor = 0: Division durch Null");
  }
  EXPECT_LT(f.Form.StepCount, 1);  // stopped by the step at run start, before any further step
  EXPECT_FALSE(f.Form.Running);
  // What the window shows meanwhile: no digits (no number exists), the factor in its line.
  EXPECT_EQ(d->NumberText(Width14), "");
  EXPECT_EQ(d->FactorLine(), "x 0");
}
}  // namespace
}  // namespace velix::display::test
