#include "blocks/display/ui/DisplayViews.h"

#include <QGuiApplication>
#include <QScreen>

#include "blocks/display/ui/DigitalDisplayWindow.h"
#include "blocks/display/ui/TimePlotWindow.h"

namespace velix::display::ui {

void InstallDisplayViews(TSinkEnvironment& env) {
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    env.ScreenWidth = s->geometry().width();
    env.ScreenHeight = s->geometry().height();
  }
  env.CreateView = [](TOutputBlock& block) {
    if (auto* plot = dynamic_cast<TZeitverlauf*>(&block))
      block.SetView(std::make_unique<TZeitverlaufWindow>(*plot));
    else if (auto* display = dynamic_cast<TDigitalDisplay*>(&block))
      block.SetView(std::make_unique<TDigitalDisplayWindow>(*display));
  };
}

}  // namespace velix::display::ui
