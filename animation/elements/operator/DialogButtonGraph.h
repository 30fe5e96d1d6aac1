#pragma once
// The dialog button: a push button that shows a text file or a bitmap file to the operator in
// a modal view; it writes no output.
#include "animation/elements/operator/ButtonFace.h"
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/RectElement.h"

#include <vector>

namespace velix::anx {

class TDlgButtonGraph : public TRectElement<TControlGraph> {
 public:
  TDlgButtonGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseUp() override;
  void InitSimulation() override;
  void EndSimulation() override;
  // The face's bitmap and the file the button shows during the run, noted with the run's
  // readers.
  bool ClaimRunFiles() override;

  // With "#", the text after it.
  std::string DisplayedCaption() const;

  std::string Caption = "Caption";
  bool Pressed = false;
  std::string BMP = "*.BMP";
  TBitmapSlot Slot;
  std::string DisplayedFile = "*.*";
  int32_t BMPPosition = 0;
  int32_t FontSize = 8;
  int32_t SimEnabled = 1;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;

 private:
  void ShowDisplayedFile();
};

}  // namespace velix::anx
