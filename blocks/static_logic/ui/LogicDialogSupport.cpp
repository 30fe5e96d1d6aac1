/*
 * Builds the radio groups and input-count rows that the logic dialogs share, and maps between
 * radio buttons and their integer tags.
 */
#include "blocks/static_logic/ui/LogicDialogSupport.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "platform/ui/ControlConventions.h"

namespace velix::ui {

QGroupBox* RadioGroup(QWidget* parent, const QString& title, std::initializer_list<const char*> captions,
                      std::vector<QRadioButton*>& buttons) {
  auto* group = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(group);
  int tag = 0;
  for (const char* caption : captions) {
    auto* button = new QRadioButton(QString::fromUtf8(caption), group);
    // The tags start at 1, so SelectedTag can use 0 to mean that no button is selected.
    button->setProperty("Tag", ++tag);
    layout->addWidget(button);
    buttons.push_back(button);
  }
  return group;
}

void SelectByTag(QGroupBox* group, int tag) {
  QRadioButton* found = nullptr;
  // The loop does not stop at the first match, so the last button carrying the tag is the one
  // checked.
  for (QRadioButton* b : group->findChildren<QRadioButton*>())
    if (b->property("Tag").toInt() == tag) found = b;
  if (found) {
    found->setChecked(true);
    return;
  }
  // Nothing selected.
  velix::ui::TControlConventions::UncheckRadios(group->findChildren<QRadioButton*>());
}

int SelectedTag(QGroupBox* group) {
  for (QRadioButton* b : group->findChildren<QRadioButton*>())
    if (b->isChecked()) return b->property("Tag").toInt();
  return 0;
}

// The caller must add the returned layout to a parent layout. The label's buddy sends its
// accelerator to the field.
QLayout* CountRow(QWidget* parent, const QString& label, TIntegerEdit* field, TUpDown* upDown) {
  auto* row = new QHBoxLayout;
  auto* text = new QLabel(label, parent);
  text->setBuddy(field);
  field->SetFormat("%2d");
  row->addWidget(text);
  row->addWidget(field);
  row->addWidget(upDown);
  row->addStretch();
  return row;
}

}  // namespace velix::ui
