// The host block in a run, and its parameter operation.
#include <algorithm>
#include <cstring>

#include "blocks/coupling/userdll/User1.h"
#include "blocks/sources_dynamic/ParameterDialog.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::coupling {

void TUser1::BeginStep() {
  // Only the first InputCount values are ever passed on; the rest would cost every step.
  const int n = std::max<int>(NumInputs, Port.InputCount);
  // Inputs 1 to n are latched, n being the larger of NumInputs and Port.InputCount and capped at
  // kMaxPins; with NumInputs 3 and InputCount 5, five values are read. Simulate passes these
  // latched values instead of fresh ones when HasDelay() is true.
  for (int k = 0; k < n && k < kMaxPins; ++k) LatchedInputs[k] = GetInputValue(k + 1, 0);
}

bool TUser1::CanSimulate() {
  TMainForm& form = *Owner();
  // A parameter file name in the record that recordParameterFile_ does not take as whole refuses
  // the run before the plug-in is asked.
  if (!recordParameterFile_.Whole(RecordFileName(Params.ParameterFile, VELIX_PARFILE_SIZE))) {
    form.MessageBox(RecordFileNameTooLongText(BlockName), form.MessageText(1116), MB_ICONERROR);
    return false;
  }
  bool accepted = Bound();
  if (accepted) {
    const TPlugInExports& x = Exports();
    // When both exports exist, CanSimulateDLL2 runs last and its answer decides; an unbound block
    // is refused without asking.
    if (x.CanSimulateDLL) accepted = x.CanSimulateDLL(&Params) != 0;
    if (x.CanSimulateDLL2) accepted = x.CanSimulateDLL2(form.EndTime, form.StepSize, &Params) != 0;
  }
  if (!accepted) {
    form.MessageBox(BlockName + " (" + TypeName + ") " + form.Numbered(1436),
                    form.Numbered(1116), MB_ICONERROR);
    return false;
  }
  // Pin counts that differ from the plug-in's port record refuse the run; they differ when a port
  // change was not taken because the connections did not fit it.
  if (NumInputs != Port.InputCount || NumOutputs != Port.OutputCount) {
    form.MessageBox(form.Numbered(1433) + " " + BlockName + "!", "RT-VELIX", MB_ICONERROR);
    return false;
  }
  return true;
}

void TUser1::InitSimulation() {
  // Outputs are 1-based and are cleared even when no library is bound, so an unbound block shows 0
  // on every output.
  for (int k = 1; k <= NumOutputs; ++k) Outputs[k] = 0;
  connected_.fill(0);
  // connected_ holds one flag per input, counted from 0, for SetEnhancedInformation2.
  for (int i = 1; i <= NumInputs; ++i) connected_[i - 1] = Inputs[i].Source != nullptr ? 1 : 0;
  if (!Bound()) return;
  const bool delayed = HasDelay();
  in_.fill(0);
  for (int i = 1; i <= Port.InputCount && i <= kMaxPins; ++i)
    in_[i - 1] = delayed ? 0 : GetInputValue(i, 0);
  const TPlugInExports& x = Exports();
  const long double h = Owner()->StepSize, end = Owner()->EndTime;
  // The plug-in writes output k+1 at out[k], so out[0] lands in Outputs[1].
  long double* out = &Outputs[1];
  // The order is user data, step information, then the two init entries; each call is skipped when
  // its export is missing.
  if (x.InitUserData) x.InitUserData(&Params);
  if (x.SetEnhancedInformation) x.SetEnhancedInformation(h, end, &Params);
  if (x.SetEnhancedInformation2) x.SetEnhancedInformation2(h, end, connected_.data(), &Params);
  if (x.InitSimulationDLL) x.InitSimulationDLL(&Params, in_.data(), out);
  if (x.InitSimulationDLL2) x.InitSimulationDLL2(h, &Params, in_.data(), out);
}

void TUser1::Simulate(long double time, long double stepSize) {
  if (!Bound()) return;
  const bool delayed = HasDelay();
  // With a delay the inputs latched in BeginStep are passed, otherwise the values read now.
  for (int i = 1; i <= Port.InputCount && i <= kMaxPins; ++i)
    in_[i - 1] = delayed ? LatchedInputs[i - 1] : GetInputValue(i, 0);
  const TPlugInExports& x = Exports();
  long double* out = &Outputs[1];
  if (x.SimulateDLL) x.SimulateDLL(time, &Params, in_.data(), out);
  if (x.SimulateDLL2) x.SimulateDLL2(time, stepSize, &Params, in_.data(), out);
  // A positive answer from SimulateDLL3 asks the main form to stop the run.
  if (x.SimulateDLL3 && x.SimulateDLL3(time, stepSize, &Params, in_.data(), out) > 0)
    Owner()->StopRequested = true;
}

void TUser1::AfterSimulation() {
  TBlock::AfterSimulation();
  if (!Bound()) return;
  const TPlugInExports& x = Exports();
  // The end entries run before DisposeUserData, so the plug-in can still use its data in them.
  if (x.EndSimulationDLL) x.EndSimulationDLL();
  if (x.EndSimulationDLL2) x.EndSimulationDLL2(&Params);
  if (x.DisposeUserData) x.DisposeUserData(&Params);
}

bool TUser1::EditPlugInParameters() {
  const TPlugInExports& x = Exports();
  char remembered[VELIX_PARFILE_SIZE];
  // The current name is kept so it can be put back when the plug-in's new port counts do not fit
  // the connections.
  std::memcpy(remembered, Params.ParameterFile, sizeof remembered);
  if (x.CallParameterDialogDLL) {
    x.CallParameterDialogDLL(&Params, &Port);
  } else if (StandardDialog() && StandardDialog()(*this)) {
    // After an accepted standard dialog the plug-in is asked for its ports again, since the query
    // receives the parameter file.
    if (x.GetNumberOfInputsOutputs2)
      x.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData, Params.Reserved);
    if (CheckPlugInPorts()) {
      TakePortCounts();
    } else {
      // Restoring the old name and asking again brings the port record back to counts that fit.
      std::memcpy(Params.ParameterFile, remembered, sizeof remembered);
      if (x.GetNumberOfInputsOutputs2)
        x.GetNumberOfInputsOutputs2(&Port, Params.ParameterFile, Params.UserData,
                                    Params.Reserved);
    }
  }
  // After either dialog the counts are taken only if the connections fit them.
  if (CheckPlugInPorts()) TakePortCounts();
  // Always true, so GetParameter treats this path as confirmed whatever the dialog answered.
  return true;
}

void TUser1::GetParameter() {
  const TPlugInExports& x = Exports();
  // A plug-in that skips the host's dialog gets only its own parameter editing, and only when it
  // has parameters or a dialog of its own.
  const bool skip = Bound() && x.SkipStandardDialog && x.SkipStandardDialog(&Params) > 0;
  bool confirmed = false;
  if (!skip) {
    confirmed = blocks::ShowParameterDialog(*this);
  } else if (Params.FloatCount > 0 || Params.IntCount > 0 || Params.SwitchCount > 0 ||
             x.CallParameterDialogDLL != nullptr) {
    confirmed = EditPlugInParameters();
  }
  TBlock::GetParameter();
  SetHostFields();
  // DialogOK is called only after a confirmed dialog, with the host fields already set.
  if (Bound() && confirmed && Exports().DialogOK) Exports().DialogOK(&Params);
}

}  // namespace velix::coupling
