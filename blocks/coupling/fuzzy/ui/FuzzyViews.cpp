/*
 * Hooks the fuzzy blocks' parameter dialogs and debugger window into the sink environment's two
 * hooks. Whatever handlers were installed before are kept and used as fallbacks for the blocks
 * these hooks do not handle.
 */
#include "blocks/coupling/fuzzy/ui/FuzzyViews.h"

#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/coupling/fuzzy/ui/FuzzyWindow.h"
#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/ui/ModalBlockDialog.h"

namespace velix::fuzzy::ui {

void InstallFuzzyViews(display::TSinkEnvironment& env, QWidget* dialogOwner) {
  auto previousDialog = env.ShowDialog;
  env.ShowDialog = [previousDialog, dialogOwner](model::TBlock& block) -> std::optional<bool> {
    // The controller dialog and then the online dialog are tried. Only a block that neither
    // handles goes to the earlier handler, and without one the result is empty.
    if (const std::optional<bool> closed = display::ui::ShowFirstOf(
            {&display::ui::ShowModalOn<TFCDialog, TFC>, &display::ui::ShowModalOn<TFCOnlineDialog, TFCOnline>}, block,
            dialogOwner))
      return closed;
    if (previousDialog) return previousDialog(block);
    return std::nullopt;
  };
  auto previousView = env.CreateView;
  env.CreateView = [previousView](display::TOutputBlock& block) {
    // Only TFC blocks get the debugger window, and all other blocks go to the earlier view
    // factory.
    if (auto* fc = dynamic_cast<TFC*>(&block))
      block.SetView(std::make_unique<TFCWindow>(*fc));
    else if (previousView)
      previousView(block);
  };
}

}  // namespace velix::fuzzy::ui
