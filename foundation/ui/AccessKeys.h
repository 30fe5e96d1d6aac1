#pragma once
// Labels whose caption holds an access key ("&Ordnung n:") give the focus to their field. Qt
// passes the key on only to a field that takes the focus itself; a row's field is often a cell
// that lays out an edit with its arrows or its unit and takes no focus, and the key would do
// nothing. Every row helper names its label's field through these.

class QLabel;
class QWidget;

namespace velix::ui {

// The widget a label's access key gives the focus to for `field`: the field itself when it takes
// the focus; for a cell that takes none, the first widget inside it (in the focus order) that
// does, which also becomes the cell's focus proxy where the cell has none, so that giving the
// cell the focus reaches the same widget. The field itself when nothing inside it takes the focus.
QWidget* FocusTarget(QWidget* field);

// Makes `field` the label's field, through FocusTarget.
void SetBuddy(QLabel* label, QWidget* field);

}  // namespace velix::ui
