/*
 * Builds two tab pages, one for the parameters K, T, Zeta and Omega and one for the initial states
 * x1 and x2, and fills them from the block. Apply copies all six values straight back, without
 * Untouched tracking. The states use model::At with indices 1 and 2.
 */
#include "blocks/sources_dynamic/ui/Allpass2Dialog.h"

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

TAllpass2Dialog::TAllpass2Dialog(QWidget* owner, blocks::TAllpass2& block)
    : TParamDialog(owner, block, QString::fromUtf8("Allpaß Typ II (schwingfähig)")), block_(block) {
  auto* pages = new QTabWidget(this);
  auto* paramPage = new QWidget(pages);
  auto* params = new QFormLayout(paramPage);
  Row(params, QString::fromUtf8("&Verstärkung K:"), KEdit = RealField());
  // T accepts values down to 1e-30, a lower bound than the 1e-20 used for the frequency.
  Row(params, QStringLiteral("&Zeitkonstante T:"), TEdit = RealField(1e-30L, 1e30L));
  // The lower bound of 0 lets the damping be exactly zero.
  Row(params, QString::fromUtf8("&Dämpfung Zeta:"), ZetaEdit = RealField(0, 1e20L));
  // The frequency must be at least 1e-20, so it is never zero or negative.
  Row(params, QStringLiteral("&Frequenz w:"), OmegaEdit = RealField(1e-20L, 1e20L));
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
  ZetaEdit->SetValue(block.Zeta);
  OmegaEdit->SetValue(block.Omega);
  RealEdit1->SetValue(model::At(block.X0, 1));
  RealEdit2->SetValue(model::At(block.X0, 2));
}

void TAllpass2Dialog::Apply() {
  block_.K = KEdit->Value();
  block_.T = TEdit->Value();
  block_.Zeta = ZetaEdit->Value();
  block_.Omega = OmegaEdit->Value();
  // Writes to the same indices, 1 and 2, that the constructor read.
  model::At(block_.X0, 1) = RealEdit1->Value();
  model::At(block_.X0, 2) = RealEdit2->Value();
}

}  // namespace velix::ui
