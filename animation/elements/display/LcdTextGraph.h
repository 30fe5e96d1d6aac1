#pragma once
// A formatted text on an imitated dot-matrix LCD: one glyph per character, loaded while it
// paints and recoloured to the stroke colour; characters without glyph show as "*".
#include "animation/Graph.h"

#include <cstdint>
#include <string>

namespace velix::anx {

class TLCDTextGraph : public TGraph {
 public:
  TLCDTextGraph(TPicture& window, TVariableValues& vars);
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

  // The value in Format, as Windows-1252 bytes (one cell each); "***" when the format cannot
  // take one real.
  std::string DisplayText() const;

  int32_t BorderType = 0;
  int32_t BorderWidth = 1;
  int32_t Size = 1;
  std::string Input = "1";
  std::string X = "40";
  std::string Y = "40";
  std::string Format = "%4.1f";

 private:
  TPoint CellSize();  // limits Size first
  TRect FrameRect(int cells);
};

// A glyph of the LCD text in colour c: lit pixels take c, then pixels that are (now) of the
// off colour take half of c.
TBitmap RecolouredLcdGlyph(const TBitmap& glyph, TColor c);

}  // namespace velix::anx
