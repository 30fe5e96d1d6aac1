/*
 * Shows a read-only summary of one block: its name in a sunken panel and, in two lists, the lines
 * BlockInfoLines gives for its inputs and its outputs. Everything is filled once in the
 * constructor from the block. Nothing is written back, and OK only accepts.
 */
#include "model/ui/BlockInfoDialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "model/Block.h"
#include "model/BlockInfo.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"

namespace velix::ui {

TBlockInfoDialog::TBlockInfoDialog(QWidget* owner, const model::TBlock& block) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Block-Info"));
  UseBlockDialogFont(this);
  setFixedSize(394, 210);
  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setGeometry(312, 14, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button3 = new QPushButton(QStringLiteral("&Hilfe"), this);
  Button3->setGeometry(312, 46, 75, 25);
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

  auto* group = new QGroupBox(this);
  group->setGeometry(8, 8, 293, 193);
  auto* label1 = new QLabel(QStringLiteral("Blockname:"), group);
  label1->setGeometry(8, 14, 133, 16);
  auto* panel = new QFrame(group);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 30, 273, 21);
  // The label is a child of the panel, so its geometry is relative to the panel's corner.
  NameLabel = new QLabel(QString::fromStdString(block.BlockName), panel);
  NameLabel->setGeometry(4, 2, 265, 17);
  auto* label2 = new QLabel(QString::fromUtf8("Eingangsblöcke:"), group);
  label2->setGeometry(8, 52, 133, 16);
  auto* label3 = new QLabel(QString::fromUtf8("Ausgangsblöcke:"), group);
  label3->setGeometry(148, 52, 133, 16);
  InLB = new QListWidget(group);
  InLB->setGeometry(8, 68, 133, 121);
  OutLB = new QListWidget(group);
  OutLB->setGeometry(148, 68, 133, 121);

  // Lines are added in the order BlockInfoLines returns them; an empty list leaves its box empty.
  const model::TBlockInfoLines lines = model::BlockInfoLines(block);
  for (const std::string& s : lines.Inputs) InLB->addItem(QString::fromStdString(s));
  for (const std::string& s : lines.Outputs) OutLB->addItem(QString::fromStdString(s));
}

void TBlockInfoDialog::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

// Help by topic name, through the services' handler when one is set, else the default help page.
void TBlockInfoDialog::Button3Click() { ShowHelpTopic("AnzeigeBlockverbindungen"); }

}  // namespace velix::ui
