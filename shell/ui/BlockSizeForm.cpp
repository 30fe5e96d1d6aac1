/*
 * Floating tool window that shows and sets the relative size, in percent, of the selected blocks.
 * UpdateBlockSizeWindow pulls the state from shell::BlockSizeWindowState and sets the enabled
 * state, the value and the text colour. "Zuweisen" checks the field's text first and then hands
 * the value to shell::AssignBlockSize.
 */
#include "shell/ui/BlockSizeForm.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogControls.h"
#include "shell/BlockSizeWindow.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

TBlockSizeForm::TBlockSizeForm(QWidget* owner, TMainForm& form)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form) {
  setWindowTitle("Blockgröße");
  auto* layout = new QFormLayout(this);
  RelSizeEdit = new TIntegerEdit(this);
  RelSizeEdit->SetMinValue(shell::kMinBlockSizePercent);
  RelSizeEdit->SetMaxValue(shell::kMaxBlockSizePercent);
  RelSizeEdit->SetFormat("%3d");
  // This is only a start value; UpdateBlockSizeWindow below replaces it from the selection.
  RelSizeEdit->SetValue(100);
  RelSizeEdit->setMaximumWidth(50);
  // The spin arrows use the same limits as the field.
  UpDown1 = new TUpDown(RelSizeEdit, shell::kMinBlockSizePercent, shell::kMaxBlockSizePercent, this);
  auto* field = new QHBoxLayout;
  field->setSpacing(0);
  field->addWidget(RelSizeEdit);
  field->addWidget(UpDown1);
  field->addWidget(new QLabel(" %", this));
  field->addStretch();
  auto* label = new QLabel("Relative &Größe:", this);
  label->setBuddy(RelSizeEdit);
  layout->addRow(label, field);
  SetButton = new QPushButton("&Zuweisen", this);
  layout->addRow(SetButton);
  connect(SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
  adjustSize();
  // Centres the window on the primary screen; without a screen it keeps its default place.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  UpdateBlockSizeWindow();
}

void TBlockSizeForm::UpdateBlockSizeWindow() {
  const shell::TBlockSizeState s = shell::BlockSizeWindowState(form_);
  SetButton->setEnabled(s.Enabled);
  UpDown1->setEnabled(s.Enabled);
  RelSizeEdit->setEnabled(s.Enabled);
  // The block's own size, even outside the field's range: the field only checks what is typed.
  if (s.HasValue) RelSizeEdit->SetValue(s.Value);
  QPalette pal = RelSizeEdit->palette();
  // Silver text, RGB 192 each, marks a value that is not the size of exactly one block.
  pal.setColor(QPalette::Text, s.Black ? Qt::black : QColor(192, 192, 192));
  RelSizeEdit->setPalette(pal);
}

void TBlockSizeForm::SetButtonClick() {
  // A non-zero code means the text was refused; the same code picks the message shown.
  if (const int code = RelSizeEdit->CheckValueText()) {
    RefuseInput(RelSizeEdit, [this, code] { RelSizeEdit->ShowNumberError(code); });
    return;
  }
  shell::AssignBlockSize(form_, RelSizeEdit->Value());
}

}  // namespace velix::ui
