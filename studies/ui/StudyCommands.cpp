#include "studies/ui/StudyCommands.h"

#include "shell/CommandTable.h"
#include "shell/MainForm.h"
#include "shell/ui/MainWindow.h"
#include "studies/Optimisation.h"
#include "studies/ui/BatchRunDialog.h"
#include "studies/ui/OptCtrlParDialog.h"
#include "studies/ui/OptProgressDialog.h"
#include "studies/ui/ParTableDialogs.h"

namespace velix::ui {

namespace {

void StartOptimisation(TMainWindow& window) {
  TMainForm& form = window.Form();
  form.RebuildOptParList();
  if (!studies::TOptimisation::CanStart(form)) {
    // Unattended, nothing else would end the program.
    if (form.AutoOptimise && form.CloseAfterRun) window.PostCommand(shell::kCmdQuit);
    form.AutoOptimise = false;
    return;
  }
  TParOptProcDialog dialog(&window, form, [&window] { return window.RunSimulation(); });
  dialog.exec();
}

void StartBatch(TMainWindow& window) {
  TMainForm& form = window.Form();
  form.RebuildBatchParList();
  if (form.BatchParList.Count() == 0) {
    form.MessageBox("System enthält keine Exportparameter!", "Fehler", MB_OK | MB_ICONERROR);
    return;
  }
  struct TBatchMode {
    TMainForm& Form;
    explicit TBatchMode(TMainForm& f) : Form(f) { Form.BatchRunActive = true; }
    ~TBatchMode() { Form.BatchRunActive = false; }
  } mode(form);
  TBatchRunDialog dialog(&window, form, [&window] { return window.RunSimulation(); });
  dialog.exec();
}

}  // namespace

void EditOptTable(TMainWindow& window) {
  TMainForm& form = window.Form();
  form.RebuildOptParList();
  if (form.OptParList.Count() == 0) {
    form.MessageBox(studies::kNoOptParametersText, "Fehler", MB_OK | MB_ICONERROR);
    return;
  }
  TOptParDialog dialog(&window, form);
  dialog.exec();
}

void EditBatchTable(TMainWindow& window) {
  TMainForm& form = window.Form();
  form.RebuildBatchParList();
  if (form.BatchParList.Count() == 0) {
    form.MessageBox("System enthält keine Exportparameter!", "Fehler", MB_OK | MB_ICONERROR);
    return;
  }
  TBatchParDialog dialog(&window, form);
  dialog.exec();
}

void EditControlPars(QWidget* owner, TMainForm& form) {
  TParOptCtrlParDialog dialog(owner, form.OptControlPars);
  dialog.exec();
}

void BindStudyCommands(TMainWindow& window, const TBindCommand& bind) {
  TParOptProcDialog::OpenControlDialog = EditControlPars;
  bind("&Optimierungsparameter...", [&window] { EditOptTable(window); });
  bind("&Steuerparameter...", [&window] { EditControlPars(&window, window.Form()); });
  bind("&Parameter-Tabelle...", [&window] { EditBatchTable(window); });
  bind(shell::kCmdOptimise, [&window] { StartOptimisation(window); });
  bind("&Batch-Lauf starten...", [&window] { StartBatch(window); });
  bind("&Güteindex-Block einfügen", [&window] {
    window.Form().CreateBlock(451, true, false, true, -1, false);
    window.UpdateControls();
  });
}

void RefuseAutoOptimisation(TMainWindow& window) {
  TMainForm& form = window.Form();
  if (!form.AutoOptimise) return;
  form.AutoOptimise = false;
  form.MessageBox(form.CountQualityBlocks() == 0 ? studies::kNoQualityBlockText : "Optimierung nicht möglich.", "Fehler",
                  MB_OK | MB_ICONERROR);
  if (form.CloseAfterRun) window.PostCommand(shell::kCmdQuit);
}

}  // namespace velix::ui
