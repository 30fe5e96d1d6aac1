/*
 * Builds a dialog listing the unwired inputs and outputs of the form's system, each side with its
 * count and its rows. The shell functions supply counts and rows once, at construction, so the
 * dialog does not follow later changes to the system. A helper builds one group per side and hands
 * its count label and list back through reference parameters. This fills the dialog's public
 * pointers. The only button is OK; nothing is edited.
 */
#include "shell/ui/OpenIODialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/OpenInputsOutputs.h"

namespace velix::ui {

namespace {

// `label` and `list` are overwritten with the widgets created here, owned by the group; the
// caller's earlier values are not read.
QGroupBox* Group(QWidget* owner, const QString& title, int32_t count, const std::vector<shell::TOpenPinRow>& rows,
                 QLabel*& label, QTreeWidget*& list) {
  auto* group = new QGroupBox(title, owner);
  auto* layout = new QVBoxLayout(group);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(new QLabel("Anzahl:", group));
  label = new QLabel(QString::number(count), group);
  countRow->addWidget(label);
  countRow->addStretch();
  layout->addLayout(countRow);
  list = new QTreeWidget(group);
  list->setRootIsDecorated(false);
  list->setHeaderLabels({"Name", "Typ", "Anzahl"});
  list->setColumnWidth(0, 150);
  list->setColumnWidth(1, 100);
  // Each row becomes a top-level item owned by the list, in the order given, since no sorting is
  // switched on.
  for (const shell::TOpenPinRow& r : rows)
    new QTreeWidgetItem(list, {QString::fromStdString(r.Name), QString::fromStdString(r.Type), QString::number(r.Count)});
  layout->addWidget(list);
  return group;
}

}  // namespace

TOpenIODlg::TOpenIODlg(QWidget* owner, const TMainForm& form) : QDialog(owner) {
  setWindowTitle("Offene Ein- und Ausgänge");
  resize(420, 480);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(this, "Offene Eingänge", shell::OpenInputCount(form), shell::OpenInputRows(form), InLabel,
                          InListView));
  layout->addWidget(Group(this, "Offene Ausgänge", shell::OpenOutputCount(form), shell::OpenOutputRows(form),
                          OutLabel, OutListView));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

}  // namespace velix::ui
