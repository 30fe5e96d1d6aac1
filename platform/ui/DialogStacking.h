#pragma once
// Boxes and dialogs come up above the windows that stay on top of others (the time plots, the
// message window, the faceplates, the control panel): a window manager keeps a stay-on-top
// window above every ordinary one, so a dialog opened from or beside it would appear behind it
// and the program would seem to hang. Every dialog that is shown while such a window is
// visible is made to stay on top itself.
class QObject;

namespace velix::ui {

// Watches every window of the application as it is shown (one filter for the whole program).
void InstallDialogStacking();

}  // namespace velix::ui
