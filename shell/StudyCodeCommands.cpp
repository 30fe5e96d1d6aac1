#include "shell/StudyCodeCommands.h"

#include <algorithm>

#include "codegen/CCodeIOBlock.h"
#include "model/Block.h"
#include "platform/UiServices.h"
#include "shell/CommandTable.h"
#include "shell/DiagramHold.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"
#include "shell/SuperblockExpansion.h"
#include "studies/EsState.h"
#include "studies/Optimisation.h"

namespace velix::shell {

namespace {

constexpr int32_t kCCodeIOBlockType = 402;
constexpr int kTextRefusedWhileRunning = 1125;
constexpr const char* kNoExportParameters = "System enthält keine Exportparameter!";

void Error(TMainForm& form, const char* text) { form.MessageBox(text, "Fehler", MB_OK | MB_ICONERROR); }

// Runs the entry, or tells that its dialog is missing.
template <class F, class... A>
void Open(const std::function<F>& entry, const TStudyCodeDialogs& d, A&&... args) {
  if (entry) entry(std::forward<A>(args)...);
  else if (d.Missing) d.Missing();
}

int32_t ActiveOptRows(const TMainForm& form) {
  int32_t active = 0;
  for (int32_t i = 0; i < form.OptParList.Count(); ++i) active += form.OptParList.Get(i)->Active == 1;
  return active;
}

struct TBatchMode {
  TMainForm& Form;
  explicit TBatchMode(TMainForm& f) : Form(f) { Form.BatchRunActive = true; }
  ~TBatchMode() { Form.BatchRunActive = false; }
};

// The files the blocks claim in their checks belong to this preparation: they are claimed anew
// for it and given back when the command ends, however it ends, so that the next generation and
// other programs' runs find them free. No run holds claims meanwhile: a preparation is refused
// while one goes on.
struct TPreparationClaims {
  TMainForm& Form;
  explicit TPreparationClaims(TMainForm& f) : Form(f) { Form.FileClaims.BeginRun(); }
  ~TPreparationClaims() { Form.FileClaims.EndRun(); }
  TPreparationClaims(const TPreparationClaims&) = delete;
  TPreparationClaims& operator=(const TPreparationClaims&) = delete;
};

bool RefusedWhileRunning(TMainForm& form) {
  if (!form.Running) return false;
  form.MsgBox(kTextRefusedWhileRunning, 0, MB_ICONERROR);
  return true;
}

}  // namespace

bool RunPrepared(TMainForm& form, TUiServices& ui, TRunEnvironment& env, const std::function<void()>& body) {
  // The run walks the expanded blocks and the order computed at its start: expanding again, a
  // new order and the removal of every expanded block afterwards would pull them from under it.
  // A study between its runs is not running: a failed preparation there still fails its run.
  if (RefusedWhileRunning(form)) return false;
  const TPreparationClaims claims(form);
  const TDiagramHold hold(form);
  bool expanded = false, ready = false;
  try {
    if (CheckSuperblocks(form)) {
      expanded = true;
      ready = env.ExpandSuperblocks(form) && NoteSuperblockFiles(form) && CheckBlocks(form, ui) &&
              ComputeEvalOrder(form, ui, env);
    }
    if (!ready && form.StudyRunning) form.StudyRunFailed = true;
    if (ready) body();
  } catch (...) {
    if (expanded) env.RemoveExpandedBlocks(form);
    throw;
  }
  if (expanded) env.RemoveExpandedBlocks(form);
  return ready;
}

void Optimierungsparameterbearbeiten1Click(TMainForm& form, const TStudyCodeDialogs& d) {
  form.RebuildOptParList();
  if (form.OptParList.Count() == 0) {
    Error(form, studies::kNoOptParametersText);
    return;
  }
  if (d.CheckDuplicateNamesQuietly) d.CheckDuplicateNamesQuietly();
  Open(d.OptParDialog, d);
}

int32_t Optimierungstarten1Click(TMainForm& form, const TStudyCodeDialogs& d) {
  form.RebuildOptParList();
  const int32_t active = ActiveOptRows(form);
  if (active == 0 || active > studies::kMaxOptParameters) {
    Error(form, active == 0 ? studies::kNoOptParametersText : studies::kTooManyOptParametersText);
    EndRefusedAutoOptimisation(form);
    return active;
  }
  Open(d.OptRunDialog, d);
  return active;
}

void EndRefusedAutoOptimisation(TMainForm& form, int32_t status) {
  if (form.AutoOptimise) {
    form.SwitchJobStatus = std::max(form.SwitchJobStatus, status);
    if (form.CloseAfterRun) form.PostCommand(kCmdQuit);
  }
  form.AutoOptimise = false;
}

void Parametertabellebearbeiten1Click(TMainForm& form, const TStudyCodeDialogs& d) {
  form.RebuildBatchParList();
  if (form.BatchParList.Count() == 0) {
    Error(form, kNoExportParameters);
    return;
  }
  if (d.CheckDuplicateNamesQuietly) d.CheckDuplicateNamesQuietly();
  Open(d.BatchParDialog, d);
}

void BatchLaufstarten1Click(TMainForm& form, const TStudyCodeDialogs& d) {
  form.RebuildBatchParList();
  if (form.BatchParList.Count() == 0) {
    Error(form, kNoExportParameters);
    return;
  }
  TBatchMode mode(form);
  Open(d.BatchRunDialog, d);
}

void IOBeschreibungsdateiwhlen1Click(TMainForm& form, const TStudyCodeDialogs& d) {
  // Re-binding rebuilds the ports of the code blocks, the run's own expanded ones among them.
  if (RefusedWhileRunning(form)) return;
  if (!d.SelectIODescribeFile) {
    if (d.Missing) d.Missing();
    return;
  }
  d.SelectIODescribeFile();
  // The dialog may have read the list anew (every count 0): the blocks' uses are counted in it
  // before each block binds again.
  codegen::RecountIOUses(form);
  if (!d.BindIOFunction) return;
  for (int32_t b = 0; b < form.BlockList.Count(); ++b)
    if (model::TBlock* block = form.BlockList.Get(b); block->TypeId == kCCodeIOBlockType) d.BindIOFunction(*block);
}

int Codegenerieren1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env, const TStudyCodeDialogs& d) {
  if (!d.CodeGenerator) {
    if (d.Missing) d.Missing();
    return -1;
  }
  int result = -1;
  RunPrepared(form, ui, env, [&] {
    result = d.CodeGenerator();
    if (result == 0 && d.RunCommandLine) d.RunCommandLine();
  });
  return result;
}

bool ParameteridentifierZuordnungprfen1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env,
                                             const TStudyCodeDialogs& d) {
  if (!d.CheckParamIdentAssignment) {
    if (d.Missing) d.Missing();
    return false;
  }
  std::vector<std::string> report;
  if (!RunPrepared(form, ui, env, [&] { report = d.CheckParamIdentAssignment(); })) return false;
  Open(d.ParamIdentAssignReport, d, report);
  return true;
}

}  // namespace velix::shell
