#pragma once
// Editable combo boxes whose text is what the user typed. Qt's editable combo box completes
// against its items without regard to case and, on Return or when the focus leaves it, replaces
// the typed text by an item equal to it but for case: "TEST" typed over a listed "Test" would
// name the listed one (a desktop overwritten, a replace that does nothing, another command run).
// Here no completion rewrites the text, Return adds no item, and the text a dialog proposes
// stands selected whenever the box takes the focus by the keyboard or by its window opening, so
// typing replaces it (a click places the caret as usual).
class QComboBox;

namespace velix::ui {

// Makes `box` editable on these terms; call it once the box is made (its items may come later).
void KeepTypedText(QComboBox& box);

}  // namespace velix::ui
