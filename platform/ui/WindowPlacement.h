#pragma once
// Where windows open that the program (or a plug-in) centres on the main window. The runtime
// program never shows its main window, which then still has Qt's default place (640 x 480 at the
// screen's corner); a window centred on it would stick out above and left of the screen. So a
// hidden main window is passed over for the screen, and every placed window is kept on the
// work area of its screen.
class QWidget;

namespace velix::ui {

// The program's main window: the first top-level window whose title holds "VELIX" and whose
// object name holds "TMainForm" (a plug-in finds its host's this way); none without it.
QWidget* MainFormWindow();

// Centres `window` on the main window while that is shown, otherwise on the screen; the window
// stays on the screen's work area.
void CentreOnMainForm(QWidget& window);
// Centres `window` on its screen's work area.
void CentreOnScreen(QWidget& window);

}  // namespace velix::ui
