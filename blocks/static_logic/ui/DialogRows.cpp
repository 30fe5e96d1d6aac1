/*
 * Builds a row holding an integer field and its spin buttons.
 */
#include "blocks/static_logic/ui/DialogRows.h"

#include <QHBoxLayout>
#include <QWidget>

#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"

namespace velix::ui {

QWidget* SpinRow(QWidget* parent, TIntegerEdit* edit, TUpDown*& upDown, int min, int max) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  // Zero margins and spacing keep the buttons flush against the field.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  upDown = new TUpDown(edit, min, max, row);
  layout->addWidget(edit);
  layout->addWidget(upDown);
  layout->addStretch();
  // Focus given to the row goes into the edit.
  row->setFocusProxy(edit);
  return row;
}

}  // namespace velix::ui
