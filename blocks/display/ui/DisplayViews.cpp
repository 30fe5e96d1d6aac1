#include "blocks/display/ui/DisplayViews.h"

#include <QGuiApplication>
#include <QScreen>

#include "blocks/coupling/fuzzy/ui/FuzzyViews.h"
#include "blocks/display/ui/DigitalDisplayWindow.h"
#include "blocks/display/ui/FileDialogs.h"
#include "blocks/display/ui/PlotBlockDialogs.h"
#include "blocks/display/ui/PlotBlockWindows.h"
#include "blocks/display/ui/MeterViews.h"
#include "blocks/display/ui/PidDesignDialog.h"
#include "blocks/display/ui/PlotDialogs.h"
#include "blocks/display/ui/TimePlotWindow.h"
#include "platform/ui/UserWait.h"

namespace velix::display::ui {

namespace {

template <class TDialog, class TBlockClass>
bool ShowModal(model::TBlock& block, QWidget* owner) {
  auto* b = dynamic_cast<TBlockClass*>(&block);
  if (b == nullptr) return false;
  TDialog dialog(owner, *b);
  ::velix::ui::ExecModal(dialog);
  return true;
}

}  // namespace

void InstallDisplayViews(TSinkEnvironment& env, QWidget* dialogOwner) {
  env.ShowDialog = [dialogOwner](model::TBlock& block) {
    ShowPlotBlockDialog(block, dialogOwner) || ShowModal<TZeitverlaufDialog, TZeitverlauf>(block, dialogOwner) ||
        ShowModal<TDigitalDisplayDialog, TDigitalDisplay>(block, dialogOwner) ||
        ShowModal<TFileOutputDialog, TFileOutput>(block, dialogOwner) ||
        ShowModal<TTabFileOutputDialog, TTabFileOutput>(block, dialogOwner) ||
        ShowModal<TMessageDialog, TVeMessage>(block, dialogOwner);
  };
  env.ShowPidDesign = [dialogOwner](TOutputBlock& block) {
    if (auto* plot = dynamic_cast<TZeitverlauf*>(&block)) OpenPidDesign(dialogOwner, *plot);
  };
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    env.ScreenWidth = s->geometry().width();
    env.ScreenHeight = s->geometry().height();
  }
  env.CreateView = [](TOutputBlock& block) {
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
