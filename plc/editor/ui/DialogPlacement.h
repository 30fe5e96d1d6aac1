#pragma once
// Where the editor's dialogs open: on the host program's main window or on the screen.
class QWidget;

namespace velix::plc::editor {

// The host program's main window: the first top-level window whose title holds "VELIX" and
// whose class name holds "TMainForm"; none when the plug-in runs without it.
QWidget* HostMainWindow();
// Centres a window on the host's main window, or on the screen when there is none.
void CentreOnMainForm(QWidget& window);
void CentreOnScreen(QWidget& window);

}  // namespace velix::plc::editor
