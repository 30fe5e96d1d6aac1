#include "shell/EvalOrderCommand.h"

#include "blocks/sources_dynamic/NamedLinks.h"
#include "platform/UiServices.h"
#include "shell/DiagramHold.h"
#include "shell/MainForm.h"
#include "shell/RunChecks.h"
#include "shell/RunEnvironment.h"

namespace velix::shell {

namespace {

// The run check binds every named source to its drain; the order list does without that check,
// so it binds them itself (a source without a drain stays unbound and waits for nothing).
bool BindNamedSources(TMainForm& form) {
  for (int32_t i = 0; i < form.BlockList.Count(); ++i)
    if (auto* source = dynamic_cast<blocks::TQuelle*>(form.BlockList.Get(i)); source && !source->Passive)
      source->BindDrain();
  return true;
}

}  // namespace

bool BlockReihenfolge1Click(TMainForm& form, TUiServices& ui, TRunEnvironment& env,
                            const std::function<void()>& showOrder) {
  // Expanding during a run would append blocks to the list the run is stepping through.
  if (form.Running) {
    form.MsgBox(1125, 0, MB_ICONERROR);
    return false;
  }
  // The wait cursor stays until the expanded blocks are gone again, over the dialog too.
  const TBusyScope busy(&ui);
  const TDiagramHold hold(form);
  bool ready = false;
  try {
    ready = CheckSuperblocks(form) && env.ExpandSuperblocks(form) && BindNamedSources(form) &&
            ComputeEvalOrder(form, ui, env);
    if (ready && showOrder) showOrder();
  } catch (...) {
    env.RemoveExpandedBlocks(form);
    throw;
  }
  env.RemoveExpandedBlocks(form);
  return ready && showOrder;
}

}  // namespace velix::shell
