// Measuring read-outs: values between recorded samples, "***" outside the record, and the
// tolerance-band lines.
#include <cmath>

#include "blocks/display/Measuring.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

// Fill appends n samples to a float record: time k·h to t and f at that time to y. The tests read
// values between samples with InterpolateAt, which returns no value outside the record or with a
// single sample. MeasureText shows a missing value as "***", also when it passes through
// Difference. ToleranceLines is checked around a positive and a negative reference.
void Fill(TSingleList& t, TSingleList& y, int n, long double h, const std::function<long double(long double)>& f) {
  for (int k = 0; k < n; ++k) {
    t.AddValue(static_cast<float>(k * h));
    y.AddValue(static_cast<float>(f(static_cast<float>(k * h))));
  }
}

TEST(Measuring, RampReadsItsTimeAndPt1StaysWithinTheChordError) {
  TSingleList t, ramp, pt1;
  const long double h = 0.01L, tau = 0.5L;
  Fill(t, ramp, 1001, h, [](long double x) { return x; });
  // pt1 gets its own time list because Fill appends to both lists it is given; reusing t would
  // double its times.
  TSingleList t2;
  Fill(t2, pt1, 1001, h, [&](long double x) { return 1 - std::exp(-x / tau); });
  for (long double T : {0.0L, 0.005L, 1.2345L, 3.3333L, 9.999L, 10.0L}) {
    // T is rounded to float first, as the recorded times are, so the ramp reads back Tf within
    // float rounding.
    const long double Tf = static_cast<float>(T);
    ASSERT_TRUE(InterpolateAt(t, ramp, Tf).has_value());
    EXPECT_NEAR(static_cast<double>(*InterpolateAt(t, ramp, Tf)), static_cast<double>(Tf), 2e-6);
    // Linear interpolation of 1 - e^(-t/tau): at most h^2/(8 tau^2) off, plus float rounding.
    const double exact = 1 - std::exp(-static_cast<double>(Tf / tau));
    EXPECT_NEAR(static_cast<double>(*InterpolateAt(t2, pt1, Tf)), exact,
                static_cast<double>(h * h / (8 * tau * tau)) + 2e-7)
        << static_cast<double>(T);
  }
  // The last sample time is 1000 · 0.01 = 10.0, so 10.01 lies past the record and -0.001 lies
  // before it.
  EXPECT_FALSE(InterpolateAt(t, ramp, 10.01L).has_value());
  EXPECT_FALSE(InterpolateAt(t, ramp, -0.001L).has_value());
  EXPECT_EQ(MeasureText(InterpolateAt(t, ramp, 11)), "***");
  EXPECT_EQ(MeasureText(Difference(InterpolateAt(t, ramp, 1), InterpolateAt(t, ramp, 11))), "***");
  TSingleList one, oneY;
  one.AddValue(0), oneY.AddValue(5);
  EXPECT_FALSE(InterpolateAt(one, oneY, 0).has_value());
}

TEST(Measuring, ZeroLengthSegmentGivesItsLeftValue) {
  TSingleList t, y;
  for (float v : {0.0f, 1.0f, 1.0f, 2.0f}) t.AddValue(v);
  for (float v : {0.0f, 10.0f, 20.0f, 30.0f}) y.AddValue(v);
  // The first segment containing t = 1 is 0..1: its right end, 10.
  EXPECT_EQ(*InterpolateAt(t, y, 1), 10);
  // 1.5 is midway in the segment 1..2: 20 + 0.5 · (30 - 20) = 25.
  EXPECT_EQ(*InterpolateAt(t, y, 1.5L), 25);
  TSingleList t2, y2;
  for (float v : {1.0f, 1.0f, 2.0f}) t2.AddValue(v);
  for (float v : {7.0f, 8.0f, 9.0f}) y2.AddValue(v);
  EXPECT_EQ(*InterpolateAt(t2, y2, 1), 7);  // zero-length first segment: its left value
}

TEST(Measuring, ToleranceLinesAroundPositiveAndNegativeReferences) {
  // With 10 taken as a percentage, 1 gives 1.1 and 0.9. For -2, Upper is -2.2, further from zero,
  // not the larger value.
  const auto a = ToleranceLines(1, 10), b = ToleranceLines(-2, 10);
  EXPECT_NEAR(static_cast<double>(a.Upper), 1.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(a.Lower), 0.9, 1e-15);
  EXPECT_NEAR(static_cast<double>(b.Upper), -2.2, 1e-15);
  EXPECT_NEAR(static_cast<double>(b.Lower), -1.8, 1e-15);
}

}  // namespace
}  // namespace velix::display::test
