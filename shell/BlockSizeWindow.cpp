/*
 * Reports the selected blocks' size for the block-size window and assigns a new size. The state is
 * read from the first selected block, and the assignment sets every selected block that is not a
 * text annotation.
 */
#include "shell/BlockSizeWindow.h"

#include <algorithm>

#include "model/Block.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"

namespace velix::shell {

TBlockSizeState BlockSizeWindowState(const TMainForm& form) {
  TBlockSizeState s;
  const int32_t selected = form.SelectedBlockCount();
  s.Enabled = selected >= 1;
  if (selected >= 1) {
    s.HasValue = true;
    // With several selected blocks of different sizes, the first one's size is shown.
    s.Value = form.BlockList.Get(form.FirstSelectedIndex())->SizePercent;
    s.Black = selected == 1;
  }
  return s;
}

int32_t AssignBlockSize(TMainForm& form, int32_t percent) {
  // A value of 30 becomes 50, and 120 becomes 100.
  const int32_t p = std::clamp(percent, kMinBlockSizePercent, kMaxBlockSizePercent);
  int32_t changed = 0;
  for (int32_t i = 0; i < form.BlockList.Count(); ++i) {
    model::TBlock* b = form.BlockList.Get(i);
    if (!b->Selected || b->TypeId == 0) continue;
    b->SizePercent = p;
    b->UpdateSize();
    ++changed;
  }
  // When no block changed, the system is not marked modified and nothing is repainted.
  if (changed > 0) {
    form.Modified = true;
    if (form.PaintWindow != nullptr) form.PaintWindow->InvalidateBackground();
    form.UpdateControls();
  }
  return changed;
}

}  // namespace velix::shell
