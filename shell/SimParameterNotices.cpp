/*
 * Wraps the parameter dialog: step size, end time and the value-in-title choice are saved before
 * it opens and compared after OK, and each kind of change is announced to every block.
 */
#include "shell/SimParameterNotices.h"

#include "model/Block.h"
#include "shell/MainForm.h"

namespace velix::shell {

void Parameter1Click(TMainForm& form, const std::function<bool()>& showDialog) {
  const long double stepSize = form.StepSize, endTime = form.EndTime;
  const bool valueInTitle = form.ShowValueInTitle;
  // A missing dialog function counts as cancel; the controls are still updated below.
  if (showDialog && showDialog()) {
    // Exact comparison: any change of the stored values counts, however small.
    const bool timing = form.StepSize != stepSize || form.EndTime != endTime;
    const bool display = form.ShowValueInTitle != valueInTitle;
    for (int32_t b = 0; b < form.BlockList.Count(); ++b) {
      model::TBlock* block = form.BlockList.Get(b);
      if (timing) block->SimParametersChanged();
      if (display) block->RepaintValueDisplay();
    }
  }
  form.UpdateControls();
}

}  // namespace velix::shell
