#pragma once
// The digital display: the value of its input divided by a scale factor, as a number in a
// small panel-instrument window, with a trend arrow and a line holding factor and unit. The
// core forms the texts and the trend; the window draws them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

// Width in pixels of a text in the digit font (Arial 18).
using TTextMeasure = std::function<int(std::string_view)>;

// The digit field is 118 pixels wide.
inline constexpr int kDigitFieldWidth = 118;

class TDigitalDisplay : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 368;
  TDigitalDisplay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double DisplayValue = 0;
  long double PreviousValue = 1e10L;
  long double ScaleFactor = 1;
  uint8_t TrendOn = 1;
  uint8_t AutoFormat = 1;
  uint8_t ColorIndex = 0;
  int32_t Trend = 0;
  int32_t TotalDigits = 7;
  int32_t Decimals = 2;
  std::string UnitText;
  // Set by the step when the digits must be drawn again (the value changed).
  bool DigitsChanged = true;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  // A factor of 0 divides by zero: the step raises the run-time fault that ends the run.
  void Simulate(long double time, long double stepSize) override;

  // The number as shown, shortened until it fits the digit field; empty while the factor is 0
  // (the number is undefined then).
  std::string NumberText(const TTextMeasure& width) const;
  // The second line: "x <factor>" when the factor is not 1, then the unit.
  std::string FactorLine() const;
  // Digit colour of ColorIndex (lime, red, yellow, aqua). Another index (only a hand-made record
  // holds one) leaves the colour the picture's canvas had, the black of the factor line.
  TColor DigitColour() const;
};

}  // namespace velix::display
