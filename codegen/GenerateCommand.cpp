#include "codegen/GenerateCommand.h"

#include <filesystem>

#include "codegen/CommandRun.h"
#include "model/Block.h"
#include "model/ModelLists.h"
#include "platform/SettingsStore.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"

namespace velix::codegen {

namespace {

// Runs `body` on the prepared diagram and undoes the preparation on every path.
template <class F>
bool Prepared(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, F body) {
  bool ready = false;
  try {
    ready = shell::CheckSuperblocks(form) && env.ExpandSuperblocks(form) && shell::CheckBlocks(form, ui) &&
            shell::ComputeEvalOrder(form, ui, env);
    if (ready) body();
  } catch (...) {
    env.RemoveExpandedBlocks(form);
    throw;
  }
  env.RemoveExpandedBlocks(form);
  return ready;
}

}  // namespace

int GenerateCCode(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, const TEmitterTable& emitters,
                  const TGeneratorStamp& stamp, const TGenerateHooks& hooks) {
  if (!form.CCodeConfig) return -1;
  int result = -1;
  Prepared(form, ui, env, [&] {
    TCodeGenerator g(form, *form.CCodeConfig, form.EvalOrder, emitters, stamp, hooks.Callbacks);
    if (hooks.Show) hooks.Show(g);
    else g.Generate();
    result = g.ErrorCode;
    if (result == 0)
      RunCommandLine(*form.CCodeConfig, form.StepSize, hooks.AskCommand,
                     hooks.CommandError ? hooks.CommandError : [](int) {});
  });
  return result;
}

bool ParamIdentReport(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, std::vector<std::string>& lines) {
  if (!form.CCodeConfig) return false;
  return Prepared(form, ui, env, [&] {
    static const TEmitterTable none;
    TCodeGenerator g(form, *form.CCodeConfig, form.EvalOrder, none, {});
    g.CheckParamIdentAssignment(true, lines);
  });
}

std::string DefaultCCodeConfigFile(const TSettingsStore& store) {
  return (std::filesystem::path(store.FileName()).parent_path() / "DEFAULT.CCG").string();
}

void CreateCCodeConfig(TMainForm& form, const TSettingsStore& store) {
  form.CCodeConfig = std::make_shared<TCCodeConfigObject>(form.MessageText(1512));
  std::error_code ec;
  const std::string error =
      form.CCodeConfig->LoadFromFile(DefaultCCodeConfigFile(store), std::filesystem::current_path(ec).string());
  if (!error.empty()) {
    form.CCodeConfig->SetDefaults(std::filesystem::current_path(ec).string());
    form.MsgBoxText(error, 1002, MB_ICONERROR);
  }
}

}  // namespace velix::codegen
