#pragma once
// The one way a dialog's OK refuses its input: the message box first, then the focus on the
// offending field with its whole text selected, so the user can type the mended value at once;
// the dialog stays open (the caller returns without closing it). A control without a text (a
// list, a grid, a button group) only takes the focus.
#include <QWidget>

#include <cstdint>
#include <functional>

namespace velix::ui {

// Focuses the control (through its focus proxy, as a cell with an up-down control has one) and
// selects its whole text when it has one.
void FocusRefusedField(QWidget* field);

// Shows the box through `showBox`, then focuses `field` as above. Returns false, the answer of
// the check that refuses.
bool RefuseInput(QWidget* field, const std::function<void()>& showBox);
// The same with a numbered box (text, caption and icon as MsgBoxIds takes them).
bool RefuseInput(QWidget* field, int32_t textId, int32_t captionId, uint16_t flags);

}  // namespace velix::ui
