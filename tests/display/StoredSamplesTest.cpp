// Signal values beyond the single range in the stores of the plot windows: each is held at the
// largest single of its sign, and a value that is no number is stored as 0. The windows then
// scale and draw them with finite numbers, and a saved curve reads back as stored.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/PlotPaint.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/TimePlot.h"
#include "blocks/display/XYPlot.h"
#include "foundation/DataFiles.h"
#include "foundation/ProjectInfo.h"
#include "platform/RecordingCanvas.h"
#include "tests/display/DisplayFixture.h"

namespace velix::display::test {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

struct SampleCase {
  const char* Name;
  long double Input;
  float Stored;
};

const SampleCase kSamples[] = {
    {"far above the single range", 1e300L, kMax},
    {"far below the single range", -1e300L, -kMax},
    {"just above the largest single", 3.5e38L, kMax},
    {"the largest single", kMax, kMax},
    {"no number", std::numeric_limits<long double>::quiet_NaN(), 0},
    {"an ordinary value", -2.5L, -2.5f},
};

// A run of ten steps with every plot window on one signal, the range check off (so the values
// reach the windows), the x-y plot and the multi-plot scaling themselves.
struct TStoredRun {
  TDisplayForm F;
  TZeitverlauf* Time = nullptr;
  TRecorder* Recorder = nullptr;
  TScope* Scope = nullptr;
  TXYPlot* XY = nullptr;
  TMultiPlot* Multi = nullptr;

  explicit TStoredRun(long double value) {
    F.Form.RangeCheck = false;
    auto* src = Add(F.Form, new TSignal(&F.Form, [value](long double) { return value; }));
    Time = Add(F.Form, new TZeitverlauf(&F.Form));
    Recorder = Add(F.Form, new TRecorder(&F.Form));
    Scope = Add(F.Form, new TScope(&F.Form));
    XY = Add(F.Form, new TXYPlot(&F.Form));
    Multi = Add(F.Form, new TMultiPlot(&F.Form));
    XY->ManualScale = 0;
    Multi->AutoRefreshDown = 1;
    Wire(F.Form, src, 1, Time, 1);
    Wire(F.Form, src, 1, Recorder, 1);
    Wire(F.Form, src, 1, Scope, 1);
    Wire(F.Form, src, 1, XY, 1);
    Wire(F.Form, src, 1, XY, 2);
    Wire(F.Form, src, 1, Multi, 1);
    blocks::test::SetRun(F.Form, 0.1L, 10, 0);
  }
};

template <class List>
std::vector<float> Values(const List& list) {
  return std::vector<float>(list.begin(), list.end());
}

std::vector<float> Values(const TSingleList& list) {
  std::vector<float> v;
  for (int32_t i = 0; i < list.Count(); ++i) v.push_back(static_cast<float>(list.GetValue(i)));
  return v;
}

TEST(StoredSamples, ValuesBeyondTheSingleRangeAreHeldAtItsEnds) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    TStoredRun r(c.Input);
    ASSERT_TRUE(RunSystem(r.F.Form));
    const struct {
      const char* Store;
      std::vector<float> Samples;
    } stores[] = {
        {"time plot", Values(r.Time->Plot.SignalValues[1])},
        {"recorder", Values(r.Recorder->Channels[1])},
        {"oscilloscope", Values(r.Scope->Channels[1])},
        {"x-y plot x", Values(r.XY->XList)},
        {"x-y plot y", Values(r.XY->YList)},
        {"multi-plot", Values(r.Multi->Curves.back().Values)},
    };
    for (const auto& s : stores) {
      ASSERT_FALSE(s.Samples.empty()) << s.Store;
      for (float v : s.Samples) EXPECT_EQ(v, c.Stored) << s.Store;
    }
  }
}

// The self-scaling windows draw such a run with ordinary labels (no "NAN" or "INF" from an
// overflowing scale) and finite scales, and the saved x-y points read back as stored.
TEST(StoredSamples, SelfScalingWindowsDrawAndSaveThem) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    TStoredRun r(c.Input);
    ASSERT_TRUE(RunSystem(r.F.Form));
    const struct {
      const char* Window;
      std::function<void(TCanvas&, TPlotScales&)> Draw;
    } windows[] = {
        {"x-y plot",
         [&](TCanvas& canvas, TPlotScales& s) {
           DrawTrajectory(*r.XY, canvas, {0, 0, 400, 300}, TPlotTarget::Screen, true, &s);
         }},
        {"multi-plot",
         [&](TCanvas& canvas, TPlotScales& s) {
           DrawMultiPlot(*r.Multi, canvas, {0, 0, 400, 300}, TPlotTarget::Screen, -1, &s);
         }},
    };
    for (const auto& w : windows) {
      SCOPED_TRACE(w.Window);
      TRecordingCanvas canvas;
      TPlotScales scales;
      w.Draw(canvas, scales);
      const std::string text = canvas.Text();
      EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
      EXPECT_EQ(text.find("INF"), std::string::npos) << text;
      for (const TAxisScale& axis : {scales.X, scales.Y})
        for (float v : {axis.Start, axis.End, axis.Step, axis.FirstTick, axis.LastTick, axis.Scale})
          EXPECT_TRUE(std::isfinite(v)) << v;
    }

    TSingleList xs, ys;
    for (float v : r.XY->XList) xs.AddValue(v);
    for (float v : r.XY->YList) ys.AddValue(v);
    const std::string file = r.F.File("punkte.xy");
    TProjectInfo info;
    WriteXYFile(file, xs, ys, info);
    TSingleList xsBack, ysBack;
    TProjectInfo infoBack;
    ReadXYFile(file, xsBack, ysBack, infoBack);
    EXPECT_EQ(Values(xsBack), Values(xs));
    EXPECT_EQ(Values(ysBack), Values(ys));
  }
}

// No "NAN" or "INF" among the labels of a picture, and a drawn scale of finite numbers only.
void ExpectSoundPicture(const TRecordingCanvas& canvas) {
  const std::string text = canvas.Text();
  EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
  EXPECT_EQ(text.find("INF"), std::string::npos) << text;
}
void ExpectFiniteScale(const TAxisScale& axis) {
  for (float v : {axis.Start, axis.End, axis.Step, axis.FirstTick, axis.LastTick, axis.Scale})
    EXPECT_TRUE(std::isfinite(v)) << v;
}

// The numbers of a data file's point lines (after the eight lines of the project information),
// read as singles; none at all when an item is no number or no finite single.
std::vector<std::vector<float>> PointRows(const std::string& file) {
  std::istringstream lines(ReadBytes(file));
  std::vector<std::vector<float>> rows;
  int index = 0;
  for (std::string line; std::getline(lines, line); ++index) {
    std::erase(line, '\r');
    if (index < 8 || line.find_first_not_of(' ') == std::string::npos) continue;
    std::vector<float> row;
    std::istringstream items(line);
    for (std::string item; items >> item;) {
      char* end = nullptr;
      const float v = std::strtof(item.c_str(), &end);
      if (*end != 0 || !std::isfinite(v)) return {};
      row.push_back(v);
    }
    rows.push_back(row);
  }
  return rows;
}

// The frequency-response plotter records a run in the signal's own precision and draws it in
// single precision: its ranges and curves take the values as the other windows store them, so a
// run is drawn exactly as a run of its stored values.
TEST(StoredSamples, FrequencyResponseSignalsAreDrawnAsStored) {
  struct TDrawnRun {
    TBodeRanges Ranges;
    TBodePainter Painter;
    TRecordingCanvas Canvas;
  };
  auto drawn = [](long double value) {
    auto d = std::make_unique<TDrawnRun>();
    TDisplayForm f;
    f.Form.RangeCheck = false;
    auto* src = Add(f.Form, new TSignal(&f.Form, [value](long double) { return value; }));
    auto* bode = Add(f.Form, new TBodePlot(&f.Form));
    Wire(f.Form, src, 1, bode, 1);
    Wire(f.Form, src, 1, bode, 2);
    blocks::test::SetRun(f.Form, 0.1L, 10, 0);
    EXPECT_TRUE(RunSystem(f.Form));
    d->Ranges = bode->Ranges;
    d->Painter.DrawSignals(*bode, d->Canvas, {0, 0, 400, 200}, false);
    return d;
  };
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    const auto run = drawn(c.Input);
    const TBodeRanges& g = run->Ranges;
    for (float v : {g.InputMin, g.InputMax, g.OutputMin, g.OutputMax}) EXPECT_EQ(v, c.Stored);
    ExpectSoundPicture(run->Canvas);
    ExpectFiniteScale(run->Painter.SignalX);
    ExpectFiniteScale(run->Painter.SavedScales[1]);
    ExpectFiniteScale(run->Painter.SavedScales[2]);
    EXPECT_EQ(run->Canvas.Text(), drawn(c.Stored)->Canvas.Text());
  }
}

// Points whose figures leave the single range: a response far larger than its excitation (a
// gain whose ratio, the Nyquist radius, is beyond it) and steps far shorter than any single
// time (a frequency beyond it). The point is kept with the frequency held at the largest single;
// both views draw it with finite scales, and both saved files hold numbers that read back.
TEST(StoredSamples, FrequencyResponsePointsBeyondTheSingleRange) {
  struct PointCase {
    const char* Name;
    long double Step, Response;  // time step; response amplitude against an excitation of 1
    float Omega, GainDB;
  };
  const PointCase cases[] = {
      {"a response of 1e40 times the excitation", 0.01L, 1e40L, 1, 800},
      {"steps of 1e-40", 1e-40L, 0.5L, kMax, -6.0206f},
  };
  for (const PointCase& p : cases) {
    SCOPED_TRACE(p.Name);
    TDisplayForm f;
    auto* bode = Add(f.Form, new TBodePlot(&f.Form));
    // Excitation sin(w t) sampled 628 times a period (steps of 0.01) or as a square wave of two
    // samples a period (the shortest steps); the response in phase with it.
    for (int k = 0; k < 4000; ++k) {
      const long double u = p.Step == 0.01L ? std::sin(k * 0.01L) : (k % 2 == 0 ? -1 : 1);
      bode->TimeList.push_back(k * p.Step);
      bode->InputList.push_back(u);
      bode->OutputList.push_back(p.Response * u);
    }
    bode->OmegaList = {0.5f}, bode->GainList = {-1}, bode->PhaseList = {-10};
    bode->AfterSimulation();
    ASSERT_EQ(bode->LastError, 0);
    ASSERT_EQ(bode->OmegaList.size(), 2u);
    EXPECT_NEAR(bode->OmegaList[1], p.Omega, 1e-3 * p.Omega);
    EXPECT_NEAR(bode->GainList[1], p.GainDB, 1e-3);
    EXPECT_NEAR(bode->PhaseList[1], 0, 1);
    for (const std::string& t : bode->StatusTexts(0)) EXPECT_EQ(t.find("INF"), std::string::npos) << t;
    for (const uint8_t nyquist : {0, 1}) {
      SCOPED_TRACE(nyquist ? "Nyquist view" : "Bode view");
      bode->NyquistDown = nyquist;
      TBodePainter painter;
      TRecordingCanvas canvas;
      painter.DrawResponse(*bode, canvas, {0, 0, 400, 200}, false);
      ExpectSoundPicture(canvas);
      ExpectFiniteScale(painter.ResponseX);
      ExpectFiniteScale(painter.SavedScales[3]);
      if (nyquist == 0) ExpectFiniteScale(painter.SavedScales[4]);
      std::vector<float> re, im;
      bode->NyquistPoints(re, im);
      struct TAnswer : TDataFileDialogs {
        std::string Path;
        bool ExecuteSave(std::string& fileName, const std::string&) override {
          fileName = Path;
          return true;
        }
        bool ExecuteOpen(std::string&, const std::string&) override { return false; }
        bool EditProjectInfo(TProjectInfo&) override { return true; }
      } dialogs;
      dialogs.Path = f.File(nyquist ? "points.ok" : "points.bd");
      std::string name = nyquist ? "*.OK" : "*.BD";
      ASSERT_TRUE(bode->SavePoints(dialogs, name, true));
      const auto rows = PointRows(dialogs.Path);
      ASSERT_EQ(rows.size(), 2u) << ReadBytes(dialogs.Path);
      for (size_t i = 0; i < 2; ++i) {
        const std::vector<float> expected = {bode->OmegaList[i], nyquist ? re[i] : bode->GainList[i],
                                             nyquist ? im[i] : bode->PhaseList[i]};
        for (size_t col = 0; col < 3; ++col)
          EXPECT_NEAR(rows[i][col], expected[col], 1e-6 * std::fabs(expected[col]) + 1e-4) << i << " " << col;
      }
    }
  }
}

// The FFT window stores its resampled window like the other windows, and its spectrum of such
// a window: a constant shows its magnitude as the mean line and no other line.
TEST(StoredSamples, SpectrumOfAWindowOfThem) {
  for (const SampleCase& c : kSamples) {
    SCOPED_TRACE(c.Name);
    TDisplayForm f;
    f.Form.RangeCheck = false;
    auto* src = Add(f.Form, new TSignal(&f.Form, [&c](long double) { return c.Input; }));
    auto* fft = Add(f.Form, new TFFT(&f.Form));
    Wire(f.Form, src, 1, fft, 1);
    fft->Period = 0.5L, fft->PointCount = 64;  // a window completes every five steps
    blocks::test::SetRun(f.Form, 0.1L, 12, 0);
    ASSERT_TRUE(RunSystem(f.Form));
    ASSERT_GT(fft->Sampler.SampleCount, 1);
    for (int32_t k = 0; k < fft->Sampler.SampleCount; ++k) EXPECT_EQ(fft->Sampler.Samples[k], c.Stored) << k;
    const int m = fft->ShownLines();
    EXPECT_EQ(fft->Amplitudes[0], std::fabs(c.Stored));
    for (int k = 1; k < m; ++k) EXPECT_EQ(fft->Amplitudes[k], 0) << k;
    TRecordingCanvas canvas;
    DrawSpectrum(*fft, canvas, {0, 0, 350, 280});
    ExpectSoundPicture(canvas);
    // Saved as the window saves it: the shown lines as an x-y file, which reads back as shown.
    TSingleList xs, ys;
    for (int k = 0; k < m; ++k) xs.AddValue(fft->Frequencies[k]), ys.AddValue(fft->Amplitudes[k]);
    const std::string file = f.File("spektrum.xy");
    TProjectInfo info;
    WriteXYFile(file, xs, ys, info);
    TSingleList xsBack, ysBack;
    TProjectInfo infoBack;
    ReadXYFile(file, xsBack, ysBack, infoBack);
    EXPECT_EQ(Values(xsBack), Values(xs));
    EXPECT_EQ(Values(ysBack), Values(ys));
  }
}

// Samples within the single range whose lines sum beyond it, and a window so short that its
// higher frequencies leave the range: the transform keeps the figures of the lines, and a
// frequency beyond the range is held at the largest single.
TEST(StoredSamples, SpectrumOfLargeSamplesWithinTheSingleRange) {
  struct SpectrumCase {
    const char* Name;
    int32_t N;
    float Constant, Cosine;  // x[n] = Constant + Cosine cos(2 pi 3 n / N)
    float Mean, Line3;
  };
  const SpectrumCase cases[] = {
      {"a constant of 1e38", 64, 1e38f, 0, 1e38f, 0},
      {"a constant of the largest negative single", 1024, -kMax, 0, kMax, 0},
      {"a cosine of amplitude 3e38", 256, 0, 3e38f, 0, 3e38f},
      {"an ordinary cosine on an offset", 256, 0.25f, 2, 0.25f, 2},
  };
  for (const SpectrumCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<float> x(c.N), frequencies(c.N), amplitudes(c.N);
    for (int32_t n = 0; n < c.N; ++n)
      x[n] = c.Constant + static_cast<float>(c.Cosine * std::cos(2 * std::numbers::pi * 3 * n / c.N));
    ComputeSpectrum(x.data(), c.N, 1, frequencies.data(), amplitudes.data());
    const float largest = std::max(std::fabs(c.Mean), std::fabs(c.Line3));
    for (int32_t k = 0; k < c.N / 2; ++k) {
      const float expected = k == 0 ? c.Mean : k == 3 ? c.Line3 : 0;
      EXPECT_NEAR(amplitudes[k], expected, 1e-5 * largest) << k;
    }
  }
  // A window of 1e-36 s: lines 7e36 rad/s apart, so the upper ones lie beyond the range.
  std::vector<float> x(1024, 1), frequencies(1024), amplitudes(1024);
  ComputeSpectrum(x.data(), 1024, 1e-36L, frequencies.data(), amplitudes.data());
  EXPECT_FLOAT_EQ(frequencies[1], static_cast<float>(2 * std::numbers::pi_v<long double> * 1e36L));
  for (int32_t k = 1; k < 1024; ++k) EXPECT_LE(frequencies[k - 1], frequencies[k]) << k;
  EXPECT_EQ(frequencies[1023], kMax);
}

}  // namespace
}  // namespace velix::display::test
