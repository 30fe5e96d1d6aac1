#pragma once
// The operator elements: slider, push button, rotary knob and spin edit. The user changes
// their state through their windows at any time; a step reads the state of that moment, so a
// change acts from the next step on. The pointer arithmetic of the windows lives here, in
// client pixels, so that the windows only forward mouse positions.
#include <cstdint>
#include <optional>
#include <string>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

class TSlider : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 381;
  static constexpr int kKnobWidth = 9;
  TSlider(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double Position = 1;  // 0..1 in steps of 0.01
  long double Gain = 1;
  uint8_t DisplayMode = 2;   // 0 none, 1 percent, 2 absolute

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

  // The knob follows the pointer at client x (signed: left of the window gives 0).
  void DragTo(int clientX);
  // Position in percent, to the nearest integer (halves to even); false when no 64-bit integer
  // holds it (a position read from a file may be anything).
  bool Percent(int64_t& percent) const;
  // Left edge of the knob picture, percent - knob width div 2 + 9; false as Percent. The picture
  // ends before the knob when there is none.
  bool KnobLeft(int64_t& left) const;
  // Mode 1: the percent and " %" (empty without a percent); mode 2: Position x Gain; else blanks.
  std::string ValueText() const;
};

class TVeButton : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 380;
  static constexpr int kClientWidth = 100;
  TVeButton(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  bool SwitchedOn = false;
  std::string OnCaption = "ON", OffCaption = "OFF";

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

  // A click at client x: the left half switches on, the right half off. True when it changed.
  bool ClickAt(int clientX);
};

class TRotKnob : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 395;
  static constexpr int kCentreX = 55, kCentreY = 62, kPointerLength = 14;
  TRotKnob(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double ScaleMin = 0, ScaleMax = 1;
  long double Angle = 90;  // degrees, -45..225

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

  long double KnobValue() const;
  // Turns the pointer towards client point (x, y), taken as unsigned 16-bit coordinates.
  void TurnTowards(int x, int y);
  // The pointer tip in client pixels; none for an angle that is no finite number (a stored one).
  std::optional<TPoint> PointerTip() const;
};

class TSpinEdit : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 419;
  TSpinEdit(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double Value = 0;  // the spin control's value; the window mirrors it
  long double SpinMin = -1e30L, SpinMax = 1e30L, SpinIncrement = 0.1L;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

  // The arrows: to the next multiple of the increment up (+1) or down (-1); a step that
  // would leave SpinMin..SpinMax is not taken, as in the spin control.
  void Step(int direction);
  // The control's format: the value is kept as this text reads back.
  static constexpr const char* kSpinFormat = "%16.10g";
  // A value put into the control (the arrows, the program); taken only within SpinMin..SpinMax
  // (any value when both are 0), and kept as the control's text gives it back (ten significant
  // digits).
  void SetValue(long double v);
  // A value the control gives back as it stands: a typed text with every digit it holds, or the
  // value a record stored (it reads back as it was saved); taken under the same limits.
  void TakeValue(long double v);
};

}  // namespace velix::display
