#pragma once
// "Code &generieren...": the diagram prepared as for a run, one generation, the stored command
// on success, the preparation undone. Also the settings object made at start-up.
#include <functional>
#include <memory>
#include <string>

#include "codegen/CodeGenerator.h"

namespace velix {
class TMainForm;
class TSettingsStore;
class TUiServices;
}  // namespace velix
namespace velix::shell {
class TRunEnvironment;
}

namespace velix::codegen {

struct TGenerateHooks {
  // Shows the generator (the window runs it when it appears); without it the run is headless.
  std::function<void(TCodeGenerator&)> Show;
  // The command question (text of the command) and the message of a failed start.
  std::function<bool(const std::string&)> AskCommand;
  std::function<void(int)> CommandError;
  TGeneratorCallbacks Callbacks;
};

// The generator's error code, or -1 when the preparation failed (nothing generated).
int GenerateCCode(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, const TEmitterTable& emitters,
                  const TGeneratorStamp& stamp, const TGenerateHooks& hooks);

// The generator's check of the parameter identifiers in report mode, on the prepared diagram.
std::vector<std::string> CheckParamIdentAssignment(TMainForm& form);
// "Parameter-Identifier-&Zuordnung prüfen": the report lines; false when the preparation failed.
bool ParamIdentReport(TMainForm& form, TUiServices& ui, shell::TRunEnvironment& env, std::vector<std::string>& lines);

// The settings object of the main form, loaded from "DEFAULT.CCG" in the settings store's
// folder (never from the current folder, where any file could set a command that runs unasked).
void CreateCCodeConfig(TMainForm& form, const TSettingsStore& store);
// The settings' loaders show their boxes through the form's message services and texts.
void ConnectCCodeConfigMessages(TCCodeConfigObject& config, TMainForm& form);
std::string DefaultCCodeConfigFile(const TSettingsStore& store);
// "Konfiguration &laden...": the settings file read into the program's settings (its error
// message, empty when it was taken); the CCODE blocks are then counted in the I/O description
// it names.
std::string LoadCCodeConfiguration(TMainForm& form, const std::string& fileName, const std::string& currentDir);

}  // namespace velix::codegen
