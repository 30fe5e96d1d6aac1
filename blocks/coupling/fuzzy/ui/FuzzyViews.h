#pragma once
// Gives fuzzy controller blocks their debugger window and parameter dialog.
class QWidget;

namespace velix::display {
struct TSinkEnvironment;
}

namespace velix::fuzzy::ui {
void InstallFuzzyViews(display::TSinkEnvironment& env, QWidget* dialogOwner);
}
