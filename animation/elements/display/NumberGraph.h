#pragma once
// Shows the current value of a signal or expression as formatted text, optionally framed.
#include "animation/Graph.h"
#include "animation/elements/display/TextBox.h"

#include <cstdint>

namespace velix::anx {

class TNumberGraph : public TGraph {
 public:
  TNumberGraph(TPicture& window, TVariableValues& vars);
  void InitPropertyGrid(TStringGrid& elements, TStringGrid& properties, int elementRow,
                        bool withDefaults) override;
  void ShowProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void TakeProperties(TStringGrid& elements, TStringGrid& properties, int elementRow) override;
  void WriteLine(std::string& line) override;
  void ReadLine(std::string& line) override;
  void DrawSelection(TCanvas& canvas) override;
  void Paint(TCanvas& canvas) override;
  bool PositionIsConstant() override;
  void SetBounds(const TRect& r) override;
  TRect GetBounds() override;

  // The value formatted by Format; "***" for no signal or a format that cannot take it.
  std::string ValueText() const;

  int32_t BorderType = 0;
  int32_t BorderWidth = 1;
  int32_t Width = 0;
  std::string Input = "1";
  std::string X = "40";
  std::string Y = "40";
  std::string Size = "10";
  std::string Font = "ARIAL";
  std::string Format = "%4.1f";

 private:
  TFramedText Placement() const;
  TRect SelectionBox(TCanvas& canvas) const;
};

}  // namespace velix::anx
