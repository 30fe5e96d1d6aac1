/*
 * Maps colour buttons 1..23 to a fixed colour table and applies a click's colour according to the
 * selection. ColorButtonDown records which mouse button started the click, and ColorButtonClick
 * reads that record later, so the down handler must run before the click. With nothing selected,
 * the colour goes to new connections. With one text block selected, the colour goes to that block.
 * Otherwise it goes to the connections of every selected block.
 */
#include "shell/ColourToolbar.h"

#include <array>

#include "model/Block.h"
#include "model/PaintWindow.h"
#include "model/TextBlock.h"
#include "shell/MainForm.h"

namespace velix::shell {

namespace {

constexpr std::array<TColor, kColourButtons> kColours = {
    RGB(0, 0, 255),     RGB(0, 148, 74),    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(239, 57, 0),
    RGB(239, 41, 115),  RGB(165, 74, 115),  RGB(115, 99, 90),   RGB(132, 132, 132), RGB(198, 198, 198),
    RGB(66, 132, 132),  RGB(0, 0, 132),     RGB(0, 66, 0),      RGB(132, 255, 132), RGB(132, 255, 255),
    RGB(255, 132, 198), RGB(132, 0, 0),     RGB(247, 123, 107), RGB(255, 206, 0),   RGB(0, 115, 198),
    RGB(148, 173, 189), RGB(255, 255, 255), RGB(0, 0, 0),
};

}  // namespace

TColor ColourButtonColour(int button) {
  if (button < 1 || button > kColourButtons) return clBlack;
  // Button n takes entry n - 1, so button 1 is the first colour.
  return kColours[static_cast<size_t>(button - 1)];
}

bool ColorButtonDown(TMainForm& form, int mouseButton) {
  // The left press sent for a right click keeps the right button as the one that counts.
  if (!form.ColorLeftClickPending) form.ColorMouseButton = static_cast<uint8_t>(mouseButton);
  // Only a right press sets the flag, so only the single left press that follows it is passed
  // over; any other press clears it.
  form.ColorLeftClickPending = mouseButton == kMouseRight;
  return mouseButton == kMouseRight;
}

bool ColorButtonUp(TMainForm&, int mouseButton) { return mouseButton == kMouseRight; }

TColourClickResult ColorButtonClick(TMainForm& form, int button) {
  const TColor c = ColourButtonColour(button);
  TColourClickResult result;
  const int32_t selected = form.SelectedBlockCount();
  if (selected == 0) {
    form.NewConnectionColour = c;
    result.ConnectionColourChanged = true;
    return result;
  }
  // The right and middle buttons both count as the other button; only the left button picks input
  // or text colour.
  const bool otherButton = form.ColorMouseButton != kMouseLeft;
  if (selected == 1) {
    model::TBlock* first = form.BlockList.Get(form.FirstSelectedIndex());
    // The block must both cast to TTextBlock and carry the text block's type id; otherwise it is
    // coloured like any other selected block.
    if (auto* text = dynamic_cast<model::TTextBlock*>(first); text != nullptr && first->TypeId == model::kTextBlockTypeId) {
      (otherButton ? text->BackColour : text->TextColour) = c;
      text->RepaintFace();
      return result;
    }
  }
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    if (!b->Selected) continue;
    if (otherButton) b->SetOutputConnectionColor(0, c, false);
    else b->SetInputConnectionColor(0, c, false);
  }
  // The connections are drawn on the background, so it must be redrawn to show their new colour.
  if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
  result.CanvasRepaint = true;
  return result;
}

}  // namespace velix::shell
