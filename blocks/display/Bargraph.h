#pragma once
// The bar graph: its input divided by a scale factor as a vertical bar on a fixed scale, green
// up to the first active limit, blue up to the second, red above it, with a read-out and
// markers of the run's extremes. The core computes the pixel rows; the window draws them.
#include <climits>
#include <cstdint>
#include <string>

#include "blocks/display/OutputBlock.h"

namespace velix::display {

// Rows of the bar column in the window's 100 x 200 client area.
inline constexpr int kBarTop = 16, kBarBottom = 156;

// One coloured part of the bar: the fill rectangle (49, Top)-(68, Bottom), bottom edge excluded.
struct TBarPart {
  bool Shown = false;
  int Top = 0, Bottom = 0;
};

struct TBarLayout {
  TBarPart Green, Blue, Red;
  TColor ReadOutColour = 0;
};

class TBargraph : public TOutputBlock {
 public:
  static constexpr int32_t kTypeId = 369;
  TBargraph(TMainForm* owner, bool passive = false, int32_t parentIndex = -1);

  long double YMin = 0, YMax = 1, ScaleFactor = 1, Mark1 = 0, Mark2 = 0;
  uint8_t Mark1On = 0, Mark2On = 0, ShowDigital = 1, MinMarkerOn = 0, MaxMarkerOn = 0;
  std::string UnitText;
  long double InputValue = 0, PreviousValue = 1e10L;
  long double MinValueSeen = 0, MaxValueSeen = 0;
  // Set by a step that changed the bar; the markers moved when these are set.
  bool BarChanged = false, MinMarkerMoved = false, MaxMarkerMoved = false;

  void GetParameter() override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  void WriteToDocFile(rtl::TTextWriter& file) override;
  void WriteParToDocFile(rtl::TTextWriter& file) override;
  void InitSimulation() override;
  void Simulate(long double time, long double stepSize) override;

  // Round(156 - (v - YMin) 140 / (YMax - YMin)); INT_MAX when that cannot be formed (an empty
  // scale or a row beyond the integer range), which the bar clamps to the column's bottom.
  int ValueToPixel(long double v) const;
  // A scale factor of 0 leaves the shown value undefined: no bar, an empty read-out and no
  // extreme markers, while the step and the repaint go on as usual.
  long double ScaledValue() const { return ScaleFactor != 0 ? InputValue / ScaleFactor : 0; }
  // The coloured parts of the bar and the read-out colour for the current value. An empty
  // scale (YMax = YMin) or a factor of 0 shows no bar.
  TBarLayout BarLayout() const;
  // The read-out text: "%10.4f" trimmed.
  std::string ReadOutText() const;
  // The unit box: "x <factor>" when the factor is not 1, two blanks, the unit.
  std::string UnitBoxText() const;
  // The six scale labels from the top.
  std::string ScaleLabel(int i) const;
  // The row of a marker, or false when it is not drawn (outside the scale or an empty scale).
  bool MarkerRow(bool maximum, int& row) const;
  bool LimitRow(int mark, int& row) const;
};

// The dialog's checks in order: 0 accepted, else the text id of the message (1121 when
// yMin >= yMax, 1122 when both limits are on and limit 1 lies above limit 2). The scale factor
// is not checked: its field admits 0.
int BargraphDialogCheck(long double yMin, long double yMax, bool mark1On, long double mark1,
                        bool mark2On, long double mark2);

}  // namespace velix::display
