#pragma once
// The block palette without a screen: its fourteen pages of block buttons, what a click or a
// drop of a button inserts, the greyed copy of its pictures, and the five state indicators of
// the status bar.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace velix {
class TMainForm;
}
namespace velix::model {
class TBlock;
}

namespace velix::shell {

constexpr int kPalettePages = 14;

// Block type ids of page k (0..13) in button order; the last page (favourites) is empty here.
std::span<const int32_t> PaletteButtons(int page);
// The page caption's message text.
constexpr int PalettePageCaptionId(int page) { return 1558 + page; }

// A click on a palette button: nothing while the button is dragged, nor while only drag and
// drop inserts (NewBlockMode 1) and no drop is in progress. Else the block of that type at the
// default place of a new block; nullptr when nothing was inserted.
model::TBlock* InsertBlockFromPaletteButton(TMainForm& form, int32_t typeId, bool dragging);
// A palette button may be dragged onto the canvas unless only clicks insert (NewBlockMode 0).
bool PaletteButtonDraggable(const TMainForm& form);

// Tool buttons of plug-in and superblock blocks (hint "short|long" names the library; the whole
// hint names the superblock file). Neither acts during a run, when read-only, or when only drag
// and drop inserts and no drop is in progress. nullptr when nothing was inserted.
model::TBlock* InsertUserDLLByToolbar(TMainForm& form, const std::string& hint);
model::TBlock* InsertSuperblockByToolbar(TMainForm& form, const std::string& hint);
// The drop of a tool button with tag t: t < 1000 a palette block, t >= 4000 a superblock,
// else a plug-in block. True when a block was added.
bool InsertDroppedToolButton(TMainForm& form, int tag, const std::string& hint);

// The greyed copy of a palette picture: light pixels (R + G + B >= 384) silver, others grey.
uint32_t GreyPalettePixel(uint32_t rgb);

// The five indicators of status panel 0: auto-router, modified, running, breakpoint, study.
std::array<bool, 5> StatusIndicatorStates(const TMainForm& form);
// The resource name of indicator k in the given state ("STATUS_AUTOROUTER_ON", ...).
std::string StatusIndicatorResource(int k, bool on);

}  // namespace velix::shell
