#pragma once
// Boxes and dialogs stay where the user can answer them.
//
// They come up above the windows that stay on top of others (the time plots, the message window,
// the faceplates, the control panel): a window manager keeps a stay-on-top window above every
// ordinary one, so a dialog opened from or beside it would appear behind it and the program
// would seem to hang. Every dialog that is shown while such a window is visible is made to stay
// on top itself.
//
// A modal window (a box, a dialog, a window the program waits on) is never left minimised: while
// it is open it is the only window of the program that takes input, so minimised nothing would
// be left to bring it back. Qt asks the window manager for no minimise box on a dialog, but a
// window manager may offer one all the same, or minimise the dialog with the window it belongs
// to; it comes back at once.
class QObject;

namespace velix::ui {

// Watches every window of the application as it is shown and as its state changes (one filter
// for the whole program, the plug-ins' windows included).
void InstallDialogStacking();

// Brings the modal window the program waits on (if any) to the front, restored and active:
// whatever restores the program brings the window that answers with it.
void BringModalWindowForward();

}  // namespace velix::ui
