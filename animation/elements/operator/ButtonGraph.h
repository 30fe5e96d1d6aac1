#pragma once
// The push button: held, it writes its OnValue to a picture variable; with a negative output
// code each press runs one action (run control in the host, print, clipboard, another picture,
// plot and list actions, a program, help, taking over typed values); above 1000 each press
// makes the picture window taller or wider and the next one small again.
#include "animation/elements/operator/ButtonFace.h"
#include "animation/elements/operator/OperatorFields.h"
#include "animation/elements/operator/RectElement.h"

#include <vector>

namespace velix::anx {

class TButtonGraph : public TRectElement<TControlGraph> {
 public:
  TButtonGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  void MouseUp() override;
  void InitSimulation() override;
  void EndSimulation() override;
  // The face's bitmap, noted with the run's readers.
  bool ClaimRunFiles() override;

  // The text on the face: with "#", the second part while the window is enlarged (not for
  // -9 and -16, whose second part names a picture or a program), else the first part.
  std::string DisplayedCaption() const;

  std::string Output = "1";
  std::string OnValue = "5.0";
  std::string Caption = "Caption";
  bool Pressed = false;
  bool ActionDone = false;
  std::string BMP = "*.BMP";
  TBitmapSlot Slot;
  int32_t BMPPosition = 0;
  int32_t FontSize = 8;
  int32_t SimEnabled = 1;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
  std::string* OutputField() override { return &Output; }

 private:
  void ToggleSize(int32_t n);
};

// Paints the face of a button-like element (button and switch) at its rectangle.
struct TFaceSource {
  const std::string *X, *Y, *W, *H;
  bool Pressed;
  std::string Caption;
  const std::string* WholeCaption;
  const std::string* BMP;
  int32_t BMPPosition, FontSize, SimEnabled;
  bool ShiftContents = true;
};
void PaintOperatorFace(TGraph& g, TCanvas& canvas, const TFaceSource& s, TBitmapSlot& slot);

}  // namespace velix::anx
