#pragma once
// Measuring points: a rounded label (a pill) with a top and a bottom caption, optionally divided,
// and a lead to the measuring point, optionally ending in a dot. VMEASURE has a vertical lead with
// the label above or below, HMEASURE a horizontal one with the label at its right or left end.
#include "animation/elements/process/ProcessFields.h"

#include <optional>

namespace velix::anx {

struct TArcCall {
  TRect Box;
  TPoint From, To;
};
struct TSegment {
  TPoint From, To;
};

// Where each part of a measuring point lies, from the rounded values.
struct TMeasureLayout {
  TArcCall LeftEnd, RightEnd;
  std::optional<TSegment> Edge1, Edge2;  // the straight edges, when the label is longer than high
  TPoint Seed;                           // where the label's fill starts
  TRect Label;                           // the pill's box
  int Round = 0;                         // diameter of the pill's ends
  std::optional<TSegment> Divider;
  TRect TopCaption, BottomCaption;
  TSegment Lead;
  std::optional<TRect> Dot;
};
TMeasureLayout MeasureLayout(bool vertical, TCoordinate x, TCoordinate y, TCoordinate w, TCoordinate h, TCoordinate label, int32_t mode);

class TMeasureGraph : public TGraph {
 public:
  TMeasureGraph(TPicture& window, TVariableValues& vars, bool vertical);
  bool Vertical;
  std::string x = "50", y = "100", w, h;
  std::string TopCaption = "xx", BottomCaption = "0000";
  std::string LabelSize = "25";  // LabelHeight (VMEASURE) or LabelWidth (HMEASURE)
  int32_t FontSize = 6;
  int32_t Mode = 0;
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
  TRect Box();
  void FillLabel(TCanvas& canvas, const TMeasureLayout& l);
};

class TVMeasureGraph : public TMeasureGraph {
 public:
  TVMeasureGraph(TPicture& window, TVariableValues& vars) : TMeasureGraph(window, vars, true) {}
};

class THMeasureGraph : public TMeasureGraph {
 public:
  THMeasureGraph(TPicture& window, TVariableValues& vars) : TMeasureGraph(window, vars, false) {}
};

void RegisterMeasureElements();

}  // namespace velix::anx
