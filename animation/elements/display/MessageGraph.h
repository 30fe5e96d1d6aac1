#pragma once
// Classifies a value into a low, normal and high band and shows the band's text in the band's
// colour, in a box as wide as the widest of the three texts, optionally framed.
#include "animation/Graph.h"
#include "animation/elements/display/TextBox.h"

#include <cstdint>

namespace velix::anx {

class TMessageGraph : public TGraph {
 public:
  TMessageGraph(TPicture& window, TVariableValues& vars);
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

  // The text and font colour of the band the current value lies in.
  void Band(std::string& text, int32_t& colour) const;

  std::string Input = "1";
  std::string X = "40";
  std::string Y = "40";
  std::string Size = "10";
  std::string Font = "ARIAL";
  std::string LowText = "Low";
  std::string MidText = "Normal";
  std::string HighText = "High";
  long double LowThreshold = 0.0L;
  long double HighThreshold = 1.0L;
  int32_t LowColor = 65535;
  int32_t MidColor = 32768;
  int32_t HighColor = 255;
  int32_t Centered = 1;
  int32_t BorderType = 0;
  int32_t BorderWidth = 1;

 private:
  // Sets the font; the box is as wide as the widest band text.
  TRect Box(TCanvas& canvas, const std::string& text, TFramedText& f) const;
};

}  // namespace velix::anx
