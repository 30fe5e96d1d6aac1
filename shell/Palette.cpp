/*
 * Maps palette pages to block type ids and turns clicks and drops of palette and tool buttons into
 * block insertions on the main form, gated by NewBlockMode and the paint window's drop state. A
 * drop is routed by its tag range to the palette, plug-in or superblock path, and each path first
 * checks ToolButtonMayInsert. The file also derives the greyed pixels of palette pictures and the
 * resource names of the status-bar indicators.
 */
#include "shell/Palette.h"

#include <vector>

#include "blocks/coupling/userdll/InsertUserDLL.h"
#include "blocks/coupling/userdll/User1.h"
#include "model/Block.h"
#include "model/PaintWindow.h"
#include "shell/MainForm.h"
#include "studies/Superblock.h"

namespace velix::shell {

namespace {

// The table is a function-local static, built once on the first call; the last page has no
// entries.
const std::array<std::vector<int32_t>, kPalettePages>& Pages() {
  static const std::array<std::vector<int32_t>, kPalettePages> pages = {{
      {301, 307, 410, 308, 306, 310, 305, 422, 309, 312},
      {313, 314, 316, 318, 317, 315, 320, 326, 325, 409, 321, 319, 327, 323, 324, 322, 328, 329, 330, 331},
      {403, 335, 336, 338, 332, 334, 333, 337, 417, 340, 416},
      {341, 342},
      {343, 344, 345, 346, 347, 348, 352, 353, 405, 350, 351, 349},
      {354, 355, 396, 356, 357, 358, 359, 413, 414, 415, 360, 423, 361, 363, 404, 362},
      {380, 381, 419, 395, 382, 418},
      {311, 377, 397, 398, 399, 400},
      {378, 379, 420, 421},
      {364, 411, 370, 375, 424, 365, 376, 373, 374, 366, 367, 368, 369, 371},
      {385},
      {383},
      {406, 412, 339, 408, 393, 394, 407, 384, 386, 387, 388, 401, 402},
      {},
  }};
  return pages;
}

bool DropInProgress(const TMainForm& form) {
  return form.PaintWindow != nullptr && form.PaintWindow->DropInProgress;
}

// Tool-button insertion waits for the drop while only drag and drop inserts.
bool ToolButtonMayInsert(const TMainForm& form) {
  // In mode 1 a click inserts only while the paint window reports a drop; any other mode always
  // allows it. A null PaintWindow counts as no drop.
  return form.NewBlockMode != 1 || DropInProgress(form);
}

}  // namespace

std::span<const int32_t> PaletteButtons(int page) {
  // An out-of-range page gives an empty span instead of indexing past the array.
  if (page < 0 || page >= kPalettePages) return {};
  return Pages()[static_cast<size_t>(page)];
}

model::TBlock* InsertBlockFromPaletteButton(TMainForm& form, int32_t typeId, bool dragging) {
  // A click that arrives while the button is being dragged inserts nothing. The drop itself comes
  // through InsertDroppedToolButton, which passes dragging as false.
  if (dragging || !ToolButtonMayInsert(form)) return nullptr;
  // The insertion is a command: a wire being drawn is given up.
  form.GiveUpWire();
  return form.CreateBlock(typeId, true, false, true, -1, false);
}

bool PaletteButtonDraggable(const TMainForm& form) { return form.NewBlockMode != 0; }

model::TBlock* InsertUserDLLByToolbar(TMainForm& form, const std::string& hint) {
  if (!ToolButtonMayInsert(form)) return nullptr;
  coupling::TUser1* block = coupling::InsertUserDLL(form, hint);
  if (block != nullptr) block->UpdateSize();
  return block;
}

model::TBlock* InsertSuperblockByToolbar(TMainForm& form, const std::string& hint) {
  if (form.Running || form.ReadOnly || !ToolButtonMayInsert(form)) return nullptr;
  // The dynamic_cast yields null when CreateBlock returns nothing or a block of another class; in
  // that case nothing is inserted.
  auto* block = dynamic_cast<studies::TSuperblock*>(
      form.CreateBlock(studies::kSuperblockTypeId, true, false, true, -1, false));
  if (block == nullptr) return nullptr;
  block->FileName = hint;
  // Pin counts are copied from the file's header only when it reloads. Otherwise the block keeps
  // the counts it was created with, and its size is still updated.
  if (block->ReloadSuperblockHeader(true)) {
    block->NumInputs = block->InputCount;
    block->NumOutputs = block->OutputCount;
  }
  block->UpdateSize();
  return block;
}

bool InsertDroppedToolButton(TMainForm& form, int tag, const std::string& hint) {
  // For example, tag 301 inserts palette type 301, tag 4000 inserts a superblock, and tags 1000 to
  // 3999 insert a plug-in block.
  if (tag < 1000) return InsertBlockFromPaletteButton(form, tag, false) != nullptr;
  if (tag >= 4000) return InsertSuperblockByToolbar(form, hint) != nullptr;
  return InsertUserDLLByToolbar(form, hint) != nullptr;
}

uint32_t GreyPalettePixel(uint32_t rgb) {
  // For example, 0x808080 sums to 384 and becomes silver 0xC0C0C0, while 0x7F7F7F sums to 381 and
  // becomes grey 0x808080.
  const uint32_t sum = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
  return sum >= 384 ? 0xC0C0C0 : 0x808080;
}

std::array<bool, 5> StatusIndicatorStates(const TMainForm& form) {
  return {form.AutoRouter, form.Modified, form.Running, form.BreakpointTime > 0, form.StudyRunning};
}

std::string StatusIndicatorResource(int k, bool on) {
  static const char* const names[] = {"AUTOROUTER", "CHANGED", "SIMULATING", "BREAKPOINT", "OPTIMIZING"};
  // Only indices 0 to 4 of the five names are valid. For example, k = 2 with on false gives
  // "STATUS_SIMULATING_OFF".
  if (k < 0 || k > 4) return {};
  return std::string("STATUS_") + names[k] + (on ? "_ON" : "_OFF");
}

}  // namespace velix::shell
