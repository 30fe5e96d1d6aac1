/*
 * Shows a warning with the state file's name in a read-only edit and, below it, the caller's lines
 * in a fixed-pitch list, one item per line. It has a single OK button that accepts the dialog.
 */
#include "blocks/static_logic/ui/InitErrorDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace velix::ui {

TInitErrorDialog::TInitErrorDialog(QWidget* owner, const std::string& stateFileName,
                                   const std::vector<std::string>& lines)
    : QDialog(owner) {
  setWindowTitle(QStringLiteral("Warnung-Initialisierungsfehler"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Beim Einlesen der Initialisierungsdatei"), this));
  FilenameEdit = new QLineEdit(QString::fromStdString(stateFileName), this);
  FilenameEdit->setReadOnly(true);
  layout->addWidget(FilenameEdit);
  layout->addWidget(new QLabel(QString::fromUtf8("wurden nachfolgend aufgelistete Blöcke nicht gefunden:"), this));
  ListBox1 = new QListWidget(this);
  QFont fixed(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  ListBox1->setFont(fixed);
  // The lines are added as given and in order; an empty vector gives an empty list.
  for (const std::string& line : lines) ListBox1->addItem(QString::fromStdString(line));
  ListBox1->setMinimumSize(380, 160);
  layout->addWidget(ListBox1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  // Only accept is connected, because the box has no other button.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace velix::ui
