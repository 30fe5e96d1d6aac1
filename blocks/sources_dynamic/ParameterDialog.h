#pragma once
// The door from a block's GetParameter to its parameter dialog. The block classes live in the
// core and cannot build a window; the user interface registers one dialog per type id at start
// and GetParameter asks for it here. Without a registration (tests of the core, batch runs)
// nothing is shown and GetParameter goes on as after Cancel.
#include <cstdint>
#include <functional>

namespace velix::model {
class TBlock;
}

namespace velix::blocks {

// Shows the dialog modally on the block; true when the user closed it with OK.
using TParameterDialogFn = std::function<bool(model::TBlock&)>;

// An empty function removes the registration.
void RegisterParameterDialog(int32_t typeId, TParameterDialogFn dialog);
bool HasParameterDialog(int32_t typeId);
// False when no dialog is registered for the block's type or the user cancelled.
bool ShowParameterDialog(model::TBlock& block);

}  // namespace velix::blocks
