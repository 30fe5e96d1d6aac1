/*
 * Maps block type ids to the emitter functions the generator looks up for each block, and builds
 * the program's one table. The constructor enters no-op emitters for the built-in ids.
 * ProgramEmitters then runs each family's registration. Register assigns over any earlier entry,
 * so the last registration of an id wins.
 */
#include "codegen/EmitterTable.h"

#include "codegen/emitters/Actions.h"
#include "codegen/emitters/Actuators.h"
#include "codegen/emitters/Communicate.h"
#include "codegen/emitters/Dynamics.h"
#include "codegen/emitters/Functions.h"
#include "codegen/emitters/FuzzyController.h"
#include "codegen/emitters/Inputs.h"
#include "codegen/emitters/Logicals.h"
#include "codegen/emitters/Others.h"
#include "codegen/emitters/OutsideCode.h"
#include "codegen/emitters/Outputs.h"
#include "codegen/emitters/Statics.h"

namespace velix::codegen {

TEmitterTable::TEmitterTable() {
  // Returns 0, meaning no error, and writes nothing in any pass.
  const TEmitter none = [](TCodeGenerator&, model::TBlock&, int32_t, int) { return 0; };
  for (int32_t id : {0, 310, 376, 383, 386, 387}) emitters_[id] = none;
}

const TEmitter* TEmitterTable::Find(int32_t typeId) const {
  const auto it = emitters_.find(typeId);
  return it == emitters_.end() ? nullptr : &it->second;
}

// Block families add one registration call each here.
const TEmitterTable& ProgramEmitters() {
  // Built once on the first call and kept until exit, so pointers returned by Find stay valid.
  static const TEmitterTable table = [] {
    TEmitterTable t;
    emitters::RegisterDynamics(t);
    emitters::RegisterInputs(t);
    emitters::RegisterFunctions(t);
    emitters::RegisterStatics(t);
    emitters::RegisterLogicals(t);
    emitters::RegisterActuators(t);
    emitters::RegisterFuzzyController(t);
    emitters::RegisterOutputs(t);
    emitters::RegisterActions(t);
    emitters::RegisterOthers(t);
    emitters::RegisterOutsideCode(t);
    emitters::RegisterCommunicate(t);
    return t;
  }();
  return table;
}

}  // namespace velix::codegen
