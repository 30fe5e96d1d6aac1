#pragma once
// Bars in a sunken frame: the plain horizontal and vertical bar in one colour. RGBStroke is the
// background colour ("RGBBack"), RGBFill the colour of the bar.
#include "animation/elements/instruments/InstrumentFields.h"

namespace velix::anx {

// The frame every bar shares: outlined and filled in `back`, a light edge at the bottom and
// right, a dark one at the top and left. Leaves the pen clear and the brush in `fill`.
void DrawSunkenFrame(TCanvas& canvas, long double x, long double y, long double w, long double h,
                     TColor back, TColor fill);

// Filled length of a plain bar: nint(size * (v - min) / (max - min)) - inset, kept in
// 0 .. whole - inset.
int BarLength(long double size, long double v, long double min, long double max, int inset,
              int whole);

class THBarGraph : public TGraph {
 public:
  THBarGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "40", w = "100", h = "16", Min = "0", Max = "1", Input = "1";

  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void ShowProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void TakeProperties(TStringGrid& el, TStringGrid& pr, int row) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

 protected:
  // The frame and the bar; `vertical` grows the bar upwards.
  void DrawBar(TCanvas& canvas, bool vertical);
  // The shown value: Min when the input has no signal.
  long double ShownValue();
  TRect Box() const { return ElementBox(*this, x, y, w, h); }
};

class TVBarGraph : public THBarGraph {
 public:
  TVBarGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& el, TStringGrid& pr, int row, bool withDefaults) override;
  void Paint(TCanvas& canvas) override;
};

}  // namespace velix::anx
