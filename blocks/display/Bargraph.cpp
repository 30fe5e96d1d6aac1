/*
 * Implements the bar graph block: its saved record and document output, the per-step tracking of
 * the input and its extremes, and the geometry that turns the scaled value, the two limits and the
 * markers into pixel rows of the bar column. Simulate only records the value, the extremes and
 * whether anything changed. The window reads BarLayout, ReadOutText, UnitBoxText, ScaleLabel,
 * MarkerRow and LimitRow when it repaints. Limits and scale bounds are in shown (scaled) units,
 * while the extremes are kept as raw input and divided by the factor when drawn.
 */
#include "blocks/display/Bargraph.h"

#include <algorithm>
#include <cmath>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/FloatText.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

TBargraph::TBargraph(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "BARGRAPH", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("BARGRAPH", 400, 200, 100, 200, true);
}

void TBargraph::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

// Writes the five reals on one line, then the five flags, the window group and, after one blank,
// the unit. ReadFromFile reads the fields in exactly this order, so the two must change together.
void TBargraph::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(YMin).Write("   ").Write(YMax).Write("   ").Write(ScaleFactor).Write("   ");
  file.Write(Mark1).Write("   ").Write(Mark2).WriteLn();
  for (uint8_t b : {Mark1On, Mark2On, ShowDigital, MinMarkerOn, MaxMarkerOn})
    file.Write(static_cast<int>(b)).Write("   ");
  WriteWindowGroup(file, false);
  file.Write(' ').WriteLn(UnitText);
}


void TBargraph::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  YMin = ReadRecordReal(file, *this, "ymin");
  YMax = ReadRecordReal(file, *this, "ymax");
  ScaleFactor = ReadRecordReal(file, *this, "Skalenfaktor");
  Mark1 = ReadRecordReal(file, *this, "Marker 1");
  Mark2 = ReadRecordReal(file, *this, "Marker 2");
  file.ReadLn();
  Mark1On = ReadRecordLowByte(file, *this, "Marker 1");
  Mark2On = ReadRecordLowByte(file, *this, "Marker 2");
  ShowDigital = ReadRecordLowByte(file, *this, "Digitalanzeige");
  MinMarkerOn = ReadRecordLowByte(file, *this, "Minimalwert");
  MaxMarkerOn = ReadRecordLowByte(file, *this, "Maximalwert");
  ReadWindowGroup(file, false);
  UnitText = file.ReadLn();
  // Only the single blank the writer puts before the unit is dropped; any further leading blanks
  // belong to the unit.
  if (!UnitText.empty() && UnitText.front() == ' ') UnitText.erase(0, 1);
}

void TBargraph::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TBargraph::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "ymin\\~=\\~" + FloatToStrCfg(YMin));
  WriteRtfText(file, "  ymax\\~=\\~" + FloatToStrCfg(YMax));
  WriteRtfText(file, "  Skalenfaktor: " + FloatToStrCfg(ScaleFactor));
  if (!UnitText.empty()) WriteRtfText(file, "  Einheit: " + RtfEscape(UnitText));
}

void TBargraph::InitSimulation() {
  // 1e10 makes the first step count as a change for any other input, and the extremes start at
  // opposite ends so the first value moves both markers when they are on.
  PreviousValue = 1e10L;
  MaxValueSeen = -1.7e38L;
  MinValueSeen = 1.7e38L;
  InvalidateView();
  TBlock::InitSimulation();
}

void TBargraph::Simulate(long double, long double) {
  InputValue = GetInputValue(1, 0);
  BarChanged = InputValue != PreviousValue;
  MinMarkerMoved = MaxMarkerMoved = false;
  // The extremes and StepDone are only updated when the input differs from the previous step, so
  // an unchanged input leaves the view untouched.
  if (BarChanged) {
    if (MaxMarkerOn == 1 && InputValue > MaxValueSeen) MaxValueSeen = InputValue, MaxMarkerMoved = true;
    if (MinMarkerOn == 1 && InputValue < MinValueSeen) MinValueSeen = InputValue, MinMarkerMoved = true;
    if (View()) View()->StepDone();
  }
  PreviousValue = InputValue;
}

int TBargraph::ValueToPixel(long double v) const {
  // Halves to even, as the run-time library rounds.
  int64_t row = 0;
  // YMin maps to row 156 and YMax to row 16: with YMin 0 and YMax 10, a value of 5 gives 156 -
  // 5*140/10 = 86.
  if (!rtl::TryRound(156 - (v - YMin) * 140 / (YMax - YMin), row) || row > INT_MAX || row < INT_MIN) return INT_MAX;
  return static_cast<int>(row);
}

TBarLayout TBargraph::BarLayout() const {
  TBarLayout l;
  const long double x = ScaledValue();
  const bool above1 = Mark1On == 1 && x > Mark1, above2 = Mark2On == 1 && x > Mark2;
  l.ReadOutColour = above2 ? RGB(255, 0, 0) : above1 ? RGB(0, 0, 255) : RGB(0, 128, 0);
  if (YMax == YMin || ScaleFactor == 0) return l;  // no scale or no value: no bar
  auto clamp = [](int row, int hi) { return std::clamp(row, kBarTop, hi); };
  // The value row may reach 157, one below the column, so a value under YMin leaves green hidden;
  // green then stops no higher than the first active limit. With YMin 0, YMax 10, Mark1 4 (row
  // 100), Mark2 7 (row 58) and value 8 (row 44), this gives green 100..156, blue 58..100 and red
  // 44..58.
  int t = clamp(ValueToPixel(x), 157);
  if (Mark1On == 1)
    t = std::min(std::max(ValueToPixel(Mark1), t), kBarBottom);
  else if (Mark2On == 1)
    t = std::min(std::max(ValueToPixel(Mark2), t), kBarBottom);
  l.Green = {t < kBarBottom, t, kBarBottom};
  if (above1) {
    int u = clamp(ValueToPixel(x), kBarBottom);
    if (Mark2On == 1) u = std::min(std::max(ValueToPixel(Mark2), u), kBarBottom);
    l.Blue = {u < t, u, t};
    t = u;
  }
  if (above2) {
    const int r = clamp(ValueToPixel(x), kBarBottom);
    l.Red = {r < t, r, t};
  }
  return l;
}

namespace {
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}
}  // namespace

std::string TBargraph::ReadOutText() const {
  if (ScaleFactor == 0) return "";
  // For example, 3.14159 formats as "    3.1416" and is shown as "3.1416".
  return Trim(rtl::Format("%10.4f", {ScaledValue()}));
}

std::string TBargraph::UnitBoxText() const {
  std::string text;
  if (ScaleFactor != 1) {
    text = "x " + FloatToStrCfg(ScaleFactor);
    if (!UnitText.empty()) text += "  ";
  }
  return text + UnitText;
}

// i runs 1..6 from the top in steps of a fifth of the span: YMin 0 and YMax 10 give 10, 8, 6, 4,
// 2, 0.
std::string TBargraph::ScaleLabel(int i) const { return FloatToStrCfg(YMax - (i - 1) * (YMax - YMin) * 0.2L); }

bool TBargraph::MarkerRow(bool maximum, int& row) const {
  if (ScaleFactor == 0 || YMax == YMin) return false;
  // The extremes are raw inputs, so they are scaled here and pulled onto the scale. A maximum
  // above YMax sits at the top, but one still below YMin, as before any step (-1.7e38), fails the
  // range test and is not drawn.
  const long double v = maximum ? std::min(YMax, MaxValueSeen / ScaleFactor) : std::max(YMin, MinValueSeen / ScaleFactor);
  if (!(YMin <= v && v <= YMax)) return false;
  row = ValueToPixel(v);
  return true;
}

bool TBargraph::LimitRow(int mark, int& row) const {
  const bool on = (mark == 1 ? Mark1On : Mark2On) == 1;
  const long double v = mark == 1 ? Mark1 : Mark2;
  if (!on || YMax == YMin || !(YMin <= v && v <= YMax)) return false;
  row = ValueToPixel(v);
  return true;
}

int BargraphDialogCheck(long double yMin, long double yMax, bool mark1On, long double mark1, bool mark2On,
                        long double mark2) {
  // The scale is checked first, so 1121 is returned when both checks would fail.
  if (yMin >= yMax) return 1121;
  if (mark1On && mark2On && mark1 > mark2) return 1122;
  return 0;
}

}  // namespace velix::display
