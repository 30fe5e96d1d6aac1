#include "blocks/sources_dynamic/ui/ZTransFctDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>

#include "blocks/sources_dynamic/TransFct.h"
#include "foundation/ui/NumberEdits.h"
#include "shell/MainForm.h"

namespace velix::ui {

TZTransFctDialog::TZTransFctDialog(QWidget* owner, blocks::TZTransFct& block)
    : TTransFctDialog(owner, block, QString::fromUtf8("z-Übertragungsfunktion")), ztf_(block) {
  auto* grid = static_cast<QGridLayout*>(ParameterPage->layout());
  auto* form = new QFormLayout;
  Row(form, QStringLiteral("&Abtastzeit T:"), TEdit = RealField(0, 1e20L));
  form->addRow(ToAllCB = new QCheckBox(QString::fromUtf8("Abtastzeit in alle zeitdiskreten Blöcke &übernehmen"),
                                       ParameterPage));
  grid->addLayout(form, 1, 0, 1, 3);
  FinishLayout();
  TEdit->SetValue(block.T);
  ToAllCB->setChecked(block.ToAll);
  NoteFilled();
}

void TZTransFctDialog::OKBtnClick() {
  TTransFctDialog::OKBtnClick();
  if (FieldRefused(*TEdit)) return;
  ztf_.T = TEdit->Value();
  // Taken also when the degrees were refused and the dialog stays open.
  Untouched.Taking([this] { Untouched.Take(ztf_.ToAll, ToAllCB->isChecked(), {ToAllCB}); });
  if (!ztf_.ToAll || !ztf_.Owner()) return;
  // Only the time-discrete blocks take the sample time; every other block ignores it.
  const model::TBlockList& blocks = ztf_.Owner()->BlockList;
  for (int32_t i = 0; i < blocks.Count(); ++i) blocks.Get(i)->SetSampleTime(ztf_.T);
}

}  // namespace velix::ui
