// The value hints of a block: the ordinary hint over pins and header, and the pin tool-tip
// window that follows the values during a run.
#include "model/Block.h"
#include "model/FaceMetrics.h"
#include "model/PaintWindow.h"
#include "model/ToolTipWindow.h"
#include "shell/MainForm.h"

namespace velix::model {

void TBlock::RepaintValueDisplay() {
  if (!ShowsValueInHeader() || owner_->PaintWindow == nullptr) return;
  owner_->PaintWindow->Invalidate({xPos, yPos, xPos + Width, yPos + FaceMetrics(SizeClass()).HeaderHeight});
}

void TBlock::UpdateValueTip(int x, int y) {
  TPaintWindow* pw = owner_->PaintWindow;
  if (pw == nullptr) return;
  const int i = InputPinAt(x, y);
  const int o = OutputPinAt(x, y);
  const bool h = HeaderHit(x, y);
  const bool live = owner_->Running && !owner_->Paused;
  // The texts by priority: a wired or free input pin, an output pin, the header.
  auto text = [&](bool fixed, bool& any) {
    std::string t;
    any = true;
    if (i > 0) PinValueText(false, i, t, fixed);
    else if (o > 0) PinValueText(true, o, t, fixed);
    else if (h) t = BlockTipText();
    else any = false;
    return t;
  };
  bool any = false;
  if (!live) {
    const std::string hint = text(false, any);
    pw->ShowHint(hint, (i > 0 && !hint.empty()) || o > 0 || h);
    return;
  }
  TVeToolTipWnd* tip = pw->TipWindow;
  if (tip == nullptr) return;
  const int32_t index = GetIndex();
  if (tip->PinnedBlock != -1 && tip->PinnedBlock != index) return;
  if (tip->PinnedBlock == -1) tip->PlaceBelowCursor();
  const std::string t = text(true, any);
  if (any) tip->ShowText(t);
  if ((i > 0 && !tip->CurrentText.empty()) || o > 0 || h) {
    tip->PinnedBlock = index;
    tip->ShowNoActivate();
  } else {
    tip->PinnedBlock = -1;
    tip->Hide();
  }
}

}  // namespace velix::model
