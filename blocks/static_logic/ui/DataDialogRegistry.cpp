/*
 * Pairs the table, parameter, state-file, label, routing, driving-curve, variable dead-time,
 * quantizer and scaling blocks with their modal dialogs. The id list lives in this file's
 * anonymous namespace, apart from the other registries' lists, so UnregisterDataDialogs removes
 * only these.
 */
#include "blocks/static_logic/ui/DataDialogRegistry.h"

#include <vector>

#include "blocks/sources_dynamic/ui/DialogRegistration.h"
#include "blocks/static_logic/CtrlDrivingCurve.h"
#include "blocks/static_logic/ParameterBlocks.h"
#include "blocks/static_logic/Quantizer.h"
#include "blocks/static_logic/Routing.h"
#include "blocks/static_logic/StateFiles.h"
#include "blocks/static_logic/TabFileInput.h"
#include "blocks/static_logic/VarDelay.h"
#include "blocks/static_logic/ui/FileBlockDialogs.h"
#include "blocks/static_logic/ui/ParameterBlockDialogs.h"
#include "blocks/static_logic/ui/SignalDialogs.h"

namespace velix::ui {
namespace {

// Created on first use, so registration does not depend on the order in which files initialize.
std::vector<int32_t>& Registered() {
  static std::vector<int32_t> ids;
  return ids;
}

template <class D, class B>
void Register(QWidget* owner) {
  RegisterModalDialog<D, B>(owner, Registered());
}

}  // namespace

void RegisterDataDialogs(QWidget* owner) {
  Register<TTabFileInputDialog, blocks::TTabFileInput>(owner);
  Register<TParValDialog, blocks::TParVal>(owner);
  Register<TParModDialog, blocks::TParMod>(owner);
  Register<TState2FileDialog, blocks::TState2File>(owner);
  Register<TFile2StateDialog, blocks::TFile2State>(owner);
  Register<TLabelDialog, blocks::TVeLabel>(owner);
  Register<TMuxDialog, blocks::TMux>(owner);
  Register<TDemuxDialog, blocks::TDemux>(owner);
  Register<TCtrlDrivingCurveDialog, blocks::TCtrlDrivingCurve>(owner);
  Register<TVarDelayDialog, blocks::TVarDelay>(owner);
  Register<TQuantizerDialog, blocks::TQuantizer>(owner);
  Register<TLinSkalDialog, blocks::TLinSkal>(owner);
}

// Passes the same list that Register filled.
void UnregisterDataDialogs() { UnregisterDialogs(Registered()); }

}  // namespace velix::ui
