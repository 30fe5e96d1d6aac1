#pragma once
// Recolours an area earlier elements drew: at every repaint the connected region of the fill
// point's colour is flood-filled with a colour chosen by a signal, switched at a threshold
// (Mode 0) or blended between the off and on colours (any other Mode).
#include "animation/Graph.h"

namespace velix::anx {

class TFillColorGraph : public TGraph {
 public:
  TFillColorGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override { return true; }
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

  // The colour the next repaint fills with (RGBStroke is the on, RGBFill the off colour).
  int32_t FillColour() const;

  std::string Input = "1";
  std::string X = "40";
  std::string Y = "40";
  int32_t Mode = 0;
  long double OnValue = 5.0L;
  long double OffValue = 0.0L;

 private:
  TRect MarkerRect() const;
};

// The design-mode marker of the fill point: 16 x 14 pixels, transparent by its bottom-left
// pixel.
const TBitmap& FillColorMarker();

}  // namespace velix::anx
