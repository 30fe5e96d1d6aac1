#pragma once
// The latching switch: each click turns it on or off, and while on it writes its OnValue to the
// variable of its output number. Switches sharing a group number of 0 or more work as radio
// buttons (one on, the others off, the one on cannot be clicked off), and a switch may ask a
// password for switching on and another one for switching off.
#include "animation/elements/operator/ButtonGraph.h"

namespace velix::anx {

class TSwitchGraph : public TRectElement<TControlGraph> {
 public:
  TSwitchGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void MouseDown(int x, int y, bool shift, bool ctrl) override;
  std::string DocText() override;
  void InitSimulation() override;
  void EndSimulation() override;
  // The face's bitmap, noted with the run's readers.
  bool ClaimRunFiles() override;

  // With "#": the second part while on, the first while off.
  std::string DisplayedCaption() const;

  std::string Output = "1";
  std::string OnValue = "5.0";
  std::string Caption = "Caption";
  bool On = false;
  std::string BMP = "*.BMP";
  std::string Password;
  TBitmapSlot Slot;
  int32_t BMPPosition = 0;
  int32_t FontSize = 8;
  int32_t Group = -1;
  int32_t SimEnabled = 1;

 protected:
  std::vector<TGridRow> Rows() override;
  std::vector<TField> LineFields() override;
  std::string* OutputField() override { return &Output; }

 private:
  // False when a password guards the wanted change and was not given exactly.
  bool PasswordGiven();
  void SwitchOthersOff();
};

}  // namespace velix::anx
