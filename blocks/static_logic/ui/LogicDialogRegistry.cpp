/*
 * Hooks one modal parameter dialog per logic or switching block type into the core's dialog
 * registry, keyed by the block class's kTypeId. Each registered callback casts the block to its
 * class, runs the matching dialog modally and reports true only when the user accepted.
 * UnregisterLogicDialogs clears the same type ids by registering nullptr for each.
 */
#include "blocks/static_logic/ui/LogicDialogRegistry.h"

#include <QPointer>
#include <QWidget>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/static_logic/Comparators.h"
#include "blocks/static_logic/EdgeBlocks.h"
#include "blocks/static_logic/FlipFlops.h"
#include "blocks/static_logic/LogicGates.h"
#include "blocks/static_logic/Switches.h"
#include "blocks/static_logic/Timers.h"
#include "blocks/static_logic/ui/ComparatorDialogs.h"
#include "blocks/static_logic/ui/EdgeBlockDialogs.h"
#include "blocks/static_logic/ui/FlipFlopDialogs.h"
#include "blocks/static_logic/ui/LogicGateDialogs.h"
#include "blocks/static_logic/ui/SwitchDialogs.h"
#include "blocks/static_logic/ui/TimerDialogs.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {
namespace {

// Dialog class D edits blocks of class B, registered under B's type id.
template <class D, class B>
void Register(QWidget* owner) {
  // QPointer becomes null once the owner widget is destroyed, so a dialog opened later gets no
  // parent instead of a dangling one.
  QPointer<QWidget> guard(owner);
  blocks::RegisterParameterDialog(B::kTypeId, [guard](model::TBlock& block) {
    // A block under this type id that is not of class B returns false and shows no dialog.
    auto* b = dynamic_cast<B*>(&block);
    if (!b) return false;
    D dialog(guard.data(), *b);
    // Cancel, or any result other than Accepted, reports false to the core.
    return ::velix::ui::ExecModal(dialog) == QDialog::Accepted;
  });
}

// The fold expression calls RegisterParameterDialog with nullptr once for each listed type.
template <class... B>
void Unregister() {
  (blocks::RegisterParameterDialog(B::kTypeId, nullptr), ...);
}

}  // namespace

// Registers 21 dialog and block pairs. Each block class registered here also appears in the list
// in UnregisterLogicDialogs, so every hook set here is cleared there.
void RegisterLogicDialogs(QWidget* owner) {
  using namespace blocks;
  Register<TLogic1Dialog, TLogic1>(owner);
  Register<TLogic2Dialog, TLogic2>(owner);
  Register<TLogicDialog, TLogic>(owner);
  Register<TRSFlipFlopDialog, TRSFlipFlop>(owner);
  Register<TDFlipFlopDialog, TDFlipFlop>(owner);
  Register<TJKFlipFlopDialog, TJKFlipFlop>(owner);
  Register<TZeroDetectDialog, TZeroDetect>(owner);
  Register<TLogChangeDialog, TLogChange>(owner);
  Register<TMonoFlopDialog, TMonoFlop>(owner);
  Register<TCounterDialog, TCounter>(owner);
  Register<TComparatorDialog, TComparator>(owner);
  Register<TDiscriminatorDialog, TDiscriminator>(owner);
  Register<TOnDelayDialog, TOnDelay>(owner);
  Register<TOffDelayDialog, TOffDelay>(owner);
  Register<TOnOffDelayDialog, TOnOffDelay>(owner);
  Register<TPWMDialog, TPWM>(owner);
  Register<TAnaSwitchDialog, TAnaSwitch>(owner);
  Register<TAnaSwitch2Dialog, TAnaSwitch2>(owner);
  Register<TMultiSwitchDialog, TMultiSwitch>(owner);
  Register<TSampleHoldDialog, TSampleHold>(owner);
  Register<TTrigSampleHoldDialog, TTrigSampleHold>(owner);
}

void UnregisterLogicDialogs() {
  using namespace blocks;
  Unregister<TLogic1, TLogic2, TLogic, TRSFlipFlop, TDFlipFlop, TJKFlipFlop, TZeroDetect, TLogChange,
             TMonoFlop, TCounter, TComparator, TDiscriminator, TOnDelay, TOffDelay, TOnOffDelay, TPWM,
             TAnaSwitch, TAnaSwitch2, TMultiSwitch, TSampleHold, TTrigSampleHold>();
}

}  // namespace velix::ui
