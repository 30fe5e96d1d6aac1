/*
 * Implements the analog meter and the status lamp, plus the helpers their records use. The meter's
 * Simulate keeps the raw input and the value clamped to YMin..YMax. The window then takes the
 * needle angle, band polygons and scale texts from the core, in TMeterGeometry's client pixels.
 * The lamp compares each step's state from IsOn with the previous step's, and repaints (beeping
 * when Acoustic) only on a change. The document output of both blocks is written only when the
 * environment's DocSinks is set.
 */
#include "blocks/display/Meters.h"

#include <algorithm>
#include <cmath>

#include "blocks/display/SinkEnvironment.h"
#include "foundation/RtfWriter.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RealText.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

namespace {

// Only spaces are trimmed; a text made only of spaces gives an empty string.
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// lround rounds halves away from zero, for example 2.5 to 3 and -2.5 to -3.
int RoundToInt(double x) { return static_cast<int>(std::lround(x)); }

bool ReadFlag(rtl::TTextReader& file, const model::TBlock& block, const char* what) {
  return ReadRecordInt(file, block, what) != 0;
}

}  // namespace

const char* const kLampBitmaps[TStatusDisplay::kLampCount] = {
    "STATUSWINDOW_DARKRED",  "STATUSWINDOW_DARKGREEN",  "STATUSWINDOW_DARKYELLOW", "STATUSWINDOW_LIGHTRED",
    "STATUSWINDOW_LIGHTGREEN", "STATUSWINDOW_LIGHTYELLOW", "STATUSWINDOW_GRAY"};


namespace {
// The first 100 characters of a text (UTF-8 sequences counted as one).
std::string First100(std::string text) {
  size_t chars = 0, at = 0;
  // Each pass steps over one lead byte and then its continuation bytes (10xxxxxx), so a multi-byte
  // character is never cut in half.
  while (at < text.size() && chars < 100) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    ++chars;
  }
  text.resize(at);
  return text;
}
}  // namespace

std::pair<std::string, std::string> SplitTextPair(const std::string& text) {
  // Only the first backslash separates; later ones stay in the second text, which is then cut to
  // 100 characters.
  const size_t slash = text.find('\\');
  if (slash == std::string::npos) return {std::string(), text};
  return {text.substr(0, slash), First100(text.substr(slash + 1))};
}

std::string JoinTextPair(const std::string& on, const std::string& off) {
  // A text without a backslash is taken whole as the second text, one after a backslash only to
  // 100 characters: a longer second text read from such a line goes back the way it came.
  if (on.empty() && off.find('\\') == std::string::npos && First100(off).size() < off.size()) return off;
  return on + '\\' + off;
}

// ---- analog meter -------------------------------------------------------------------------------

TAnalogDisplay::TAnalogDisplay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "ANALOGANZEIGE", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("ANALOGANZEIGE", 350, 300, 200, 120, true);
}

void TAnalogDisplay::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
  // The window caption follows a renamed block, and the view is redrawn with the new scale.
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TAnalogDisplay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(YMin).Write("   ").Write(YMax).Write("   ").WriteLn(ScaleFactor);
  file.Write(ShowDigital ? 1 : 0).Write("   ");
  file.Write(GreenRange ? 1 : 0).Write("   ").Write(GreenMin).Write("   ").Write(GreenMax).Write("   ");
  file.Write(RedRange ? 1 : 0).Write("   ").Write(RedMin).Write("   ").Write(RedMax).Write("   ");
  WriteWindowGroup(file, false);
  // The unit goes after one space on the window group's line; ReadFromFile takes the rest of that
  // line and removes just that one space.
  file.Write(' ').WriteLn(UnitText);
}

void TAnalogDisplay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  YMin = ReadRecordReal(file, *this, "yMin");
  YMax = ReadRecordReal(file, *this, "yMax");
  ScaleFactor = ReadRecordReal(file, *this, "Skalenfaktor");
  ShowDigital = ReadFlag(file, *this, "Digitalanzeige");
  GreenRange = ReadFlag(file, *this, "Grüner Bereich");
  GreenMin = ReadRecordReal(file, *this, "Grüner Bereich");
  GreenMax = ReadRecordReal(file, *this, "Grüner Bereich");
  RedRange = ReadFlag(file, *this, "Roter Bereich");
  RedMin = ReadRecordReal(file, *this, "Roter Bereich");
  RedMax = ReadRecordReal(file, *this, "Roter Bereich");
  ReadWindowGroup(file, false);
  UnitText = file.ReadLn();
  // Only the writer's single space is removed, so a unit that begins with spaces keeps the others.
  if (!UnitText.empty() && UnitText.front() == ' ') UnitText.erase(0, 1);
}

void TAnalogDisplay::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TAnalogDisplay::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  using rtl::GeneralRealText;
  WriteRtfText(file, "ymin\\~=\\~" + GeneralRealText(YMin));
  WriteRtfText(file, "  ymax\\~=\\~" + GeneralRealText(YMax));
  WriteRtfText(file, "  Skalenfaktor: " + GeneralRealText(ScaleFactor));
  if (GreenRange)
    WriteRtfText(file, "  Grüner Bereich: von " + GeneralRealText(GreenMin) + " bis " + GeneralRealText(GreenMax));
  if (RedRange)
    WriteRtfText(file, "  Roter Bereich: von " + GeneralRealText(RedMin) + " bis " + GeneralRealText(RedMax));
  if (!UnitText.empty()) WriteRtfText(file, "  Einheit: " + RtfEscape(UnitText));
}

int AnalogDisplayCheck(long double yMin, long double yMax, long double greenMin, long double greenMax,
                       long double redMin, long double redMax) {
  // The scale is checked first, so a dialog with both faults reports 1123. Equal ends pass both
  // checks.
  if (yMin > yMax) return 1123;
  if (greenMin > greenMax || redMin > redMax) return 1109;
  return 0;
}

void TAnalogDisplay::Simulate(long double, long double) {
  InputValue = GetInputValue(1, 0);
  NeedleValue = Clamped(InputValue);
  // The view is told of the step only when the block has one.
  if (View()) View()->StepDone();
}

long double TAnalogDisplay::Clamped(long double v) const {
  if (v < YMin) return YMin;
  if (v > YMax) return YMax;
  return v;
}

float TAnalogDisplay::NeedleAngle(long double v) const { return AngleOfLimited(Clamped(v)); }

float TAnalogDisplay::AngleOfLimited(long double c) const {
  // Swapped ends (from a file) follow the formula; only a ratio no real holds (a scale without
  // width, or one whose width overflows) leaves the angle undefined: the needle stands upright.
  const long double ratio = (c - YMin) / (YMax - YMin);
  if (!std::isfinite(ratio)) return 0.0f;
  return static_cast<float>((ratio - 0.5L) * TMeterGeometry::kSpan);
}

TPoint TAnalogDisplay::ScalePoint(long double v, float k) const { return MeterPointAt(NeedleAngle(v), k); }

TPoint TAnalogDisplay::LimitedPoint(long double c, float k) const { return MeterPointAt(AngleOfLimited(c), k); }

TPoint MeterPointAt(double a, double k) {
  // x is scaled by kAspect around kCentreX, and y rises from kCentreY. For example, a = 0 and k =
  // 1 give (100, 20).
  const double r = k * TMeterGeometry::kRadius;
  return {RoundToInt(std::sin(a) * r * TMeterGeometry::kAspect + TMeterGeometry::kCentreX),
          RoundToInt(TMeterGeometry::kCentreY - std::cos(a) * r)};
}

std::vector<TPoint> TAnalogDisplay::BandPolygon(long double lo, long double hi) const {
  // A band that only touches the scale at an end also gives no polygon, because the comparisons
  // are strict.
  if (!(lo < YMax && hi > YMin)) return {};
  lo = std::max(YMin, lo);
  hi = std::min(YMax, hi);
  // Slots 0..10 hold the inner arc (0.75) in rising order, and slots 21..11 hold the outer arc
  // (0.83) at the same heights. So i = 1 fills slots 0 and 21, and i = 11 fills slots 10 and 11,
  // closing the outline.
  std::vector<TPoint> points(22);
  for (int i = 1; i <= 11; ++i) {
    const long double h = lo + (i - 1) * (hi - lo) * 0.1L;
    points[i - 1] = ScalePoint(h, 0.75f);
    points[22 - i] = ScalePoint(h, 0.83f);
  }
  return points;
}

std::array<std::string, 4> TAnalogDisplay::ScaleTexts() const {
  using rtl::GeneralRealText;
  // A factor of 0 divides by 1, so the scale shows unscaled values while the factor line still
  // reads "x 0". Example: -1..1 with factor 2 gives "-0.5", "0", "0.5".
  const long double f = ScaleFactor != 0 ? ScaleFactor : 1;
  std::string factorLine = "x " + GeneralRealText(ScaleFactor);
  if (!UnitText.empty()) factorLine += " " + UnitText;
  return {GeneralRealText(YMin / f), GeneralRealText((YMin + YMax) / 2 / f), GeneralRealText(YMax / f),
          factorLine};
}

// "%12.4g" pads to twelve characters; the trim removes that padding.
std::string TAnalogDisplay::DigitalText() const { return Trimmed(rtl::Format("%12.4g", {InputValue})); }

// ---- status lamp --------------------------------------------------------------------------------

TStatusDisplay::TStatusDisplay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "STATUSANZEIGE", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  OnText = LoadResString(1472);
  OffText = LoadResString(1473);
  CreateWindow("STATUSANZEIGE", 350, 100, 100, 50, true);
}

void TStatusDisplay::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TStatusDisplay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  // The mode goes on its own line; the threshold, both lamps and the text pair go on the next; the
  // acoustic flag and the window group go on the third.
  file.WriteLn(static_cast<int>(OnAbove));
  file.Write(Threshold).Write("   ").Write(static_cast<int>(OnLamp)).Write("   ");
  file.Write(static_cast<int>(OffLamp)).Write("   ").WriteLn(JoinTextPair(OnText, OffText));
  file.Write(Acoustic ? 1 : 0).Write("   ");
  WriteWindowGroup(file, false);
  file.WriteLn();
}

void TStatusDisplay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  // The mode is a byte (a value other than 0 and 1 is OFF in every state); the lamps are bytes
  // too.
  const uint8_t onAbove = ReadRecordLowByte(file, *this, "Betriebsart");
  file.ReadLn();
  Threshold = ReadRecordReal(file, *this, "Schwellwert");
  // An index beyond the seven pictures is kept as stored: the window draws the grey lamp for it.
  const uint8_t onLamp = ReadRecordLowByte(file, *this, "Farbe EIN");
  const uint8_t offLamp = ReadRecordLowByte(file, *this, "Farbe AUS");
  OnAbove = onAbove;
  OnLamp = onLamp;
  OffLamp = offLamp;
  // The whole line is trimmed before splitting, so spaces at the outer ends of the text pair are
  // lost.
  std::tie(OnText, OffText) = SplitTextPair(Trimmed(file.ReadLn()));
  Acoustic = ReadFlag(file, *this, "akustisches Signal");
  ReadWindowGroup(file, false);
  file.ReadLn();
}

void TStatusDisplay::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TStatusDisplay::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  // Any mode other than 1 is described as "unterhalb".
  WriteRtfText(file, std::string("Schwellwert ") + (OnAbove == 1 ? "oberhalb" : "unterhalb") + " " +
                         rtl::GeneralRealText(Threshold));
  WriteRtfText(file, "  Text EIN-Zustand: " + RtfEscape(OnText));
  WriteRtfText(file, "  Text AUS-Zustand: " + RtfEscape(OffText));
}

bool TStatusDisplay::IsOn(long double x) const {
  // Example with threshold 0: mode 1 gives ON at 0.1 and OFF at 0; mode 0 gives ON at -0.1; any
  // other mode always gives OFF.
  return OnAbove == 1 ? x > Threshold : OnAbove == 0 && x < Threshold;
}

int TStatusDisplay::ShownLamp() const { return IsOn(CurrentValue) ? OnLamp : OffLamp; }

TColor TStatusDisplay::TextColour() const {
  static constexpr TColor kFamily[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
  // Grey takes the colour family of the ON lamp; a grey ON lamp leaves the text black.
  const int lamp = ShownLamp() < 6 ? ShownLamp() : OnLamp;
  return lamp < 6 ? kFamily[lamp % 3] : clBlack;
}

const std::string& TStatusDisplay::ShownText() const { return IsOn(CurrentValue) ? OnText : OffText; }

void TStatusDisplay::InitSimulation() {
  // With the input unconnected, neither method reads or draws; the values stay as they were.
  if (Inputs[1].Source == nullptr) return;
  // Both values start equal, so the first step repaints and beeps only if the state really
  // changes.
  CurrentValue = PreviousValue = GetInputValue(1, 0);
  RepaintView();
}

void TStatusDisplay::Simulate(long double, long double) {
  if (Inputs[1].Source == nullptr) return;
  CurrentValue = GetInputValue(1, 0);
  // Changes of value within one state neither redraw nor beep.
  if (IsOn(CurrentValue) != IsOn(PreviousValue)) {
    RepaintView();
    if (Acoustic) Owner()->Beep();
  }
  PreviousValue = CurrentValue;
}

}  // namespace velix::display
