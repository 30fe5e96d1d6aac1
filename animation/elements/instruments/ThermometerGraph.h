#pragma once
// The thermometer: a liquid column in a glass tube standing on a bulb, with ticks, labels, a
// caption and an optional rim along the inside of the glass. The rim is found once per place
// and size by reading pixels of the picture and replayed from a cache afterwards.
#include "animation/elements/instruments/InstrumentFields.h"
#include "foundation/NumberLists.h"

#include <cstdint>
#include <string>

namespace velix::anx {

// The rim pixels found on the glass around the centre (cx, cy): scans 1-4 set `light` pixels in
// c1, scans 5-8 `dark` pixels in c2 (a pixel already in c1 is kept). Every walk stops at the
// first black pixel or at the edge of the picture.
struct TRimLists {
  TIntegerList LightX, LightY, DarkX, DarkY;
};
void ScanRim(TCanvas& canvas, int cx, int cy, TColor c1, TColor c2, TRimLists& rim);

class TThMeterGraph : public TGraph {
 public:
  TThMeterGraph(TPicture& window, TVariableValues& vars);
  std::string x = "40", y = "150", w = "20", h = "100", Min = "0", Max = "100", Input = "1";
  std::string Caption = "Caption";
  int32_t Shadow = 1, Ticks = 6, FontSize = 8, ScaleAlign = 1;
  // The w, h, x, y the rim lists were found for; a drawing cache, never stored.
  int32_t RimW = -10000, RimH = -10000, RimX = -10000, RimY = -10000;
  TRimLists Rim;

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
  TRect Box() const { return ElementBox(*this, x, y, w, h); }
  void DrawGlass(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate S);
  void DrawRim(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H);
  void DrawTexts(TCanvas& c, TCoordinate X, TCoordinate Y, TCoordinate W, TCoordinate H, TCoordinate S, long double v);
};

}  // namespace velix::anx
