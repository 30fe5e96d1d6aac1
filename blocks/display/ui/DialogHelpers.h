#pragma once
// Small builders the display dialogs share: number fields with their limits and format, a
// labelled row, and the OK button of a dialog with checks (it closes only when they pass).
#include <QFormLayout>
#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "model/ui/BlockDialog.h"

namespace velix::display::ui {

velix::ui::TRealEdit* RealField(QWidget* parent, long double lo, long double hi, bool zeroAllowed,
                                const std::string& format, long double value);
velix::ui::TIntegerEdit* IntegerField(QWidget* parent, int lo, int hi, const std::string& format, int value);
// An integer edit with its up-down control (bounds min .. max, also the edit's) and the unit
// after it (none when empty), in one row cell; `upDown`, when given, receives the control.
QWidget* WithUpDown(velix::ui::TIntegerEdit* edit, int min, int max, const char* unit,
                    velix::ui::TUpDown** upDown = nullptr);
// The OK button runs `ok`; the dialog closes with OK only when it returns true.
void CheckedOk(velix::ui::TVeBlockDialog& dialog, std::function<bool()> ok);
// True when every field's text is valid or still the one its stored value put there (that value is
// handed back as it came); otherwise the first bad field shows its message.
bool FieldsValid(std::initializer_list<velix::ui::TNumberEdit*> fields);

// Grows the dialog when the groups of its body (a vertical layout below the name row) need more
// room than planned (the fonts here are larger than the ones the sizes were made for): the body
// keeps its width, the buttons move below it. setHeight: the dialog's SetClientSize at its width.
void FitBody(QVBoxLayout* body, const std::function<void(int)>& setHeight);

}  // namespace velix::display::ui
