#pragma once
// Numbers on imitated hardware displays: a dot-matrix LCD and slanted seven-segment digits,
// one glyph a character cell, recoloured to the stroke colour.
#include "animation/Graph.h"
#include "animation/elements/display/GlyphSets.h"

#include <array>
#include <cstdint>

namespace velix::anx {

class TDigitDisplayGraph : public TGraph {
 public:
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

  // The value in FormatWidth cells with FormatPrecision digits after the point.
  std::string DisplayText() const;
  // Makes the owned glyphs show colour c (lit) and its half (off): the pixels of the present
  // lit and off colours are replaced.
  void Recolour(int32_t c);
  const TBitmap& OwnedGlyph(int index) const { return Glyphs[static_cast<std::size_t>(index)]; }

  int32_t BorderType = 0;
  int32_t BorderWidth = 1;
  int32_t Size = 1;
  std::string Input = "1";
  std::string X = "40";
  std::string Y = "40";
  int32_t FormatWidth = 4;
  int32_t FormatPrecision = 1;
  TColor LitColour = kGlyphLit;

 protected:
  TDigitDisplayGraph(TPicture& window, TVariableValues& vars, const char* keyword,
                     bool sevenSegment);

 private:
  TPoint CellSize();  // width and height; limits Size first
  TRect FrameRect(int cells);
  bool SevenSegment;
  std::array<TBitmap, 32> Glyphs;
};

class TLCDGraph : public TDigitDisplayGraph {
 public:
  TLCDGraph(TPicture& window, TVariableValues& vars)
      : TDigitDisplayGraph(window, vars, "LCD", false) {}
};

class TSeg7Graph : public TDigitDisplayGraph {
 public:
  TSeg7Graph(TPicture& window, TVariableValues& vars)
      : TDigitDisplayGraph(window, vars, "7SEG", true) {}
};

}  // namespace velix::anx
