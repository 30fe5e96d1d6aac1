#pragma once
// Rows the dialogs of this family share.
class QWidget;

namespace velix::ui {

class TIntegerEdit;
class TUpDown;

// The integer field with its spin buttons (min..max) in one row; `upDown` receives the buttons.
QWidget* SpinRow(QWidget* parent, TIntegerEdit* edit, TUpDown*& upDown, int min, int max);

}  // namespace velix::ui
