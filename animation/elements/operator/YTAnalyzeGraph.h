#pragma once
// The y(t) analysis button: a bevelled push button that opens the analysis dialog of the
// nearest y(t) plot before it in the picture (the group's first plot when it belongs to one).
#include "animation/elements/operator/ButtonFace.h"
#include "animation/elements/operator/OperatorFields.h"

#include <vector>

namespace velix::anx {

class TYTAnalyzeGraph : public TControlGraph {
 public:
  TYTAnalyzeGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseUp() override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;
  void InitSimulation() override;
  void EndSimulation() override;
  // The face's bitmap, noted with the run's readers.
  bool ClaimRunFiles() override;

  // The plot the dialog shows: the nearest "YTPLOT" before this element, null without one.
  TGraph* FindPlot() const;

  std::string X = "40", Y = "50", W = "80", H = "25";
  std::string Caption = "Caption";
  bool Pressed = false;
  std::string BMP = "*.BMP";
  TBitmapSlot Slot;
  int32_t BMPPosition = 0;
  int32_t FontSize = 8;
  int32_t SaveButton = 1;
  int32_t PrintButton = 1;
  int32_t SimEnabled = 1;

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

}  // namespace velix::anx
