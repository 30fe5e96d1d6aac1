#include "studies/ui/StudyCommands.h"

#include "model/ui/DialogServices.h"
#include "shell/CommandTable.h"
#include "shell/MainForm.h"
#include "shell/StudyCodeCommands.h"
#include "shell/ui/DialogEntryPoints.h"
#include "shell/ui/MainWindow.h"
#include "studies/OptPar.h"
#include "studies/Optimisation.h"
#include "studies/ui/BatchRunDialog.h"
#include "studies/ui/OptCtrlParDialog.h"
#include "studies/ui/OptProgressDialog.h"
#include "studies/ui/ParTableDialogs.h"
#include "platform/ui/UserWait.h"

namespace velix::ui {

namespace {

// The last optimum, kept by the main window for as long as the program runs.
studies::TOptimum& LastOptimum(TMainWindow& window) {
  struct THolder : QObject {
    using QObject::QObject;
    studies::TOptimum Optimum;
  };
  for (QObject* child : window.children())
    if (auto* holder = dynamic_cast<THolder*>(child)) return holder->Optimum;
  return (new THolder(&window))->Optimum;
}

void EditControlPars(QWidget* owner, TMainForm& form) {
  TParOptCtrlParDialog dialog(owner, form.OptControlPars);
  ::velix::ui::ExecModal(dialog);
}

// The studies' dialogs as the menu commands open them.
shell::TStudyCodeDialogs StudyDialogs(TMainWindow& window) {
  TMainForm& form = window.Form();
  shell::TStudyCodeDialogs d;
  d.OptParDialog = [&window, &form] {
    TOptParDialog dialog(&window, form);
    ::velix::ui::ExecModal(dialog);
  };
  d.OptRunDialog = [&window, &form] {
    // The run itself still needs its goal-index block.
    if (!studies::TOptimisation::CanStart(form)) {
      shell::EndRefusedAutoOptimisation(form);
      return;
    }
    TParOptProcDialog dialog(&window, form, [&window] { return window.RunSimulation(); }, &LastOptimum(window));
    ::velix::ui::ExecJobWindow(dialog);  // the optimisation runs in it, a job's (/O) as well
  };
  d.BatchParDialog = [&window, &form] {
    TBatchParDialog dialog(&window, form);
    ::velix::ui::ExecModal(dialog);
  };
  d.BatchRunDialog = [&window, &form] {
    TBatchRunDialog dialog(&window, form, [&window] { return window.RunSimulation(); });
    ::velix::ui::ExecJobWindow(dialog);  // the batch's runs go on in it
  };
  d.CheckDuplicateNamesQuietly = [&window] {
    if (DialogEntryPoints().CheckDuplicateBlockNames) DialogEntryPoints().CheckDuplicateBlockNames(window, true);
  };
  d.Missing = [&window] { ShowDialogMissing(window); };
  return d;
}

}  // namespace

void BindStudyCommands(TMainWindow& window, const TBindCommand& bind) {
  TParOptProcDialog::OpenControlDialog = EditControlPars;
  bind("&Optimierungsparameter...",
       [&window] { shell::Optimierungsparameterbearbeiten1Click(window.Form(), StudyDialogs(window)); });
  bind("&Steuerparameter...", [&window] { EditControlPars(&window, window.Form()); });
  bind("&Parameter-Tabelle...",
       [&window] { shell::Parametertabellebearbeiten1Click(window.Form(), StudyDialogs(window)); });
  bind(shell::kCmdOptimise, [&window] { shell::Optimierungstarten1Click(window.Form(), StudyDialogs(window)); });
  bind("&Batch-Lauf starten...", [&window] { shell::BatchLaufstarten1Click(window.Form(), StudyDialogs(window)); });
  bind("&Güteindex-Block einfügen", [&window] {
    // The item stays enabled in a read-only system: the command itself does nothing there (the
    // factory would refuse with a beep).
    TMainForm& form = window.Form();
    if (form.Running || form.ReadOnly) return;
    form.CreateBlock(451, true, false, true, -1, false);
    window.UpdateControls();
  });
}

void RefuseAutoOptimisation(TMainWindow& window) {
  TMainForm& form = window.Form();
  if (!form.AutoOptimise) return;
  form.MessageBox(form.CountQualityBlocks() == 0 ? studies::kNoQualityBlockText : "Optimierung nicht möglich.", "Fehler",
                  MB_OK | MB_ICONERROR);
  shell::EndRefusedAutoOptimisation(form);
}

}  // namespace velix::ui
