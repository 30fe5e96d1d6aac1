#pragma once
// The analog meter (a needle on a semicircular scale with green and red bands) and the status
// lamp (ON/OFF by a threshold, with a beep on each change). The core holds the values, the
// records and the geometry of needle and bands; the windows draw what the core computes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/display/OutputBlock.h"
#include "platform/Canvas.h"

namespace velix::display {

// Geometry of the meter face in client pixels. The width/height ratio is fixed at 4/3: the
// screen's own ratio would push the scale ends out of the 200-pixel window on wide screens.
struct TMeterGeometry {
  static constexpr float kSpan = 1.6f;
  static constexpr float kRadius = 95.0f;
  static constexpr float kAspect = 4.0f / 3.0f;
  static constexpr int kCentreX = 100;
  static constexpr int kCentreY = 115;
};

// The face point at angle a (radians from upright) and radius fraction k.
TPoint MeterPointAt(double a, double k);

class TAnalogDisplay : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 367;
  TAnalogDisplay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double YMin = -1, YMax = 1, ScaleFactor = 1;
  bool ShowDigital = true;
  bool GreenRange = false, RedRange = false;
  long double GreenMin = 0, GreenMax = 0, RedMin = 0, RedMax = 0;
  std::string UnitText;
  long double InputValue = 0;   // not stored
  long double NeedleValue = 0;  // the value the needle stands at on the window (not stored)

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void Simulate(long double time, long double stepSize) override;

  // v limited to the scale.
  long double Clamped(long double v) const;
  // Needle angle in radians of a value (0 = upright; also for YMin = YMax).
  float NeedleAngle(long double v) const;
  // The same for a value already limited to the scale. Limiting is done once: with swapped ends
  // (from a file) a second limiting would move the value to the other end.
  float AngleOfLimited(long double c) const;
  // The point at radius fraction k along the angle of a value already limited to the scale.
  TPoint LimitedPoint(long double c, float k) const;
  // The point at radius fraction k along the angle of v.
  TPoint ScalePoint(long double v, float k) const;
  // The 22 corners of a band cut to the scale; empty when the band lies outside it.
  std::vector<TPoint> BandPolygon(long double lo, long double hi) const;
  // Scale texts: left end, middle, right end, and the factor line.
  std::array<std::string, 4> ScaleTexts() const;
  // The digital read-out ("%12.4g" trimmed) of the unclamped input.
  std::string DigitalText() const;
};

// Checks of the meter dialog in its order: 1123 for YMin > YMax, 1109 for a band with its ends
// swapped (switched on or not); 0 when the values are accepted. A scale factor of 0 is accepted:
// the scale texts then show the unscaled values.
int AnalogDisplayCheck(long double yMin, long double yMax, long double greenMin, long double greenMax,
                       long double redMin, long double redMax);

class TStatusDisplay : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 371;
  static constexpr int kLampCount = 7;  // 0..5 colours, 6 grey (the dialog offers it for OFF only)
  TStatusDisplay(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  uint8_t OnAbove = 1;
  long double Threshold = 0;
  bool Acoustic = false;
  uint8_t OnLamp = 3, OffLamp = 0;
  std::string OnText, OffText;
  long double CurrentValue = 0, PreviousValue = 0;  // not stored

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // ON strictly above (or below) the threshold; equal is OFF.
  bool IsOn(long double x) const;
  // Lamp index and text colour of the state of CurrentValue.
  int ShownLamp() const;
  TColor TextColour() const;
  const std::string& ShownText() const;
};

// Resource names of the lamp pictures by index.
extern const char* const kLampBitmaps[TStatusDisplay::kLampCount];
// Splits "on\off" as the readers do: before the first "\" (empty when none) and at most 100
// characters after it (the whole text when none).
std::pair<std::string, std::string> SplitTextPair(const std::string& text);
// The text a record writes for the pair, which SplitTextPair takes back as the same pair.
std::string JoinTextPair(const std::string& on, const std::string& off);

}  // namespace velix::display
