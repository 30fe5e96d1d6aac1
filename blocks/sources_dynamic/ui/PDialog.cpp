/*
 * Edits the gain KR of the P element and its export flag. The constructor fills both controls
 * after the layout is finished and before NoteFilled. Apply copies KR back each time and hands the
 * flag, with its check box, to Untouched.Take.
 */
#include "blocks/sources_dynamic/ui/PDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Elementary.h"
#include "foundation/ui/NumberEdits.h"

namespace velix::ui {

TPDialog::TPDialog(QWidget* owner, blocks::TP& block)
    : TParamDialog(owner, block, QStringLiteral("P-Glied")), block_(block) {
  QFormLayout* params;
  BodyLayout->addWidget(Group(QStringLiteral("Parameter"), params));
  Row(params, QString::fromUtf8("&Verstärkung KR:"), KREdit = RealField());
  // The export box sits inside the parameter group as its own row and carries its own label text.
  params->addRow(CBExport = ExportBox(QStringLiteral("&exportieren")));
  FinishLayout();
  KREdit->SetValue(block.KR);
  CBExport->setChecked(block.Exported);
  NoteFilled();
}

void TPDialog::Apply() {
  block_.KR = KREdit->Value();
  Untouched.Take(block_.Exported, CBExport->isChecked(), {CBExport});
}

}  // namespace velix::ui
