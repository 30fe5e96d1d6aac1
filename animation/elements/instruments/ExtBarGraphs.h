#pragma once
// Bar graphs: a bar in a sunken frame with three colour zones, an optional display symmetric
// around zero, tick marks, scale labels and a caption. VBARGRAPH grows upwards, HBARGRAPH to
// the right.
#include "animation/elements/instruments/InstrumentFields.h"

#include <cstdint>
#include <string>

namespace velix::anx {

class TExtBarGraphGraph : public TGraph {
 public:
  TExtBarGraphGraph(TPicture& window, TVariableValues& vars, bool vertical);
  const bool Vertical;
  std::string x = "40", y = "140", w, h, Min = "0", Max = "1", Input = "1";
  std::string RGBFill2 = "65535", RGBFill3 = "255", Caption = "Caption";
  long double Threshold2 = 0.5L, Threshold3 = 0.75L;
  int32_t Ticks = 6, FontSize = 8;
  // Vertical: 0 no labels, 1 labels left, other values right. Horizontal (ShowScale): 0 no
  // labels, other values labels below.
  int32_t Labels = 1;
  int32_t SymmMode = 0;  // 0 plain, 1 symmetric with zones, 2 symmetric with one colour a sign
  int32_t ShowZeroLine = 0;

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

 private:
  struct TAxis;
  TRect Box() const { return ElementBox(*this, x, y, w, h); }
  void DrawTicks(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H);
  void DrawZones(TCanvas& c, const TAxis& a, long double v);
  void DrawTexts(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, long double v);
};

class TVExtBarGraphGraph : public TExtBarGraphGraph {
 public:
  TVExtBarGraphGraph(TPicture& window, TVariableValues& vars)
      : TExtBarGraphGraph(window, vars, true) {}
};

class THExtBarGraphGraph : public TExtBarGraphGraph {
 public:
  THExtBarGraphGraph(TPicture& window, TVariableValues& vars)
      : TExtBarGraphGraph(window, vars, false) {}
};

}  // namespace velix::anx
