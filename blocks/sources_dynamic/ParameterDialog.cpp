/*
 * Keeps two registries keyed by block type id, one of parameter dialogs and one of block windows.
 * They are function-local statics, so each exists from its first use. Registering an empty
 * function erases the entry, and a lookup for an unregistered type does nothing.
 */
#include "blocks/sources_dynamic/ParameterDialog.h"

#include <map>

#include "model/Block.h"
#include "model/DialogNote.h"

namespace velix::blocks {
namespace {

std::map<int32_t, TParameterDialogFn>& Dialogs() {
  static std::map<int32_t, TParameterDialogFn> dialogs;
  return dialogs;
}

std::map<int32_t, TBlockWindowFn>& Windows() {
  static std::map<int32_t, TBlockWindowFn> windows;
  return windows;
}

}  // namespace

void RegisterParameterDialog(int32_t typeId, TParameterDialogFn dialog) {
  if (dialog) {
    Dialogs()[typeId] = std::move(dialog);
  } else {
    Dialogs().erase(typeId);
  }
}

bool HasParameterDialog(int32_t typeId) { return Dialogs().count(typeId) > 0; }

bool ShowParameterDialog(model::TBlock& block) {
  const auto it = Dialogs().find(block.TypeId);
  if (it == Dialogs().end()) return false;
  // A copy, so a dialog that registers or removes dialogs cannot pull the function away.
  const TParameterDialogFn dialog = it->second;
  // The open and close notes bracket the dialog call, and the close note gets the OK result.
  model::NoteDialogOpened(block);
  const bool accepted = dialog(block);
  model::NoteDialogClosed(block, accepted);
  return accepted;
}

void RegisterBlockWindow(int32_t typeId, TBlockWindowFn window) {
  if (window) {
    Windows()[typeId] = std::move(window);
  } else {
    Windows().erase(typeId);
  }
}

void BlockWindowEvent(model::TBlock& block, TBlockWindowEvent event) {
  const auto it = Windows().find(block.TypeId);
  if (it == Windows().end()) return;
  // The function is copied for the same reason as the dialog above.
  const TBlockWindowFn window = it->second;
  window(block, event);
}

}  // namespace velix::blocks
