#pragma once
// Operator elements that show their state by bitmaps: the dynamic bitmap (a switch or push
// button drawn by an "on" and an "off" bitmap) and the rotary knob (a knob picture whose
// pointer the mouse turns over 270 degrees, writing the value the angle stands for).
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/elements/operator/RectElement.h"

#include <vector>

namespace velix::anx {

class TDynBMPGraph : public TRectElement<TControlGraph> {
 public:
  TDynBMPGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseUp() override;
  std::string DocText() override;
  // The bitmaps of both states, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string Output = "1";
  std::string OnValue = "5.0";
  bool On = false;
  std::string OnBMP = "*.BMP", OffBMP = "*.BMP";
  TBitmapSlot OnSlot, OffSlot;
  int32_t Transparent = 0;
  int32_t Mode = 0;
  int32_t SimEnabled = 1;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
  std::string* OutputField() override { return &Output; }
};

class TRotKnobGraph : public TRectElement<TControlGraph> {
 public:
  TRotKnobGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseMoveRun(int x, int y) override;
  void MouseUp() override;
  std::string DocText() override;

  std::string Output = "1";
  int32_t SimEnabled = 1;
  long double MinValue = -1.0L;
  long double MaxValue = 1.0L;
  long double Value = 0;
  long double Angle = 90.0L;  // degrees, 0 right, 90 up; kept within -45 .. 225
  bool Dragging = false;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
  std::string* OutputField() override { return &Output; }
};

// With `fill`, fills r with RGBFill unless it is -1; then draws the bitmap named by `bmp` centred in r
// (transparent on its bottom-left colour when asked); a bitmap that cannot be found or drawn
// gives the black cross-hatched rectangle. Raises when r or RGBFill cannot be evaluated.
void DrawCentredBitmap(TGraph& g, TCanvas& canvas, const TRect& r, TBitmapSlot& slot,
                       const std::string& bmp, bool transparent, bool fill = true);

// The black cross-hatched rectangle of a bitmap that cannot be shown.
void DrawMissingBitmap(TCanvas& canvas, const TRect& r);

// The 100 x 80 knob picture (transparent on its bottom-left colour).
const TBitmap& KnobBitmap();
// The knob's pointer end for the angle (degrees) in the knob rectangle r.
TPoint KnobPointerEnd(const TRect& r, long double angle);
// The angle (degrees, limited to -45 .. 225) of the mouse at (mx, my) round the centre of r.
long double KnobAngle(const TRect& r, int mx, int my);

}  // namespace velix::anx
