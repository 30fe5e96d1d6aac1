#include "shell/ui/BlockSizeForm.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "shell/BlockSizeWindow.h"

namespace velix::ui {

TBlockSizeForm::TBlockSizeForm(QWidget* owner, TMainForm& form)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form) {
  setWindowTitle("Blockgröße");
  auto* layout = new QFormLayout(this);
  RelSizeEdit = new QSpinBox(this);
  RelSizeEdit->setRange(shell::kMinBlockSizePercent, shell::kMaxBlockSizePercent);
  RelSizeEdit->setValue(100);
  RelSizeEdit->setSuffix(" %");
  auto* label = new QLabel("Relative &Größe:", this);
  label->setBuddy(RelSizeEdit);
  layout->addRow(label, RelSizeEdit);
  SetButton = new QPushButton("&Zuweisen", this);
  layout->addRow(SetButton);
  connect(SetButton, &QPushButton::clicked, this, [this] { SetButtonClick(); });
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  UpdateBlockSizeWindow();
}

void TBlockSizeForm::UpdateBlockSizeWindow() {
  const shell::TBlockSizeState s = shell::BlockSizeWindowState(form_);
  SetButton->setEnabled(s.Enabled);
  RelSizeEdit->setEnabled(s.Enabled);
  if (s.HasValue) RelSizeEdit->setValue(s.Value);
  QPalette pal = RelSizeEdit->palette();
  pal.setColor(QPalette::Text, s.Black ? Qt::black : QColor(192, 192, 192));
  RelSizeEdit->setPalette(pal);
}

void TBlockSizeForm::SetButtonClick() { shell::AssignBlockSize(form_, RelSizeEdit->value()); }

}  // namespace velix::ui
