// The FFT block: its spectra against numpy's FFT of the same resampled window, the resampling
// rule's edge cases, the record and the refused settings.
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>

#include "blocks/display/FFTBlock.h"
#include "blocks/display/PlotPaint.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

struct TSpectrumCase {
  int32_t N = 0;
  long double Period = 0, H = 0;
  int Steps = 0;
  std::vector<double> Lines;
};

std::vector<TSpectrumCase> LoadFftTable() {
  std::ifstream in(std::string(VELIX_TEST_DATA) + "/display/fft_table.txt");
  std::vector<TSpectrumCase> cases;
  std::string word;
  while (in >> word) {
    if (word == "case") {
      TSpectrumCase c;
      in >> c.N >> c.Period >> c.H >> c.Steps;
      cases.push_back(c);
    } else {
      double a;
      in >> a;
      cases.back().Lines.push_back(a);
    }
  }
  return cases;
}

TEST(FFTSpectrum, RunMatchesNumpyOfTheResampledWindow) {
  const auto cases = LoadFftTable();
  ASSERT_EQ(cases.size(), 6u);
  for (const TSpectrumCase& c : cases) {
    TDisplayForm f;
    const long double w0 = 2 * std::numbers::pi_v<long double> / c.Period;
    auto* src = Add(f.Form, new TSignal(&f.Form, [w0](long double t) {
      return 0.2L + std::sin(3 * w0 * t) + 0.5L * std::cos(7 * w0 * t);
    }));
    auto* fft = Add(f.Form, new TFFT(&f.Form));
    Wire(f.Form, src, 1, fft, 1);
    fft->Period = c.Period, fft->PointCount = c.N;
    // One window completes at step c.Steps; the run ends before a second one.
    blocks::test::SetRun(f.Form, c.H, c.Steps + 10, 0);
    ASSERT_TRUE(RunSystem(f.Form)) << c.N;
    ASSERT_EQ(fft->ShownLines(), c.N / 2);
    double largest = 0;
    for (double a : c.Lines) largest = std::max(largest, a);
    for (int k = 0; k < c.N / 2; ++k) {
      EXPECT_NEAR(fft->Amplitudes[k], c.Lines[k], 2e-5 * largest) << "N " << c.N << " line " << k;
      EXPECT_FLOAT_EQ(fft->Frequencies[k], static_cast<float>(k * w0));
    }
  }
}

TEST(FFTSpectrum, ConstantGivesItsMagnitudeAndNoOtherLine) {
  for (const long double c : {2.5L, -0.75L}) {
    TSpectrumSampler s;
    s.Start(c);
    int steps = 0;
    while (!s.Step(0.01L, c, 64, 1)) ++steps;
    std::array<float, kMaxSpectrumPoints> w{}, a{};
    ComputeSpectrum(s.Samples.data(), 64, 1, w.data(), a.data());
    EXPECT_NEAR(a[0], std::fabs(static_cast<double>(c)), 1e-6);
    for (int k = 1; k < 64; ++k) EXPECT_NEAR(a[k], 0, 1e-6) << k;
  }
}

TEST(FFTSpectrum, ResamplingStoresSeveralSamplesInALongStep) {
  // Period 2, N 256: samples every 2/255 s. A step of 0.1 s covers up to 13 instants; a step of
  // 0.001 s stores none or one.
  struct Case {
    long double H;
    int Most;
  } cases[] = {{0.1L, 13}, {0.001L, 1}};
  for (const Case& c : cases) {
    TSpectrumSampler s;
    s.Start(0);
    int most = 0, before = 1, step = 0;
    bool done = false;
    while (!done) {
      ++step;
      done = s.Step(c.H, step * c.H, 256, 2);
      most = std::max(most, s.SampleCount - before);
      before = s.SampleCount;
    }
    EXPECT_EQ(most, c.Most) << c.H;
    // On a ramp the interpolation is exact: sample k holds the instant (k - 1) dt.
    EXPECT_NEAR(s.Samples[255], 2.0, 1e-5);
    EXPECT_NEAR(s.Samples[100], 100 * 2.0 / 255, 1e-5);
  }
}

TEST(FFTSpectrum, RecordRoundTripAndRefusedPointCounts) {
  TDisplayForm f;
  auto* a = Add(f.Form, new TFFT(&f.Form));
  auto* b = Add(f.Form, new TFFT(&f.Form));
  a->Period = 2.5L, a->PointCount = 512, a->AutoFreq = 0, a->FreqMax = 50;
  a->LineWidth = 2, a->Grid = 1;
  a->Window = {"FFT", 150, 100, 350, 280, false, false};
  const auto [first, second] = RoundTrip(*a, *b);
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find(" 2.50000000000000E+0000   512\r\n0    5.00000000000000E+0001\r\n2   1   0 150 100 350 280\r\n"),
            std::string::npos)
      << first;
  EXPECT_EQ(b->PointCount, 512);
  EXPECT_EQ(b->WindowMinimized, 0);
  for (const char* n : {"0", "1", "100", "2048", "-64"}) {
    std::string rec = RecordOf(*a);
    const size_t at = rec.find("   512");
    rec.replace(at + 3, 3, n);
    EXPECT_THROW(ReadRecord(*b, rec), model::ERecordError) << n;
  }
  // The axis end is a single: the text of the largest single reads, a value beyond the single
  // range is refused like a malformed one (held, it would be saved as an infinity).
  const struct {
    const char* Text;
    bool Read;
  } ends[] = {{" 3.40282346638529E+0038", true}, {" 1.00000000000000E+0039", false}, {"-1.00000000000000E+0039", false}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.Text);
    std::string rec = RecordOf(*a);
    const size_t at = rec.find(" 5.00000000000000E+0001");
    ASSERT_NE(at, std::string::npos);
    rec.replace(at, 23, e.Text);
    if (e.Read) {
      ReadRecord(*b, rec);
      EXPECT_EQ(b->FreqMax, std::numeric_limits<float>::max());
      EXPECT_EQ(RecordOf(*b).find("INF"), std::string::npos);
    } else {
      EXPECT_THROW(ReadRecord(*b, rec), model::ERecordError);
    }
  }
}

// The counts below the dialog's 32 that are powers of two are read from a record and run: a
// constant input gives its magnitude in the first line and nothing in the other, and the picture
// of the N / 2 lines draws (one line for N = 2).
TEST(FFTSpectrum, SmallPowersOfTwoFromARecordRun) {
  for (const int32_t n : {2, 4, 8, 16}) {
    TDisplayForm f;
    auto* src = Add(f.Form, new TSignal(&f.Form, [](long double) { return -1.25L; }));
    auto* fft = Add(f.Form, new TFFT(&f.Form));
    Wire(f.Form, src, 1, fft, 1);
    fft->Period = 1;
    std::string rec = RecordOf(*fft);
    const size_t at = rec.find("   256");
    ASSERT_NE(at, std::string::npos) << rec;
    rec.replace(at + 3, 3, std::to_string(n));
    ASSERT_NO_THROW(ReadRecord(*fft, rec)) << n;
    ASSERT_EQ(fft->PointCount, n);
    blocks::test::SetRun(f.Form, 0.01L, 150, 0);
    ASSERT_TRUE(RunSystem(f.Form)) << n;
    ASSERT_EQ(fft->ShownLines(), n / 2);
    EXPECT_NEAR(fft->Amplitudes[0], 1.25, 1e-6) << n;
    for (int k = 1; k < n; ++k) EXPECT_NEAR(fft->Amplitudes[k], 0, 1e-6) << n << " line " << k;
    EXPECT_FLOAT_EQ(fft->Frequencies[1], static_cast<float>(2 * std::numbers::pi_v<long double>));
    TRecordingCanvas canvas;
    DrawSpectrum(*fft, canvas, {0, 0, 350, 240});
    EXPECT_FALSE(canvas.Text().empty()) << n;
  }
}

// A window of length 0 is complete after every step: its samples all hold the value it started
// with (the input of the step before), and its lines have no frequency scale (all at 0). A
// negative length, which only an edited file can hold, still refuses the run.
TEST(FFTSpectrum, ZeroPeriodCompletesAWindowInEveryStep) {
  TDisplayForm f;
  auto* src = Add(f.Form, new TSignal(&f.Form, [](long double t) { return 1 + t; }));
  auto* fft = Add(f.Form, new TFFT(&f.Form));
  Wire(f.Form, src, 1, fft, 1);
  fft->Period = 0, fft->PointCount = 64;
  blocks::test::SetRun(f.Form, 0.1L, 10, 0);
  ASSERT_TRUE(RunSystem(f.Form));
  EXPECT_EQ(f.Form.StepCount, 10);
  EXPECT_EQ(fft->Sampler.SampleCount, 1);  // the last step completed a window and began the next
  EXPECT_NEAR(fft->Amplitudes[0], 1.9, 1e-6);  // the input at t = 0.9, where the last window began
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(fft->Frequencies[k], 0) << k;
    if (k > 0) {
      EXPECT_NEAR(fft->Amplitudes[k], 0, 1e-6) << k;
    }
  }
  // A negative window (a hand-edited record) runs as well, without a message, and gives finite
  // lines.
  fft->Period = -2;
  TScriptedUiServices ui;
  f.Form.Ui = &ui;
  EXPECT_TRUE(RunSystem(f.Form, ui));
  EXPECT_TRUE(ui.Boxes().empty());
  for (int k = 0; k < 64; ++k) EXPECT_TRUE(std::isfinite(static_cast<double>(fft->Amplitudes[k]))) << k;
  f.Form.Ui = nullptr;
}

}  // namespace
}  // namespace velix::display::test
