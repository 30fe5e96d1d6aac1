#include "blocks/sources_dynamic/ParameterDialog.h"

#include <map>

#include "model/Block.h"

namespace velix::blocks {
namespace {

std::map<int32_t, TParameterDialogFn>& Dialogs() {
  static std::map<int32_t, TParameterDialogFn> dialogs;
  return dialogs;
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
  return dialog(block);
}

}  // namespace velix::blocks
