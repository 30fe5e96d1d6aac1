/*
 * Wires the display blocks to Qt by filling the hooks of a sink environment: the dialog hook, the
 * PID design hook, the screen size and the view factory. It then lets the meter and fuzzy
 * installers add theirs.
 */
#include "blocks/display/ui/DisplayViews.h"

#include <QGuiApplication>
#include <QScreen>

#include "blocks/coupling/fuzzy/ui/FuzzyViews.h"
#include "blocks/display/ui/DigitalDisplayWindow.h"
#include "blocks/display/ui/FileDialogs.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/display/ui/MeterViews.h"
#include "blocks/display/ui/ModalBlockDialog.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/PlotDialogs.h"
#include "blocks/display/ui/TimePlotWindow.h"

namespace velix::display::ui {

void InstallDisplayViews(TSinkEnvironment& env, QWidget* dialogOwner) {
  env.ShowDialog = [dialogOwner](model::TBlock& block) {
    // The showers go to ShowFirstOf in this order, with the plot-block dialogs first.
    return ShowFirstOf({&ShowPlotBlockDialog, &ShowModalOn<TZeitverlaufDialog, TZeitverlauf>,
                        &ShowModalOn<TDigitalDisplayDialog, TDigitalDisplay>,
                        &ShowModalOn<TFileOutputDialog, TFileOutput>,
                        &ShowModalOn<TTabFileOutputDialog, TTabFileOutput>,
                        &ShowModalOn<TMessageDialog, TVeMessage>},
                       block, dialogOwner);
  };
  env.ShowPidDesign = [dialogOwner](TOutputBlock& block) {
    // Only TZeitverlauf blocks open the PID design; other blocks are ignored.
    if (auto* plot = dynamic_cast<TZeitverlauf*>(&block)) OpenPidDesign(dialogOwner, *plot);
  };
  // Without a primary screen, the environment's screen size is left as it was.
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    env.ScreenWidth = s->geometry().width();
    env.ScreenHeight = s->geometry().height();
  }
  env.CreateView = [](TOutputBlock& block) {
    // Plot-block views take precedence. If CreatePlotBlockView returns false, only TZeitverlauf
    // and TDigitalDisplay get a window here, and any other block gets none.
    if (CreatePlotBlockView(block)) return;
    if (auto* plot = dynamic_cast<TZeitverlauf*>(&block))
      block.SetView(std::make_unique<TZeitverlaufWindow>(*plot));
    else if (auto* display = dynamic_cast<TDigitalDisplay*>(&block))
      block.SetView(std::make_unique<TDigitalDisplayWindow>(*display));
  };
  InstallMeterViews(env, dialogOwner);
  fuzzy::ui::InstallFuzzyViews(env, dialogOwner);
}

}  // namespace velix::display::ui
