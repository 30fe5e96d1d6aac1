#pragma once
// The application-wide switch of control hints (the setting "Tooltip Help"): while it is off, no
// control of the process shows its hint, whoever set it.

namespace velix::ui {

// Turns the hints of every window of the application on or off; needs the application object.
void SetApplicationHints(bool show);
bool ApplicationHintsShown();

}  // namespace velix::ui
