/*
 * Pairs each characteristic, function, statistics, actuator, user-curve and map block type with
 * its modal parameter dialog. Every pairing goes through Register, which hands RegisterModalDialog
 * the same file-local id list. UnregisterCharacteristicDialogs passes that list to
 * UnregisterDialogs, so unregistering covers exactly the registrations made here.
 */
#include "blocks/static_logic/ui/CharacteristicDialogRegistry.h"

#include <QWidget>
#include <vector>

#include "blocks/sources_dynamic/ParameterDialog.h"
#include "blocks/sources_dynamic/ui/DialogRegistration.h"
#include "blocks/static_logic/Actuators.h"
#include "blocks/static_logic/Characteristics.h"
#include "blocks/static_logic/Functions.h"
#include "blocks/static_logic/Kennfeld.h"
#include "blocks/static_logic/Statistics.h"
#include "blocks/static_logic/SwitchingElements.h"
#include "blocks/static_logic/UserCurve.h"
#include "blocks/static_logic/ui/CharacteristicDialogs.h"
#include "blocks/static_logic/ui/FunctionDialogs.h"
#include "blocks/static_logic/ui/KennfeldDialog.h"
#include "blocks/static_logic/ui/StatisticsDialogs.h"
#include "blocks/static_logic/ui/UserCurveDialog.h"

namespace velix::ui {
namespace {

// A function-local static is built on its first call, so the list exists before any registration
// whatever the order in which files initialize.
std::vector<int32_t>& Registered() {
  static std::vector<int32_t> ids;
  return ids;
}

// D is the dialog class and B the block class; every call shares the one list that the unregister
// function reads back.
template <class D, class B>
void Register(QWidget* owner) {
  RegisterModalDialog<D, B>(owner, Registered());
}

}  // namespace

void RegisterCharacteristicDialogs(QWidget* owner) {
  Register<TLimiterDialog, blocks::TLimiter>(owner);
  Register<TPreLoadDialog, blocks::TPreLoad>(owner);
  Register<TDeadZoneDialog, blocks::TDeadZone>(owner);
  Register<TTwoPointDialog, blocks::TTwoPoint>(owner);
  Register<TThreePointDialog, blocks::TThreePoint>(owner);
  Register<THysteresisDialog, blocks::THysteresis>(owner);
  Register<TTPHystDialog, blocks::TTPHyst>(owner);
  Register<TFct1Dialog, blocks::TFct1>(owner);
  Register<TFct2Dialog, blocks::TFct2>(owner);
  Register<TFctNDialog, blocks::TFctn>(owner);
  Register<TStatisticsDialog, blocks::TStatistics>(owner);
  Register<TExtrValueDialog, blocks::TExtrValue>(owner);
  Register<TMaxMinDialog, blocks::TMaxMin>(owner);
  Register<TActuator1Dialog, blocks::TActuator1>(owner);
  Register<TActuator2Dialog, blocks::TActuator2>(owner);
  Register<TUserCurveDialog, blocks::TUserCurve>(owner);
  Register<TKennfeldDialog, blocks::TKennfeld>(owner);
}

void UnregisterCharacteristicDialogs() { UnregisterDialogs(Registered()); }

}  // namespace velix::ui
