#pragma once
// The progress bar: one value shown as the fill of a standard progress-bar control (range 0 to
// 100) that is a child control of the picture window. The element only keeps the control's
// place, size, visibility and position up to date at every repaint.
#include "animation/ChildControl.h"
#include "animation/elements/instruments/InstrumentFields.h"

#include <memory>
#include <string_view>

namespace velix::anx {

class TProgressContent : public TChildContent {
 public:
  static constexpr std::string_view kKind = "progressbar";
  std::string_view Kind() const override { return kKind; }
  int Position() const { return Position_; }
  // Positions below 0 show an empty bar, those above 100 a full one.
  void SetPosition(int position);

 private:
  int Position_ = 0;
};

// nint((v - Min) * 100 / (Max - Min)), kept within +-1e9; raises when Max equals Min.
int32_t ProgressPosition(long double v, long double min, long double max);

class TProgressBarGraph : public TGraph {
 public:
  TProgressBarGraph(TPicture& window, TVariableValues& vars);
  ~TProgressBarGraph() override;
  std::string x = "50", y = "80", w = "150", h = "16", Min = "0", Max = "1", Input = "1";
  std::unique_ptr<TChildControl> Bar;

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
};

}  // namespace velix::anx
