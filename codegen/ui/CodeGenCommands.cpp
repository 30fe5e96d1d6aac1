#include "codegen/ui/CodeGenCommands.h"

#include <QDir>
#include <QFileDialog>

#include "codegen/GenerateCommand.h"
#include "codegen/ui/CCodeIODialogs.h"
#include "codegen/ui/CCodeOptionsDlg.h"
#include "codegen/ui/CodeGeneratorWindow.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"

namespace velix::codegen::ui {

namespace {

const char* kFilter = "C-Code-Konfigurationsdatei (*.CCG)";

void GenerateCommand(QWidget* owner, TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env) {
  TGenerateHooks hooks;
  hooks.Show = [owner](TCodeGenerator& g) {
    TCodeGeneratorWindow window(g, owner);
    window.exec();
  };
  hooks.AskCommand = [&ui](const std::string& text) {
    return ui.MessageBox(text, "Kommandozeile ausführen?", MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  hooks.CommandError = [&form](int id) { form.MsgBox(id, 1002, MB_ICONERROR); };
  GenerateCCode(form, ui, env, ProgramEmitters(), TGeneratorStamp::FromSystem(form), hooks);
  form.UpdateControls();
}

void LoadConfiguration(QWidget* owner, TMainForm& form) {
  TCCodeConfigObject& c = *form.CCodeConfig;
  const QString name = QFileDialog::getOpenFileName(owner, QString(), QString::fromStdString(c.SettingsFileName), kFilter);
  if (name.isEmpty()) return;
  const std::string error = c.LoadFromFile(name.toStdString(), QDir::currentPath().toStdString());
  if (!error.empty()) form.MsgBoxText(error, 1002, MB_ICONERROR);
  form.UpdateControls();
}

void SaveConfiguration(QWidget* owner, TMainForm& form) {
  TCCodeConfigObject& c = *form.CCodeConfig;
  QFileDialog d(owner, QString(), QString::fromStdString(c.SettingsFileName), kFilter);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix("CCG");
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  const std::string name = d.selectedFiles().first().toStdString();
  bool ok = false;
  c.WriteSettings(name, &ok);
  if (ok) c.SettingsFileName = name;
  else form.MsgBoxText(form.MessageText(1465) + "\r\n" + name, 1002, MB_ICONERROR);
}

}  // namespace

void BindCodeGenerationCommands(QWidget* owner, TMainForm& form, TUiServices& ui,
                                std::function<shell::TRunEnvironment&()> env, const TBindCommand& bind) {
  InstallCCodeDialogs(owner, form);
  bind("Code &generieren...", [owner, &form, &ui, env] { GenerateCommand(owner, form, ui, env()); });
  bind("&Code-Generierungs-Einstellungen...", [owner, &form] {
    if (!form.CCodeConfig) return;
    TCCodeOptionsDlg dlg(owner, *form.CCodeConfig);
    dlg.exec();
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
