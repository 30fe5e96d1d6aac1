/*
 * Declares the LABEL element: its position, size, font and caption as text, its border settings as
 * integers, and its property, file, selection, bounds and paint overrides. Placement bundles the
 * current fields for the framed-text helpers.
 */
#pragma once
// A caption at a place of the picture, optionally in one of four frames.
#include "animation/Graph.h"
#include "animation/elements/display/TextBox.h"

#include <cstdint>

namespace velix::anx {

class TLabelGraph : public TGraph {
 public:
  TLabelGraph(TPicture& window, TVariableValues& vars);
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

  std::string X = "40";
  std::string Y = "40";
  std::string Size = "10";
  std::string Font = "ARIAL";
  std::string Caption = "Caption";
  int32_t BorderType = 0;
  int32_t BorderWidth = 1;

 private:
  // Built anew from the fields on each call, so an edited property takes effect at the next paint
  // or measurement.
  TFramedText Placement() const { return {X, Y, Size, Font, BorderType, BorderWidth, 0}; }
};

}  // namespace velix::anx
