#pragma once
// A free text on the diagram (type id 0, type name "Text"): stored, selected, moved and
// deleted like a block, out of every run; it draws its text instead of a face and sizes
// itself to it.
#include <functional>

#include "model/Block.h"

namespace velix::model {

class TTextBlock;

// The user interface's dialog for an annotation ("Kommentartext"), shown modally; true when it
// was closed with OK. Unset (tests of the core, batch runs): no dialog, nothing changes.
using TTextBlockDialogFn = std::function<bool(TTextBlock&)>;
void SetTextBlockDialog(TTextBlockDialogFn dialog);

constexpr int32_t kTextBlockTypeId = 0;
// Font sizes a record may hold, in points: the face widens by twice the size next to a text
// measured at it, and beyond a quarter of the integer range that sum overflows.
constexpr int32_t kMaxTextFontSize = INT32_MAX / 4;

class TTextBlock : public TBlock {
 public:
  TTextBlock(TMainForm* owner, int32_t parentIndex, bool passive);

  std::string Text = "Text";  // lines separated by CR LF
  int32_t FontSize = 10;      // points at scale 1; also the frame margin in pixels
  int32_t Alignment = 0;      // 0 left, 1 right, 2 centred
  TColor TextColour = clBlack;
  TColor BackColour = clWhite;
  std::string FontName = "ARIAL";
  uint16_t DrawFlags = 0;
  uint8_t DisplayMode = 0;  // 0 text, 1 only a hint that a text is there
  bool Framed = false;

  void PrepareCanvas(TCanvas& canvas);
  void AutoSize(TCanvas& canvas);

  void Paint(TCanvas& canvas, bool headerOnly) override;
  void PaintTo(TCanvas& canvas, int frameWidth, long double scale, int lineWidth, int offsetX,
               int offsetY, bool whiteFill) override;
  void WriteToFile(rtl::TTextWriter& file) override;
  void ReadFromFile(rtl::TTextReader& file) override;
  // The dialog; on OK the annotation sizes itself to the new text and is drawn again.
  void GetParameter() override;

 private:
  std::string HintText() const;
  std::string ShownText() const;
};

}  // namespace velix::model
