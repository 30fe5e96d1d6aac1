#pragma once
// Pieces the logic block dialogs share: a titled group of radio buttons numbered by tag, the
// selection by tag (the last button with the tag wins; none found leaves nothing selected),
// and an input-count row of a number field with its up-down control.
#include <QString>
#include <initializer_list>
#include <vector>

class QGroupBox;
class QLayout;
class QRadioButton;
class QWidget;

namespace velix::ui {

class TIntegerEdit;
class TUpDown;

// A group whose buttons carry the tags 1, 2, ... in the order of the captions.
QGroupBox* RadioGroup(QWidget* parent, const QString& title, std::initializer_list<const char*> captions,
                      std::vector<QRadioButton*>& buttons);
void SelectByTag(QGroupBox* group, int tag);
// The tag of the selected button of the group; 0 when none is selected.
int SelectedTag(QGroupBox* group);

// "<label>" [field][arrows] in one row; the field shows "%2d".
QLayout* CountRow(QWidget* parent, const QString& label, TIntegerEdit* field, TUpDown* upDown);

}  // namespace velix::ui
