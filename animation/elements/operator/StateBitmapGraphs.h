#pragma once
// Elements that show one of two bitmaps by comparing an input with a threshold ("on" at or
// above it): the state bitmap with bitmaps of the user's, and the 3/2-way and 5/2-way valves
// with fixed symbols of the bitmap library. They take no mouse input and write nothing.
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/OperatorRules.h"
#include "animation/elements/operator/RectElement.h"

#include <vector>

namespace velix::anx {

// What the three share: the input and threshold, the rectangle, the grid whose row 3 is the
// input, and the take-over that covers the base rows but leaves the line type.
class TThresholdGraph : public TRectElement<TGraph> {
 public:
  TThresholdGraph(TPicture& window, TVariableValues& vars, const char* keyword, const char* w,
                  const char* h);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;

  // The input (a signal number or an expression) at or above OnValue; an integer that names no
  // signal counts as off. Raises EElementError when Input or OnValue cannot be evaluated.
  bool IsOn() const;

  std::string Input = "1";
  std::string OnValue = "5.0";

 protected:
  std::vector<TGridRow> CommonRows();
  const char* const DefaultW;
  const char* const DefaultH;
  std::vector<TField> CommonFields();
  // Draws b in r: unscaled at r's top-left corner when it has the size of w x h, else stretched.
  void DrawFitted(TCanvas& canvas, const TRect& r, TBitmap& b, bool centred);
};

class TStateBMPGraph : public TThresholdGraph {
 public:
  TStateBMPGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  // The bitmaps of both states, noted with the run's readers.
  bool ClaimRunFiles() override;

  std::string OnBMP = "*.BMP", OffBMP = "*.BMP";
  TBitmapSlot OnSlot, OffSlot;
  int32_t Transparent = 0;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
};

class TValveBMPGraph : public TThresholdGraph {
 public:
  TValveBMPGraph(TPicture& window, TVariableValues& vars, const char* keyword, int firstSymbol);
  void Paint(TCanvas& canvas) override;

  int32_t Mode = 0;
  const int FirstSymbol;  // library number of the off symbol in mode 0

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;

 private:
  // (X, Y - H, X + W, Y) of x, y, w and h each rounded by itself: where the symbol is drawn.
  TRect SymbolRect() const;
};

class T32ValveGraph : public TValveBMPGraph {
 public:
  T32ValveGraph(TPicture& window, TVariableValues& vars);
};

class T52ValveGraph : public TValveBMPGraph {
 public:
  T52ValveGraph(TPicture& window, TVariableValues& vars);
};

}  // namespace velix::anx
