#pragma once
// Gives the meter, lamp and operator-element blocks their windows (and, through the same
// environment, their parameter dialogs); chained after what the environment already has.
class QWidget;

namespace velix::display {
struct TSinkEnvironment;
}

namespace velix::display::ui {

void InstallMeterViews(TSinkEnvironment& env, QWidget* dialogOwner);

}  // namespace velix::display::ui
