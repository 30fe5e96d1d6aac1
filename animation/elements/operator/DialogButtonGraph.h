#pragma once
// The dialog button: a push button that shows a text file or a bitmap file to the operator in
// a modal view; it writes no output.
#include "animation/elements/operator/ButtonFace.h"
#include "animation/elements/operator/OperatorFields.h"

#include <vector>

namespace velix::anx {

class TDlgButtonGraph : public TControlGraph {
 public:
  TDlgButtonGraph(TPicture& window, TVariableValues& vars);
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

  // With "#", the text after it.
  std::string DisplayedCaption() const;

  std::string X = "40", Y = "50", W = "80", H = "25";
  std::string Caption = "Caption";
  bool Pressed = false;
  std::string BMP = "*.BMP";
  TBitmapSlot Slot;
  std::string DisplayedFile = "*.*";
  int32_t BMPPosition = 0;
  int32_t FontSize = 8;
  int32_t SimEnabled = 1;

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
  void ShowDisplayedFile();
};

}  // namespace velix::anx
