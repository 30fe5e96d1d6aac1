#pragma once
// Keyboard keys driving picture variables: the key element follows the key events the picture
// window hands on (held, or toggled by each press); the key-state element asks the system for
// the key's state each time it writes, whichever window has the focus. Both draw only an icon,
// and only in design mode.
#include "animation/elements/operator/OperatorFields.h"

#include <vector>

namespace velix::anx {

class TKeyGraphBase : public TControlGraph {
 public:
  TKeyGraphBase(TPicture& window, TVariableValues& vars, const char* keyword);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

  std::string X = "40", Y = "40", W = "20", H = "20";
  std::string Output = "1";
  std::string OnValue = "5.0";
  bool On = false;
  bool LastOn = false;
  int32_t KeyCode = 0;
  int32_t ToggleMode = 0;

 protected:
  // The icon rectangle (x, y - 24) to (x + 24, y); raises when a value cannot be evaluated.
  TRect IconRect() const;
  void WriteOnValue();
  void PaintIcon(TCanvas& canvas, const TBitmap& icon);

 private:
  std::vector<TGridRow> Rows();
  std::vector<TField> LineFields();
};

class TKeyGraph : public TKeyGraphBase {
 public:
  TKeyGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
  void KeyDown(int32_t key) override;
  void KeyUp(int32_t key) override;
};

class TKeyStateGraph : public TKeyGraphBase {
 public:
  TKeyStateGraph(TPicture& window, TVariableValues& vars);
  void Paint(TCanvas& canvas) override;
  void WriteOutput(int32_t code) override;
};

// The 24 x 24 icons "KEY" and "KEYSTATE" (a key cap; the key-state one with a small clock).
const TBitmap& KeyIcon(bool state);

}  // namespace velix::anx
