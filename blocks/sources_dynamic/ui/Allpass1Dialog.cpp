/*
 * Builds two tab pages, one for the parameters K, T and Ka and one for the initial states x1 and
 * x2, and fills them from the block. Apply writes every field straight back to the block, with no
 * Untouched tracking. The initial states go through model::At with indices 1 and 2.
 */
#include "blocks/sources_dynamic/ui/Allpass1Dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/LeadLag.h"
#include "foundation/ui/NumberEdits.h"
#include "model/MatOp.h"

namespace velix::ui {

TAllpass1Dialog::TAllpass1Dialog(QWidget* owner, blocks::TAllpass1& block)
    : TParamDialog(owner, block, QString::fromUtf8("Allpaß Typ I (nicht schwingfähig)")), block_(block) {
  auto* pages = new QTabWidget(this);
  auto* paramPage = new QWidget(pages);
  auto* params = new QFormLayout(paramPage);
  // K has no range, so it may also be zero or negative.
  Row(params, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  // T and Ka are limited to 1e-20 through 1e30, which keeps them positive.
  Row(params, QStringLiteral("&Zeitkonstante T:"), TEdit = RealField(1e-20L, 1e30L));
  Row(params, QStringLiteral("&Faktor Ka:"), KaEdit = RealField(1e-20L, 1e30L));
  pages->addTab(paramPage, QStringLiteral("Parameter"));
  auto* initPage = new QWidget(pages);
  auto* init = new QFormLayout(initPage);
  Row(init, QStringLiteral("x1(t=0):"), RealEdit1 = RealField());
  Row(init, QStringLiteral("x2(t=0):"), RealEdit2 = RealField());
  pages->addTab(initPage, QStringLiteral("Anfangswerte"));
  BodyLayout->addWidget(pages);
  FinishLayout();
  KEdit->SetValue(block.K);
  TEdit->SetValue(block.T);
  KaEdit->SetValue(block.Ka);
  // X0 is addressed through model::At with indices 1 and 2, the same indices that Apply writes
  // back.
  RealEdit1->SetValue(model::At(block.X0, 1));
  RealEdit2->SetValue(model::At(block.X0, 2));
}

void TAllpass1Dialog::Apply() {
  block_.K = KEdit->Value();
  block_.T = TEdit->Value();
  block_.Ka = KaEdit->Value();
  model::At(block_.X0, 1) = RealEdit1->Value();
  model::At(block_.X0, 2) = RealEdit2->Value();
}

}  // namespace velix::ui
