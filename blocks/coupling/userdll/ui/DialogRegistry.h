#pragma once
// Registers the plug-in block's dialogs: the block dialog through the parameter-dialog door, the
// standard parameter dialog, and the owner window the plug-ins get for their own windows.
class QWidget;

namespace velix::ui {

void RegisterUserDLLDialogs(QWidget* owner);
void UnregisterUserDLLDialogs();

}  // namespace velix::ui
