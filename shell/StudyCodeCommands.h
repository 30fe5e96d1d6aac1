#pragma once
// The commands of the menus "Ba&tch-Betrieb", "&Optimierung" and "&Code-Generierung": they
// prepare the main window's data (rows rebuilt from the blocks, the diagram prepared as for a
// run) and open the dialogs of the studies and the code generator through the entries below.
// An empty entry means its dialog is not there; the caller answers "Noch nicht implementiert".
#include <functional>
#include <string>
#include <vector>

namespace velix {
class TMainForm;
class TUiServices;
}  // namespace velix
namespace velix::model {
class TBlock;
}

namespace velix::shell {

class TRunEnvironment;

struct TStudyCodeDialogs {
  std::function<void()> OptParDialog;    // the optimisation rows
  std::function<void()> OptRunDialog;    // the optimisation run
  std::function<void()> BatchParDialog;  // the batch rows
  std::function<void()> BatchRunDialog;  // the batch run
  // The duplicate-name check of the export blocks, quiet: a dialog only when names repeat.
  std::function<void()> CheckDuplicateNamesQuietly;
  std::function<void()> SelectIODescribeFile;
  // Re-binds a C-code I/O block to the chosen description, rebuilding its ports.
  std::function<void(model::TBlock&)> BindIOFunction;
  // Shows the generator on the prepared diagram; its result code (0: generated, not cancelled).
  std::function<int()> CodeGenerator;
  // The command stored in the code-generation settings, run after a successful generation.
  std::function<void()> RunCommandLine;
  // The generator's check of the parameter identifiers in report mode: the report lines.
  std::function<std::vector<std::string>()> CheckParamIdentAssignment;
  std::function<void(const std::vector<std::string>&)> ParamIdentAssignReport;
  // Called for a command whose entry is empty.
  std::function<void()> Missing;
};

// Preparation of the diagram for code generation: superblocks checked and expanded, blocks
// checked, evaluation order computed. `body` runs only when all succeed; the expanded blocks
// are removed again whenever the expansion was attempted, also when `body` throws. The files the
// blocks' checks claim are held until the command ends (success, refusal, failure, exception).
// A failed preparation during a study marks the study's run as failed.
bool RunPrepared(TMainForm& form, TUiServices& ui, TRunEnvironment& env, const std::function<void()>& body);

// "&Optimierungsparameter...": rows rebuilt; none gives a message, else the quiet name check
// and the dialog.
void Optimierungsparameterbearbeiten1Click(TMainForm& form, const TStudyCodeDialogs& d);
// "O&ptimierung starten...": rows rebuilt; 0 or more than 50 active rows are refused with a
// message. The number of active rows; the run dialog opened only for 1..50.
int32_t Optimierungstarten1Click(TMainForm& form, const TStudyCodeDialogs& d);
// An optimisation started by "/O" that was refused (status 1), failed on its way (status 2) or
// was stopped from outside its window (status 0): the job's status is kept for the program's end, no ordinary run follows, and a program told to
// close after its run has its end posted (nothing else would end it); the start request is dropped.
void EndRefusedAutoOptimisation(TMainForm& form, int32_t status = 1);
// "&Parameter-Tabelle..." and "&Batch-Lauf starten...".
void Parametertabellebearbeiten1Click(TMainForm& form, const TStudyCodeDialogs& d);
void BatchLaufstarten1Click(TMainForm& form, const TStudyCodeDialogs& d);
// "I/O-&Beschreibungsdatei wählen...": the dialog, then every C-code I/O block re-bound.
void IOBeschreibungsdateiwhlen1Click(TMainForm& form, const TStudyCodeDialogs& d);
// "Code &generieren...": the generator's result code, -1 when the preparation failed.
int Codegenerieren1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env, const TStudyCodeDialogs& d);
// "Parameter-Identifier-&Zuordnung prüfen".
bool ParameteridentifierZuordnungprfen1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env,
                                             const TStudyCodeDialogs& d);

}  // namespace velix::shell
