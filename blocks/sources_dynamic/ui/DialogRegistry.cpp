/*
 * Registers every parameter dialog of the source and dynamic blocks and removes them again. Each
 * Register call passes the owner window and a dialog/block pair to RegisterModalDialog, which
 * notes the block's type id in one shared list that lives for the whole process.
 * UnregisterSourcesDynamicDialogs walks that list to clear each hook, then empties the list. The
 * industrial PID faceplate is a block window, not a dialog, so it is registered and removed
 * separately through the block-window hook. Calling RegisterSourcesDynamicDialogs twice without
 * unregistering notes each id twice; removal clears both entries.
 */
#include "blocks/sources_dynamic/ui/DialogRegistry.h"

#include "blocks/sources_dynamic/ui/DialogRegistration.h"

#include <QPointer>
#include <QWidget>
#include <vector>

#include "blocks/sources_dynamic/ConstTimeClock.h"
#include "blocks/sources_dynamic/Delay.h"
#include "blocks/sources_dynamic/DglSys.h"
#include "blocks/sources_dynamic/DrivingCurve.h"
#include "blocks/sources_dynamic/Elementary.h"
#include "blocks/sources_dynamic/FileInput.h"
#include "blocks/sources_dynamic/Generator.h"
#include "blocks/sources_dynamic/InduPID.h"
#include "blocks/sources_dynamic/Junction.h"
#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/LeadLag.h"
#include "blocks/sources_dynamic/NamedLinks.h"
#include "blocks/sources_dynamic/PID.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/TransFct.h"
#include "blocks/sources_dynamic/Vco.h"
#include "blocks/sources_dynamic/ui/AdaPIDDialog.h"
#include "blocks/sources_dynamic/ui/Allpass1Dialog.h"
#include "blocks/sources_dynamic/ui/Allpass2Dialog.h"
#include "blocks/sources_dynamic/ui/ClockDialog.h"
#include "blocks/sources_dynamic/ui/ConstDialog.h"
#include "blocks/sources_dynamic/ui/DDialog.h"
#include "blocks/sources_dynamic/ui/DT1Dialog.h"
#include "blocks/sources_dynamic/ui/DeadTimeDialog.h"
#include "blocks/sources_dynamic/ui/DglSysDialog.h"
#include "blocks/sources_dynamic/ui/DrivingCurveDialog.h"
#include "blocks/sources_dynamic/ui/FileInputDialog.h"
#include "blocks/sources_dynamic/ui/GeneratorDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDDialog.h"
#include "blocks/sources_dynamic/ui/InduPIDWindow.h"
#include "blocks/sources_dynamic/ui/IntDialog.h"
#include "blocks/sources_dynamic/ui/JunctionDialog.h"
#include "blocks/sources_dynamic/ui/LeadLagDialog.h"
#include "blocks/sources_dynamic/ui/NamedLinkDialog.h"
#include "blocks/sources_dynamic/ui/PDialog.h"
#include "blocks/sources_dynamic/ui/PIDDialog.h"
#include "blocks/sources_dynamic/ui/PT1Dialog.h"
#include "blocks/sources_dynamic/ui/PT1T2Dialog.h"
#include "blocks/sources_dynamic/ui/PT2Dialog.h"
#include "blocks/sources_dynamic/ui/PTNDialog.h"
#include "blocks/sources_dynamic/ui/SimTimeDialog.h"
#include "blocks/sources_dynamic/ui/TransFctDialog.h"
#include "blocks/sources_dynamic/ui/UnitDelayDialog.h"
#include "blocks/sources_dynamic/ui/VCODialog.h"
#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"

namespace velix::ui {
namespace {

// Dialog class D edits blocks of class B, whose type id it is registered under.
std::vector<int32_t>& Registered() {
  // A function-local static is built on first use, so the list exists before the first
  // registration whatever order other files' globals are built in.
  static std::vector<int32_t> ids;
  return ids;
}

// Binds the shared list so each line below names only the dialog and the block class. B must
// provide kTypeId, and D a constructor taking the owner and a B&.
template <class D, class B>
void Register(QWidget* owner) {
  RegisterModalDialog<D, B>(owner, Registered());
}

}  // namespace

// The dialogs are cleared first, then the faceplate hook of the industrial PID, which
// RegisterInduPIDFaceplates set outside the list.
void UnregisterSourcesDynamicDialogs() {
  UnregisterDialogs(Registered());
  blocks::RegisterBlockWindow(blocks::TInduPID::kTypeId, nullptr);
}

// Each registration captures the owner as a guarded pointer, so a dialog opened after the owner is
// destroyed gets a null parent rather than a dangling one.
void RegisterSourcesDynamicDialogs(QWidget* owner) {
  Register<TPT1Dialog, blocks::TPT1>(owner);
  Register<TPT2Dialog, blocks::TPT2>(owner);
  Register<TPT1T2Dialog, blocks::TPT1T2>(owner);
  Register<TPTNDialog, blocks::TPTN>(owner);
  Register<TTransFctDialog, blocks::TTransFct>(owner);
  Register<TZTransFctDialog, blocks::TZTransFct>(owner);
  Register<TGeneratorDialog, blocks::TGenerator>(owner);
  Register<TPIDDialog, blocks::TPID>(owner);
  Register<TAdaPIDDialog, blocks::TAdaPID>(owner);
  Register<TInduPIDDialog, blocks::TInduPID>(owner);
  Register<TDT1Dialog, blocks::TDT1>(owner);
  Register<TLeadLagDialog, blocks::TLeadLag>(owner);
  Register<TAllpass1Dialog, blocks::TAllpass1>(owner);
  Register<TAllpass2Dialog, blocks::TAllpass2>(owner);
  Register<TUnitDelayDialog, blocks::TUnitDelay>(owner);
  Register<TDeadTimeDialog, blocks::TDeadTime>(owner);
  Register<TFileInputDialog, blocks::TFileInput>(owner);
  Register<TConstDialog, blocks::TConst>(owner);
  Register<TSimTimeDialog, blocks::TSimTime>(owner);
  Register<TClockDialog, blocks::TClock>(owner);
  Register<TDrivingCurveDialog, blocks::TDrivingCurve>(owner);
  Register<TVCODialog, blocks::TVCO>(owner);
  Register<TSourceDialog, blocks::TQuelle>(owner);
  Register<TDrainDialog, blocks::TSenke>(owner);
  Register<TPDialog, blocks::TP>(owner);
  Register<TIntDialog, blocks::TInt>(owner);
  // TIntDialog edits both TInt and TResInt. It is registered under each type id, and each hook
  // casts to the block class that id belongs to.
  Register<TIntDialog, blocks::TResInt>(owner);
  Register<TDDialog, blocks::TD>(owner);
  Register<TJunctionDialog, blocks::TJunction>(owner);
  Register<TDglSysDialog, blocks::TDglSys>(owner);
  // The industrial PID gets both a parameter dialog (registered above) and a faceplate window
  // through the separate block-window hook.
  RegisterInduPIDFaceplates();
}

}  // namespace velix::ui
