#pragma once
// The items of the popup menu of the canvas and of the blocks, built anew for each opening from
// the clicked component and the main-window state. Canvas items are carried out by the canvas's
// popup command, block items by the block's, both by Tag.
#include <functional>
#include <string>
#include <vector>

#include "shell/MainForm.h"

namespace velix::model {
class TBlock;
}

namespace velix::shell {

struct TPopupItem {
  std::string Caption;  // "-" for a separator
  int Tag = 0;
  bool Enabled = true;
  std::vector<TPopupItem> Submenu;
};

enum class TPopupTarget { Canvas, Block, Other };

// Whether a main-menu item, by caption, is enabled now.
using TMenuEnabled = std::function<bool(const std::string& caption)>;

std::vector<TPopupItem> BuildPopupMenu(const TMainForm& form, TPopupTarget target,
                                       const model::TBlock* block, const TMenuEnabled& enabled);

// The main-menu caption a canvas popup item runs (tags 1..9 and 101..113); nullptr for the
// C-code tags 14 and 15 (they act on the selection directly) and for unknown tags.
const char* CanvasPopupCommand(int tag);

}  // namespace velix::shell
