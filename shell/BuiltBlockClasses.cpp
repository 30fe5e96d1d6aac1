/*
 * Registers one creator per display block class, each tied to its class's kTypeId, in the block
 * table.
 */
#include "shell/BuiltBlockClasses.h"

#include "blocks/display/DigitalDisplay.h"
#include "blocks/display/FileOutput.h"
#include "blocks/display/MessageBlock.h"
#include "blocks/display/TabFileOutput.h"
#include "blocks/display/TimePlot.h"
#include "shell/BlockFactory.h"

namespace velix::shell {

namespace {

// Adapts the creator's argument order (owner, parent index, passive) to the constructors, which
// take the passive flag before the parent index.
template <class T>
model::TBlock* CreateDisplay(TMainForm* owner, int32_t parentIndex, bool passive) {
  return new T(owner, passive, parentIndex);
}

}  // namespace

// Each call stores the same creator for the same id, so a repeated call overwrites the entries
// with identical ones.
void RegisterBuiltBlockClasses() {
  // The block table creates the source and dynamic blocks itself; the display blocks join here.
  SetBlockCreator(display::TZeitverlauf::kTypeId, &CreateDisplay<display::TZeitverlauf>);
  SetBlockCreator(display::TDigitalDisplay::kTypeId, &CreateDisplay<display::TDigitalDisplay>);
  SetBlockCreator(display::TFileOutput::kTypeId, &CreateDisplay<display::TFileOutput>);
  SetBlockCreator(display::TTabFileOutput::kTypeId, &CreateDisplay<display::TTabFileOutput>);
  SetBlockCreator(display::TVeMessage::kTypeId, &CreateDisplay<display::TVeMessage>);
}

}  // namespace velix::shell
