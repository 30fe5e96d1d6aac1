#pragma once
// The element palette as data: every tool button's tag, page, hint and the element it creates
// (a keyword of the element factory, or a predefined animation by its class name). The palette
// window draws its buttons from this table; the designer creates elements through it.
#include "animation/Graph.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace velix::anx {

inline constexpr int kPalettePageCount = 6;
inline constexpr int kFirstAnimationTag = 100;

struct TPaletteEntry {
  int Tag;
  int Page;                  // index into PalettePageNames()
  std::string_view Hint;
  std::string_view Element;  // keyword for tags below 100, animation class name from 100 on
};

// "Graph", "Display", "Controls", "Process", "Misc", "Animation".
const std::array<std::string_view, kPalettePageCount>& PalettePageNames();
// All 104 buttons, page by page in button order.
const std::vector<TPaletteEntry>& PaletteEntries();
// The entry of a tag, or null for a tag no button carries.
const TPaletteEntry* PaletteEntry(int tag);

// A new element for the button's tag with the picture as owner, not yet added; null when the
// tag is unknown or its class is not built (no registered class, no registered animation).
std::unique_ptr<TGraph> CreatePaletteElement(TPicture& picture, int tag);
// Whether the tag creates an element of a built class (the button is enabled).
bool PaletteEntryBuilt(int tag);

// Whether an element is only a placeholder that keeps the line of a class not built here: it
// is listed in the designer but its properties cannot be edited.
bool IsPlaceholderElement(const TGraph& element);

}  // namespace velix::anx
