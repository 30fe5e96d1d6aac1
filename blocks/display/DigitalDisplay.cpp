/*
 * Shows one input as a number: each step it reads the input, divides it by the scale factor and
 * flags whether the value changed and which way it moved. NumberText formats the stored value so
 * it fits the digit field, either by lowering the %g precision or by cutting trailing characters.
 * Parameters are written and read back as one record in a fixed order. Documentation output
 * happens only when the sink environment enables it.
 */
#include "blocks/display/DigitalDisplay.h"

#include "blocks/display/SinkEnvironment.h"
#include "blocks/sources_dynamic/SourceSupport.h"
#include "foundation/RtfWriter.h"
#include "foundation/FloatText.h"
#include "foundation/StringLibrary.h"
#include "platform/UiServices.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TextFile.h"
#include "shell/CalculateSimulation.h"
#include "shell/MainForm.h"

namespace velix::display {

TDigitalDisplay::TDigitalDisplay(TMainForm* owner, bool passive, int32_t parentIndex)
    : TOutputBlock(owner, "DIGITALANZEIGE", kTypeId, 1, 0, owner ? owner->GridPitchX : 0, owner ? owner->GridPitchY : 0, 72, 52, passive, parentIndex) {
  CreateWindow("DIGITALANZEIGE", 400, 350, 150, 75, true);
}

void TDigitalDisplay::GetParameter() {
  ShowParameterDialog(*this);
  TBlock::GetParameter();
  Window.Caption = BlockName;
  NotifyWindow();
  InvalidateView();
}

// The field order here must match ReadFromFile: factor, window group, colour, trend, format,
// digits, decimals, and the unit to the end of the line.
void TDigitalDisplay::WriteToFile(rtl::TTextWriter& file) {
  TBlock::WriteToFile(file);
  file.Write(ScaleFactor).Write("   ");
  WriteWindowGroup(file, false);
  file.Write(' ').Write(static_cast<int>(ColorIndex)).Write(' ').Write(static_cast<int>(TrendOn));
  file.Write(' ').Write(static_cast<int>(AutoFormat)).Write(' ').Write(TotalDigits);
  file.Write(' ').Write(Decimals).Write(' ').WriteLn(UnitText);
}

void TDigitalDisplay::ReadFromFile(rtl::TTextReader& file) {
  TBlock::ReadFromFile(file);
  ScaleFactor = ReadRecordReal(file, *this, "Skalenfaktor");
  ReadWindowGroup(file, false);
  ColorIndex = ReadRecordLowByte(file, *this, "Farbe");
  TrendOn = ReadRecordLowByte(file, *this, "Trendanzeige");
  AutoFormat = ReadRecordLowByte(file, *this, "Zahlenformat");
  // Digits and decimals are taken as stored, also beyond the dialog's choices.
  TotalDigits = ReadRecordWidth(file, *this, "Gesamtstellenzahl");
  Decimals = ReadRecordInt(file, *this, "Nachkommastellen");
  UnitText = file.ReadLn();
  // One leading space is dropped because WriteToFile puts a space before the unit text.
  if (!UnitText.empty() && UnitText.front() == ' ') UnitText.erase(0, 1);
}

void TDigitalDisplay::WriteToDocFile(rtl::TTextWriter& file) {
  if (SinkEnvironment(Owner()).DocSinks) TBlock::WriteToDocFile(file);
}

void TDigitalDisplay::WriteParToDocFile(rtl::TTextWriter& file) {
  if (!SinkEnvironment(Owner()).DocSinks) return;
  WriteRtfText(file, "Skalenfaktor: " + FloatToStrCfg(ScaleFactor));
  if (!UnitText.empty()) WriteRtfText(file, "  Einheit: " + RtfEscape(UnitText));
  if (AutoFormat == 1)
    WriteRtfText(file, "  Zahlen-Darstellung: autom.");
  else
    WriteRtfText(file, "  Zahlen-Darstellung: " + std::to_string(TotalDigits) + "." +
                                   std::to_string(Decimals));
}

std::string TDigitalDisplay::NumberText(const TTextMeasure& width) const {
  // A zero factor yields empty text instead of dividing.
  if (ScaleFactor == 0) return {};
  const long double v = DisplayValue / ScaleFactor;
  // Automatic format starts at 4 significant digits and drops one at a time until the text fits
  // the field or the precision reaches 0.
  if (AutoFormat == 1) {
    int precision = 4;
    auto form = [&] {
      std::string s = rtl::Format("%*.*g", {12, precision, v});
      const size_t a = s.find_first_not_of(' ');
      return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
    };
    std::string text = form();
    while (width(text) > kDigitFieldWidth && precision > 0) {
      --precision;
      text = form();
    }
    return text;
  }
  // Fixed format cuts trailing characters until the text fits. For example, 1234.5678 with 10
  // digits and 3 decimals gives "  1234.568", which loses characters from the right while it is
  // too wide.
  std::string text = rtl::Format("%*.*f", {TotalDigits, Decimals, v});
  while (!text.empty() && width(text) > kDigitFieldWidth) text.pop_back();
  return text;
}

std::string TDigitalDisplay::FactorLine() const {
  std::string line;
  // The "x factor" part appears only for a factor other than 1, with two spaces before any unit.
  if (ScaleFactor != 1) {
    line = "x " + FloatToStrCfg(ScaleFactor);
    if (!UnitText.empty()) line += "  ";
  }
  return line + UnitText;
}

TColor TDigitalDisplay::DigitColour() const {
  static constexpr TColor kColours[4] = {RGB(0, 255, 0), RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 255)};
  // ColorIndex values 0..3 pick a colour; any other value gives black.
  return ColorIndex < 4 ? kColours[ColorIndex] : clBlack;
}

void TDigitalDisplay::Simulate(long double, long double) {
  DisplayValue = GetInputValue(1, 0);
  // The shown number is the input divided by the factor: with 0 the run stops here.
  if (ScaleFactor == 0) throw shell::ESimulationFault(*this, "Skalenfaktor = 0: Division durch Null");
  // Both comparisons use the previous step's value, so PreviousValue must be updated last.
  DigitsChanged = DisplayValue != PreviousValue;
  // The trend is +1 for a rise, -1 for a fall and 0 for no change. It is left untouched while the
  // trend display is off.
  if (TrendOn == 1) Trend = DisplayValue > PreviousValue ? 1 : DisplayValue < PreviousValue ? -1 : 0;
  if (View()) View()->StepDone();
  PreviousValue = DisplayValue;
}

}  // namespace velix::display
