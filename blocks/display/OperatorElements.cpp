#include "blocks/display/OperatorElements.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "blocks/display/Meters.h"
#include "blocks/display/SinkEnvironment.h"
#include "foundation/FloatText.h"
#include "foundation/NumberEditRules.h"
#include "foundation/RtfWriter.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/TextFile.h"
#include "shell/MainForm.h"

namespace velix::display {

namespace {

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The dialog, then the base handling, then the window's caption and picture follow.
void EditOperatorElement(TOutputBlock& block) {
  ShowParameterDialog(block);
  block.model::TBlock::GetParameter();
}

std::string InputText(const model::TBlock& b) { return b.NumInputs > 0 ? "mit Eingang" : "ohne Eingang"; }

}  // namespace

// ---- slider -------------------------------------------------------------------------------------

TSlider::TSlider(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "POTI", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("POTI", 50, 350, 120, 48, true);
}

void TSlider::GetParameter() {
  EditOperatorElement(*this);
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TSlider::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, false);
  file.WriteLn();
  file.Write(Position).Write("   ").Write(Gain).Write("   ").WriteLn(static_cast<int>(DisplayMode));
}

void TSlider::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, false);
  Position = ReadRecordReal(file, *this, "Schieber-Position");
  Gain = ReadRecordReal(file, *this, "Verstärkung");
  // A mode beyond the dialog's three shows no value text; it is kept as stored.
  DisplayMode = static_cast<uint8_t>(ReadRecordInt(file, *this, "Digitalanzeige"));
  file.ReadLn();
}

void TSlider::WriteParToDocFile(rtl::TTextWriter& file) {
  static const char* const kModes[3] = {"ohne", "Relativwert", "Absolutwert"};
  WriteRtfText(file, InputText(*this));
  WriteRtfText(file, "  Schieber-Position: " + FloatToStrCfg(Position));
  WriteRtfText(file, "  K\\~=\\~" + FloatToStrCfg(Gain));
  WriteRtfText(file, std::string("  Digitalanzeige: ") + kModes[DisplayMode < 3 ? DisplayMode : 0]);
}

void TSlider::Simulate(long double, long double) { Outputs[1] = GetInputValue(1, 1) * Position * Gain; }

void TSlider::DragTo(int clientX) {
  // The pointer's x as the window system reports it while the mouse is held: an unsigned 16-bit
  // client coordinate, so a pointer left of the window lies far right.
  int a = (clientX & 0xFFFF) - 10;
  if (a < 0 || a > SinkEnvironment(Owner()).ScreenWidth)
    a = 0;
  else if (a > 100)
    a = 100;
  Position = a * 0.01L;
  RepaintView();
}

bool TSlider::Percent(int64_t& percent) const { return rtl::TryRound(Position * 100, percent); }

bool TSlider::KnobLeft(int64_t& left) const {
  int64_t p = 0;
  return Percent(p) && !__builtin_add_overflow(p, 9 - kKnobWidth / 2, &left);
}

std::string TSlider::ValueText() const {
  int64_t p = 0;
  switch (DisplayMode) {
    case 1:
      return Percent(p) ? std::to_string(p) + " %" : std::string();
    case 2:
      return Trimmed(rtl::Format("%16.8g", {Position * Gain}));
    default:
      return std::string(20, ' ');
  }
}

// ---- push button --------------------------------------------------------------------------------

TVeButton::TVeButton(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "BUTTON", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("BUTTON", 50, 300, 100, 30, true);
}

void TVeButton::GetParameter() {
  EditOperatorElement(*this);
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TVeButton::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, false);
  file.WriteLn();
  file.Write(SwitchedOn ? 1 : 0).Write(' ').WriteLn(JoinTextPair(OnCaption, OffCaption));
}

void TVeButton::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, false);
  SwitchedOn = ReadRecordInt(file, *this, "Zustand") != 0;
  std::string text = file.ReadLn();
  text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
  std::tie(OnCaption, OffCaption) = SplitTextPair(text);
}

void TVeButton::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, SwitchedOn ? "Zustand: EIN" : "Zustand: AUS");
  WriteRtfText(file, "  Text EIN-Zustand: " + RtfEscape(OnCaption));
  WriteRtfText(file, "  Text AUS-Zustand: " + RtfEscape(OffCaption));
}

void TVeButton::Simulate(long double, long double) { Outputs[1] = SwitchedOn ? GetInputValue(1, 0) : 0; }

bool TVeButton::ClickAt(int clientX) {
  const bool left = clientX < kClientWidth / 2;
  if (left == SwitchedOn) return false;
  SwitchedOn = left;
  RepaintView();
  return true;
}

// ---- rotary knob --------------------------------------------------------------------------------

TRotKnob::TRotKnob(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "DREHREGLER", kTypeId, 0, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("DREHREGLER", 50, 350, 110, 100, true);
}

void TRotKnob::GetParameter() {
  EditOperatorElement(*this);
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TRotKnob::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, false);
  file.WriteLn();
  file.Write(ScaleMin).Write("   ").Write(ScaleMax).Write("   ").WriteLn(Angle);
}

void TRotKnob::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, false);
  ScaleMin = ReadRecordReal(file, *this, "Skalenbereich");
  ScaleMax = ReadRecordReal(file, *this, "Skalenbereich");
  Angle = ReadRecordReal(file, *this, "Position");
  file.ReadLn();
}

void TRotKnob::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, InputText(*this));
  WriteRtfText(file, "  Position: " + Trimmed(rtl::Format("%12.4g", {KnobValue()})));
  WriteRtfText(file, "  Skalenbereich von " + FloatToStrCfg(ScaleMin) + " bis " + FloatToStrCfg(ScaleMax));
}

long double TRotKnob::KnobValue() const { return ScaleMin + (225 - Angle) / 270 * (ScaleMax - ScaleMin); }

void TRotKnob::Simulate(long double, long double) {
  const long double v = KnobValue();
  Outputs[1] = NumInputs > 0 ? GetInputValue(1, 0) * v : v;
}

void TRotKnob::TurnTowards(int x, int y) {
  // The pointer position as the window system reports it, unsigned 16-bit client coordinates:
  // a pointer dragged left of or above the window lies far right of or below the knob.
  x &= 0xFFFF, y &= 0xFFFF;
  const int dx = x - kCentreX;
  const int dy = kCentreY - y;
  long double angle;
  if (dx == 0)
    angle = y < 61 ? 90 : -90;
  else {
    angle = std::atan(static_cast<long double>(dy) / dx) * 180 / std::numbers::pi_v<long double>;
    if (dx < 0) angle += 180;
  }
  Angle = std::clamp(angle, -45.0L, 225.0L);
  RepaintView();
}

std::optional<TPoint> TRotKnob::PointerTip() const {
  // In the angle's own precision: a stored angle beyond double's range must not be narrowed.
  // Any finite angle puts the tip within the pointer's length of the centre; one that is no
  // number has no tip.
  if (!std::isfinite(Angle)) return std::nullopt;
  const long double a = Angle * std::numbers::pi_v<long double> / 180;
  return TPoint{static_cast<int>(std::lround(std::cos(a) * kPointerLength + kCentreX)),
                static_cast<int>(std::lround(kCentreY - std::sin(a) * kPointerLength))};
}

// ---- spin edit ----------------------------------------------------------------------------------

TSpinEdit::TSpinEdit(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "SPINEDIT", kTypeId, 1, 1, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("POTI", 50, 350, 115, 28, true);
}

void TSpinEdit::GetParameter() {
  EditOperatorElement(*this);
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

void TSpinEdit::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  WriteWindowGroup(file, false);
  file.WriteLn();
  file.Write(Value).Write("   ").Write(SpinMin).Write("   ").Write(SpinMax).Write("   ").WriteLn(SpinIncrement);
}

void TSpinEdit::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ReadWindowGroup(file, false);
  const long double value = ReadRecordReal(file, *this, "Wert");
  const long double spinMin = ReadRecordReal(file, *this, "Minimalwert");
  const long double spinMax = ReadRecordReal(file, *this, "Maximalwert");
  const long double increment = ReadRecordReal(file, *this, "Inkrement");
  file.ReadLn();
  // The control takes the value with every digit the record holds (the control shows ten of
  // them): under the limits it has now, as the control is given the value before its limits,
  // and also under the record's own limits, so that what was saved reads back.
  if (TNumberLimits{SpinMin, SpinMax}.InRange(value) || TNumberLimits{spinMin, spinMax}.InRange(value)) Value = value;
  SpinMin = spinMin, SpinMax = spinMax, SpinIncrement = increment;
  InvalidateView();
}

void TSpinEdit::WriteParToDocFile(rtl::TTextWriter& file) {
  WriteRtfText(file, InputText(*this));
  WriteRtfText(file, "  Wert: " + FloatToStrCfg(Value));
}

void TSpinEdit::Simulate(long double, long double) {
  Outputs[1] = NumInputs > 0 ? GetInputValue(1, 0) * Value : Value;
}

void TSpinEdit::Step(int direction) {
  if (SpinIncrement == 0) return;
  SetValue(direction > 0 ? RealSpinUp(Value, SpinIncrement) : RealSpinDown(Value, SpinIncrement));
}

void TSpinEdit::TakeValue(long double v) {
  if (TNumberLimits{SpinMin, SpinMax}.InRange(v)) Value = v;
  InvalidateView();
}

void TSpinEdit::SetValue(long double v) {
  const TNumberLimits limits{SpinMin, SpinMax};
  if (limits.InRange(v)) {
    // The value is what the control's text gives back, not more digits than it shows.
    long double shown = 0;
    if (ParseFieldText(TNumberField::RealSpinEdit,
                       FieldValueText(TNumberField::RealSpinEdit, kSpinFormat, v, true), shown))
      Value = shown;
  }
  InvalidateView();
}

}  // namespace velix::display
