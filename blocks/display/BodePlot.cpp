/*
 * Implements the frequency-response plot block. Each run records every step's time, excitation and
 * response, and may request a stop once the response has settled. At the run's end it adds one
 * frequency point computed by AnalyseBodeRun. Points accumulate across runs until Reset, since
 * InitSimulation clears only the sample lists. UpdateRanges derives the axis ranges the plots are
 * drawn on, and NyquistPoints and SavePoints turn the points into the Nyquist or Bode form.
 */
#include "blocks/display/BodePlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/Vco.h"
#include "foundation/DataFiles.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TBodePlot::TBodePlot(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "BODEPLOT", kTypeId, 2, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  // The ranges are set before the window exists; with no samples they span 0 to the owner's end
  // time.
  UpdateRanges();
  CreateWindow("BODEPLOT", 440, 287, 448, 359, false);
}

void TBodePlot::GetParameter() {
  ShowParameterDialog(*this);
  Window.Caption = BlockName;
  TBlock::GetParameter();
  NotifyWindow();
}

void TBodePlot::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, true);
  file.WriteLn();
  // The four flags and, after two blanks, the signal plot height share one line, and auto-stop and
  // the period count follow on the next. ReadFromFile consumes the same fields and line ends in
  // this order.
  file.Write(static_cast<int>(NyquistDown)).Write(' ').Write(static_cast<int>(GridDown)).Write(' ');
  file.Write(static_cast<int>(MeasureDown)).Write(' ').Write(static_cast<int>(PenWidthDown));
  file.Write("  ").Write(SignalPlotHeight).WriteLn();
  file.Write(static_cast<int>(AutoStop)).Write(' ').Write(SettlePeriods).WriteLn();
}


void TBodePlot::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, true);
  file.ReadLn();
  NyquistDown = ReadRecordLowByte(file, *this, "Nyquist");
  GridDown = ReadRecordLowByte(file, *this, "Raster");
  MeasureDown = ReadRecordLowByte(file, *this, "Messmodus");
  PenWidthDown = ReadRecordLowByte(file, *this, "Kurvenbreite");
  SignalPlotHeight = ReadRecordInt(file, *this, "Höhe");
  file.ReadLn();
  AutoStop = ReadRecordLowByte(file, *this, "Auto-Abbruch");
  SettlePeriods = ReadRecordInt(file, *this, "Perioden");
  file.ReadLn();
  // The window is told of the flags just read.
  NotifyWindow();
}

void TBodePlot::InitSimulation() {
  ResetEnabled = false;
  // Only the run's samples are cleared; the frequency points of earlier runs stay until Reset.
  TimeList.clear(), InputList.clear(), OutputList.clear();
  UpdateRanges();
  InvalidateView();
  PeriodKnown = 0, FirstCrossingSeen = 0, FirstCrossing = -1, LastCrossing = -1;
  LastMinimum = 0, LastMaximum = 0, MaxSteady = 0, MinSteady = 0;
  TBlock::InitSimulation();
}

namespace {
// Whether a new extreme agrees with the one before within 0.1 % (false when it cannot be
// compared: a zero extreme).
uint8_t Steady(float previous, long double current) {
  if (current == 0) return 0;
  // The sign is ignored: a previous 1.000 against a current 1.0005 gives q of about 0.0005, which
  // counts as steady.
  const long double q = std::fabs(1 - std::fabs(previous / current));
  return std::isfinite(q) && q < 0.001L ? 1 : 0;
}
}  // namespace

void TBodePlot::Simulate(long double time, long double) {
  TimeList.push_back(time);
  InputList.push_back(GetInputValue(1, 0));
  OutputList.push_back(GetInputValue(2, 0));
  // A step draws nothing: the plots show the run's signals when they are refreshed (at the
  // run's end, by a tool button, or when the window is uncovered), on the start's axes.
  if (AutoStop == 1 && TimeList.size() >= 3) WatchSettling(time);
}

void TBodePlot::WatchSettling(long double time) {
  // k is the middle of the last three samples, so an extreme of the response is recognised one
  // step after it occurs.
  const size_t k = TimeList.size() - 2;
  const std::vector<long double>&u = InputList, &y = OutputList;
  if (PeriodKnown == 0 && u[k + 1] > 0 && u[k] <= 0) {
    if (FirstCrossingSeen == 0)
      FirstCrossing = static_cast<int32_t>(k), FirstCrossingSeen = 1;
    else
      LastCrossing = static_cast<int32_t>(k);
    // The period is the spacing of the first two rising zero crossings of the excitation and is
    // fixed once found. Crossings at 1 and 3 give w = pi, and with 5 settle periods SettleTime =
    // 10, which is compared against the absolute run time.
    if (FirstCrossing >= 0 && LastCrossing >= 0) {
      const float w = StoredSample(2 * std::numbers::pi_v<long double> /
                                   (TimeList[LastCrossing] - TimeList[FirstCrossing]));
      SettleTime = StoredSample(2.0L * SettlePeriods * std::numbers::pi_v<long double> / w);
      PeriodKnown = 1;
    }
  }
  // Every sample not above both neighbours counts as a minimum, so on a plateau each sample is
  // compared against the one before it.
  if (y[k] <= y[k + 1] && y[k] <= y[k - 1]) {
    MinSteady = Steady(LastMinimum, y[k]);
    LastMinimum = StoredSample(y[k]);
  }
  if (y[k] >= y[k + 1] && y[k] >= y[k - 1]) {
    MaxSteady = Steady(LastMaximum, y[k]);
    LastMaximum = StoredSample(y[k]);
  }
  // A stop is requested only past the settle time and while both the latest minimum and maximum
  // agree with their predecessors.
  if (PeriodKnown == 1 && time > SettleTime && MaxSteady == 1 && MinSteady == 1)
    Owner()->StopRequested = true;
}

void TBodePlot::AfterSimulation() {
  TBlock::AfterSimulation();
  const TBodeResult r = AnalyseBodeRun(TimeList, InputList, OutputList, PreviousPhase);
  Omega = r.Omega, GainDB = r.GainDB, PhaseDeg = r.PhaseDeg;
  LastError = r.ErrorCode;
  // A measured phase is the reference of the next run's unwrapping, also when the run's
  // frequency or gain failed and no point is appended.
  if (r.PhaseMeasured) PreviousPhase = r.PhaseDeg;
  // Only an error-free run appends a point; UpdateRanges then widens the response axes to include
  // it.
  if (r.ErrorCode == 0)
    OmegaList.push_back(r.Omega), GainList.push_back(r.GainDB), PhaseList.push_back(r.PhaseDeg);
  UpdateRanges();
  ResetEnabled = true;
  RepaintView();
}

void TBodePlot::UpdateRanges() {
  TBodeRanges& g = Ranges;
  if (!TimeList.empty()) {
    auto [t0, t1] = std::minmax_element(TimeList.begin(), TimeList.end());
    auto [u0, u1] = std::minmax_element(InputList.begin(), InputList.end());
    auto [y0, y1] = std::minmax_element(OutputList.begin(), OutputList.end());
    // The ranges are singles: taken as the drawn curves store their samples, so that the axes
    // span exactly what is drawn and never an infinity.
    g.TimeMin = StoredSample(*t0), g.TimeMax = StoredSample(*t1);
    g.InputMin = StoredSample(*u0), g.InputMax = StoredSample(*u1);
    g.OutputMin = StoredSample(*y0), g.OutputMax = StoredSample(*y1);
  } else {
    g.TimeMin = 0, g.TimeMax = StoredSample(Owner()->EndTime);
    g.InputMin = 0, g.InputMax = 1, g.OutputMin = 0, g.OutputMax = 1;
  }
  // The ratio cannot be formed with a zero response maximum: the rest keeps its values.
  if (g.OutputMax == 0) return;
  // The scale is shared unless the excitation's maximum is at least ten times the response's:
  // InputMax 1 with OutputMax 0.05 gives 20 and separate scales.
  g.SameScale = g.InputMax / g.OutputMax < 10 ? 1 : 0;
  g.CommonMax = std::max(g.InputMax, g.OutputMax);
  g.CommonMin = std::min(g.InputMin, g.OutputMin);
  if (!OmegaList.empty()) {
    auto [w0, w1] = std::minmax_element(OmegaList.begin(), OmegaList.end());
    auto [a0, a1] = std::minmax_element(GainList.begin(), GainList.end());
    auto [p0, p1] = std::minmax_element(PhaseList.begin(), PhaseList.end());
    g.OmegaMin = *w0, g.OmegaMax = *w1, g.GainMin = *a0, g.GainMax = *a1;
    g.PhaseMin = *p0, g.PhaseMax = *p1;
  } else {
    // Without points the response plot shows 0.1 to 10, which is positive for the logarithmic
    // frequency axis, -20 to 0 dB and -90 to 0 degrees.
    g.OmegaMin = 0.1f, g.OmegaMax = 10, g.GainMin = -20, g.GainMax = 0, g.PhaseMin = -90, g.PhaseMax = 0;
  }
}

namespace {
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

std::vector<std::string> TBodePlot::StatusTexts(int32_t errorCode) const {
  switch (errorCode) {
    case 1: return {"ERROR! (w)", "", ""};
    case 2: return {"ERROR! (Gain)", "", ""};
    case 3: return {"ERROR! (Phase)", "", ""};
    default:
      // For example, an Omega of 3.14159 is shown as "w = 3.14".
      return {"w = " + Trimmed(rtl::Format("%8.3g", {static_cast<long double>(Omega)})),
              "G = " + Trimmed(rtl::Format("%8.3g dB", {static_cast<long double>(GainDB)})),
              "P = " + Trimmed(rtl::Format("%8.3g", {static_cast<long double>(PhaseDeg)}))};
  }
}

void TBodePlot::Reset() {
  TimeList.clear(), InputList.clear(), OutputList.clear();
  OmegaList.clear(), GainList.clear(), PhaseList.clear();
  // The sentinel keeps the next run's phase from being unwrapped against a point that was cleared.
  PreviousPhase = kNoPreviousPhase;
  // Every VCO block in the owner's block list is reset as well.
  for (int32_t i = 0; i < Owner()->BlockList.Count(); ++i)
    if (auto* vco = dynamic_cast<blocks::TVCO*>(Owner()->BlockList.Get(i))) vco->ResetLastFrequency();
  InvalidateView();
}

void TBodePlot::NyquistPoints(std::vector<float>& re, std::vector<float>& im) const {
  re.clear(), im.clear();
  for (size_t i = 0; i < OmegaList.size(); ++i) {
    // A large gain (a response far beyond its excitation) gives a ratio beyond the single
    // range: the coordinates are stored as the windows store samples, at the range's ends.
    const long double r = std::pow(10.0L, GainList[i] * 0.05L);
    const long double p = PhaseList[i] * std::numbers::pi_v<long double> / 180;
    re.push_back(StoredSample(r * std::cos(p)));
    im.push_back(StoredSample(r * std::sin(p)));
  }
}

namespace {
std::unique_ptr<TSingleList> ListOf(const std::vector<float>& v) {
  auto l = std::make_unique<TSingleList>();
  for (float x : v) l->AddValue(x);
  return l;
}
}  // namespace

bool TBodePlot::SavePoints(TDataFileDialogs& dialogs, std::string& fileName, bool askName) const {
  // With no points nothing is saved and no dialog is opened. Otherwise the save call's result is
  // returned, with the Nyquist coordinates or the gain and phase beside the frequencies.
  if (OmegaList.empty()) return false;
  TProjectInfo info;
  const auto w = ListOf(OmegaList);
  if (NyquistDown == 1) {
    std::vector<float> re, im;
    NyquistPoints(re, im);
    return SaveNyquistFile(dialogs, *w, *ListOf(re), *ListOf(im), fileName, info, askName);
  }
  return SaveBodeFile(dialogs, *w, *ListOf(GainList), *ListOf(PhaseList), fileName, info, askName);
}

}  // namespace velix::display
