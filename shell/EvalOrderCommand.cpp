#include "shell/EvalOrderCommand.h"

#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"

namespace velix::shell {

bool BlockReihenfolge1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env,
                            const std::function<void()>& showOrder) {
  // Expanding during a run would append blocks to the list the run is stepping through.
  if (form.Running) {
    form.MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  // The wait cursor stays until the expanded blocks are gone again, over the dialog too.
  const TBusyScope busy(&ui);
  bool ready = false;
  try {
    ready = CheckSuperblocks(form) && env.ExpandSuperblocks(form) && ComputeEvalOrder(form, ui, env);
    if (ready && showOrder) showOrder();
  } catch (...) {
    env.RemoveExpandedBlocks(form);
    throw;
  }
  env.RemoveExpandedBlocks(form);
  return ready && showOrder;
}

}  // namespace velix::shell
