/*
 * Binds the main window's code-generation commands to handlers: generating code, editing the
 * generator settings, and loading and saving a generator configuration. Binding installs the
 * generator's dialogs first. Generation goes through GenerateCCode with hooks that show a
 * TCodeGeneratorWindow, ask before a command line runs and report a command's error. The settings,
 * load and save commands do nothing while the form has no CCodeConfig. Generation, the settings
 * dialog and loading refresh the form's controls afterwards; saving does not.
 */
#include "codegen/ui/CodeGenCommands.h"

#include <QDir>
#include <QFileInfo>

#include "codegen/GenerateCommand.h"
#include "codegen/ui/CCodeIODialogs.h"
#include "codegen/ui/CCodeOptionsDlg.h"
#include "codegen/ui/CodeGeneratorWindow.h"
#include "foundation/ui/ProjectInfoDialog.h"
#include "platform/LostLetters.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"

namespace velix::codegen::ui {

namespace {

// Its pattern also sets the extension a name typed without one gets.
const char* kFilter = "C-Code-Konfigurationsdatei (*.CCG)|*.CCG";

void GenerateCommand(QWidget* owner, TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env) {
  TGenerateHooks hooks;
  // The window lives on the stack for the duration of ExecJobWindow, so it is gone again when the
  // hook returns.
  hooks.Show = [owner](TCodeGenerator& g) {
    TCodeGeneratorWindow window(g, owner);
    ::velix::ui::ExecJobWindow(window);  // the generation runs in it once it is shown
  };
  // The command line runs only when the user answers Yes; No or closing the box counts as refusal.
  hooks.AskCommand = [&ui](const std::string& text) {
    return ui.MessageBox(text, "Kommandozeile ausführen?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  hooks.CommandError = [&form](int id) { form.MsgBox(id, 1002, MB_ICONERROR); };
  GenerateCCode(form, ui, env, ProgramEmitters(), TGeneratorStamp::FromSystem(form), hooks);
  form.UpdateControls();
}

// The open dialog starts at the configuration's current settings file name; cancelling leaves
// everything unchanged.
void LoadConfiguration(QWidget* owner, TMainForm& form) {
  TCCodeConfigObject& c = *form.CCodeConfig;
  velix::ui::TKXOpenDialog d(owner, 0);
  d.FileName = QString::fromStdString(c.SettingsFileName);
  d.Filter = kFilter;
  if (!d.Execute()) return;
  const std::string error = LoadCCodeConfiguration(form, d.FileName.toStdString(), QDir::currentPath().toStdString());
  // An empty error string means the load succeeded; otherwise the text is shown as it came back.
  if (!error.empty()) form.MsgBoxText(error, 1002, MB_ICONERROR);
  form.UpdateControls();
}

// The save dialog of a configuration only overwrites: a name that does not exist yet is refused
// and the dialog stays open.
class TExistingFileSaveDialog : public velix::ui::TKXSaveDialog {
 public:
  TExistingFileSaveDialog(QWidget* owner, TMainForm& form) : TKXSaveDialog(owner), form_(form) {
    // Its own check runs in accept(); every save overwrites, so there is no extra question.
    setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  void accept() override {
    const QStringList files = selectedFiles();
    // isFile() is false for a name that does not exist and for a folder, so both are refused. An
    // empty selection falls through to the normal accept.
    if (!files.isEmpty() && !QFileInfo(files.first()).isFile()) {
      form_.MsgBoxText(files.first().toStdString() + ":\n" + form_.Numbered(1141), 1002, MB_ICONERROR);
      return;
    }
    TKXSaveDialog::accept();
  }

 private:
  TMainForm& form_;
};

void SaveConfiguration(QWidget* owner, TMainForm& form) {
  TCCodeConfigObject& c = *form.CCodeConfig;
  TExistingFileSaveDialog d(owner, form);
  d.FileName = QString::fromStdString(c.SettingsFileName);
  d.Filter = kFilter;
  if (!d.Execute()) return;
  const std::string name = d.FileName.toStdString();
  bool ok = false;
  std::string lacking;
  // WriteSettings reports success through ok and passes back a string that is reported only after
  // a successful write.
  c.WriteSettings(name, &ok, &lacking);
  // The settings remember the file name only after a successful write, so later load and save
  // dialogs start at the last file actually written.
  if (ok) c.SettingsFileName = name;
  else form.MsgBoxText(form.Numbered(1465) + "\r\n" + name, 1002, MB_ICONERROR);
  if (ok) ReportLostLetters(form.Ui, name, lacking);
}

}  // namespace

// Installs the C-code dialogs once, before any of the bound commands can run.
void BindCodeGenerationCommands(QWidget* owner, TMainForm& form, TUiServices& ui,
                                std::function<shell::TRunEnvironment&()> env, const TBindCommand& bind) {
  InstallCCodeDialogs(owner, form);
  bind("Code &generieren...", [owner, &form, &ui, env] { GenerateCommand(owner, form, ui, env()); });
  bind("&Code-Generierungs-Einstellungen...", [owner, &form] {
    if (!form.CCodeConfig) return;
    TCCodeOptionsDlg dlg(owner, *form.CCodeConfig);
    ::velix::ui::ExecModal(dlg);
    form.UpdateControls();
  });
  bind("Konfiguration &laden...", [owner, &form] {
    if (form.CCodeConfig) LoadConfiguration(owner, form);
  });
  bind("Konfiguration &speichern...", [owner, &form] {
    if (form.CCodeConfig) SaveConfiguration(owner, form);
  });
}

}  // namespace velix::codegen::ui
