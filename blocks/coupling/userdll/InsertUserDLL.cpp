/*
 * Places a new plug-in block on the form, points it at the library named by the hint, binds the
 * library's exports and takes the pin counts from its port record.
 */
#include "blocks/coupling/userdll/InsertUserDLL.h"

#include "blocks/coupling/userdll/User1.h"
#include "shell/MainForm.h"

namespace velix::coupling {

TUser1* InsertUserDLL(TMainForm& form, const std::string& hint) {
  if (form.Running || form.ReadOnly) return nullptr;
  auto* block = dynamic_cast<TUser1*>(form.CreateBlock(TUser1::kTypeId, true, false, true, -1, false));
  if (block == nullptr) return nullptr;
  // Only the text after the first bar is kept: "A|B" gives "B", and a hint without a bar is used
  // whole.
  const size_t bar = hint.find('|');
  block->DllFileName = bar == std::string::npos ? hint : hint.substr(bar + 1);
  block->BindPlugInExports(TBindOrigin::User);
  block->TakePortCounts();
  return block;
}

}  // namespace velix::coupling
