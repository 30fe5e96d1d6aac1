#include "blocks/coupling/fuzzy/ui/FuzzyViews.h"

#include "blocks/coupling/fuzzy/ui/FuzzyDialogs.h"
#include "blocks/coupling/fuzzy/ui/FuzzyWindow.h"
#include "blocks/display/SinkEnvironment.h"
#include "platform/ui/UserWait.h"

namespace velix::fuzzy::ui {

void InstallFuzzyViews(display::TSinkEnvironment& env, QWidget* dialogOwner) {
  auto previousDialog = env.ShowDialog;
  env.ShowDialog = [previousDialog, dialogOwner](model::TBlock& block) {
    if (auto* fc = dynamic_cast<TFC*>(&block)) {
      TFCDialog dialog(dialogOwner, *fc);
      ::velix::ui::ExecModal(dialog);
    } else if (auto* online = dynamic_cast<TFCOnline*>(&block)) {
      TFCOnlineDialog dialog(dialogOwner, *online);
      ::velix::ui::ExecModal(dialog);
    } else if (previousDialog) {
      previousDialog(block);
    }
  };
  auto previousView = env.CreateView;
  env.CreateView = [previousView](display::TOutputBlock& block) {
    if (auto* fc = dynamic_cast<TFC*>(&block))
      block.SetView(std::make_unique<TFCWindow>(*fc));
    else if (previousView)
      previousView(block);
  };
}

}  // namespace velix::fuzzy::ui
