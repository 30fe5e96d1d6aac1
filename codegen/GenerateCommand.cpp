/*
 * Connects the main form to the C code generator. A generation run and the identifier check each
 * run inside the shell's preparation, and the settings object is created, connected to the form's
 * message boxes and reloaded. GenerateCCode hands the shell two closures: one builds and runs a
 * generator, the other runs the stored command. The shell decides when each one runs.
 * GenerateCCode, ParamIdentReport and LoadCCodeConfiguration return at once when the form has no
 * settings object.
 */
#include "codegen/GenerateCommand.h"

#include <filesystem>

#include "codegen/CCodeIOBlock.h"
#include "codegen/CommandRun.h"
#include "model/Block.h"
#include "model/ModelLists.h"
#include "platform/SettingsStore.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"
#include "shell/StudyCodeCommands.h"

namespace velix::codegen {

int GenerateCCode(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, const TEmitterTable& emitters,
                  const TGeneratorStamp& stamp, const TGenerateHooks& hooks) {
  if (!form.CCodeConfig) return -1;
  shell::TStudyCodeDialogs d;
  // These closures capture locals by reference, so they are only usable while Codegenerieren1Click
  // runs.
  d.CodeGenerator = [&] {
    TCodeGenerator g(form, *form.CCodeConfig, form.EvalOrder, emitters, stamp, hooks.Callbacks);
    if (hooks.Show) hooks.Show(g);
    else g.Generate();
    g.LostLetters.Report(&ui);
    return g.ErrorCode;
  };
  d.RunCommandLine = [&] {
    // A missing error hook becomes a no-op, so RunCommandLine always gets something callable.
    RunCommandLine(*form.CCodeConfig, form.StepSize, hooks.AskCommand,
                   hooks.CommandError ? hooks.CommandError : [](int) {});
  };
  return shell::Codegenerieren1Click(form, ui, env, d);
}

std::vector<std::string> CheckParamIdentAssignment(TMainForm& form) {
  // An empty table is enough because the check emits no blocks, so only the built-in no-op
  // emitters are present. This requires form.CCodeConfig; ParamIdentReport checks it before
  // calling.
  static const TEmitterTable none;
  TCodeGenerator g(form, *form.CCodeConfig, form.EvalOrder, none, {});
  std::vector<std::string> lines;
  g.CheckParamIdentAssignment(true, lines);
  return lines;
}

bool ParamIdentReport(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, std::vector<std::string>& lines) {
  if (!form.CCodeConfig) return false;
  return shell::RunPrepared(form, ui, env, [&] { lines = CheckParamIdentAssignment(form); });
}

std::string DefaultCCodeConfigFile(const TSettingsStore& store) {
  return (std::filesystem::path(store.FileName()).parent_path() / "DEFAULT.CCG").string();
}

void ConnectCCodeConfigMessages(TCCodeConfigObject& config, TMainForm& form) {
  config.ShowMessage = [&form](const std::string& text, const std::string& caption, unsigned flags) {
    form.MessageBox(text, caption, flags);
  };
  config.MessageText = [&form](int id) { return form.MessageText(id); };
}

void CreateCCodeConfig(TMainForm& form, const TSettingsStore& store) {
  form.CCodeConfig = std::make_shared<TCCodeConfigObject>(form.MessageText(1512));
  ConnectCCodeConfigMessages(*form.CCodeConfig, form);
  // current_path reports failure through ec instead of throwing, and then yields an empty path.
  std::error_code ec;
  const std::string error =
      form.CCodeConfig->LoadFromFile(DefaultCCodeConfigFile(store), std::filesystem::current_path(ec).string());
  // A failed load leaves the defaults for the current folder in place and shows the loader's
  // message.
  if (!error.empty()) {
    form.CCodeConfig->SetDefaults(std::filesystem::current_path(ec).string());
    form.MsgBoxText(error, 1002, MB_ICONERROR);
  }
}

std::string LoadCCodeConfiguration(TMainForm& form, const std::string& fileName, const std::string& currentDir) {
  // Without a settings object the result is empty, which reads the same as a successful load.
  if (!form.CCodeConfig) return {};
  const std::string error = form.CCodeConfig->LoadFromFile(fileName, currentDir);
  // The file read its I/O description anew: the blocks' uses are counted in it.
  RecountIOUses(form);
  return error;
}

}  // namespace velix::codegen
