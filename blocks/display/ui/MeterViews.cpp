/*
 * Gives six display block types their windows after installing the matching dialogs. The view
 * factory already set in the environment is kept, and blocks of other types are passed on to it.
 */
#include "blocks/display/ui/MeterViews.h"

#include "blocks/display/SinkEnvironment.h"
#include "blocks/display/ui/MeterDialogs.h"
#include "blocks/display/ui/MeterWindows.h"
#include "blocks/display/ui/OperatorWindows.h"

namespace velix::display::ui {

void InstallMeterViews(TSinkEnvironment& env, QWidget* dialogOwner) {
  InstallMeterDialogs(env, dialogOwner);
  auto previous = env.CreateView;
  env.CreateView = [previous](TOutputBlock& block) {
    // The casts are tried in this order and the first match gets its window.
    if (auto* m = dynamic_cast<TAnalogDisplay*>(&block))
      block.SetView(std::make_unique<TAnalogDisplayWindow>(*m));
    else if (auto* l = dynamic_cast<TStatusDisplay*>(&block))
      block.SetView(std::make_unique<TStatusDisplayWindow>(*l));
    else if (auto* s = dynamic_cast<TSlider*>(&block))
      block.SetView(std::make_unique<TSliderWindow>(*s));
    else if (auto* b = dynamic_cast<TVeButton*>(&block))
      block.SetView(std::make_unique<TVeButtonWindow>(*b));
    else if (auto* k = dynamic_cast<TRotKnob*>(&block))
      block.SetView(std::make_unique<TRotKnobWindow>(*k));
    else if (auto* e = dynamic_cast<TSpinEdit*>(&block))
      block.SetView(std::make_unique<TSpinEditWindow>(*e));
    else if (previous)
      previous(block);
  };
}

}  // namespace velix::display::ui
