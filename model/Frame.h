#pragma once
// A group frame: a rectangle drawn behind a group of blocks, with its own border and fill.
#include <cstdint>

#include "foundation/ObjectList.h"
#include "platform/Canvas.h"

namespace velix::rtl {
class TTextReader;
class TTextWriter;
}  // namespace velix::rtl

namespace velix {
class TMainForm;
}

namespace velix::model {

class TFrame : public TObject {
 public:
  explicit TFrame(TMainForm* owner) : owner_(owner) {}

  TRect Rect{0, 0, 0, 0};  // diagram coordinates
  uint8_t LineWidth = 2;
  TColor BorderColour = clBlack;
  TColor FillColour = 0xFFFFFF;
  int32_t Distance = 10;  // margin drawn around Rect on every side
  uint8_t LineStyle = 0;  // 0 solid, 1 dashed, 2 dotted
  bool NoFill = true;
  bool NoBorder = false;

  int32_t GetIndex() const;
  void WriteToFile(rtl::TTextWriter& file) const;
  void ReadFromFile(rtl::TTextReader& file);
  void PaintTo(TCanvas& canvas, int xOffset, int yOffset, long double scale) const;

 private:
  TMainForm* owner_;
};

}  // namespace velix::model
