/*
 * Builds the PTn dialog with a parameter page and a page of initial states. x0_ buffers states 1
 * to 8, and the row page shows five of them at a time, starting at its First. An order change or a
 * scroll first stores the visible rows into x0_ and then shows the new window, so typed values
 * survive moving out of view. Apply stores the page one last time and copies all eight states into
 * the block.
 */
#include "blocks/sources_dynamic/ui/PTNDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/Lag.h"
#include "blocks/sources_dynamic/ui/RowPage.h"
#include "foundation/ui/NumberEdits.h"
#include "model/MatOp.h"
#include "model/ui/DialogControls.h"

namespace velix::ui {

TPTNDialog::TPTNDialog(QWidget* owner, blocks::TPTN& block)
    : TParamDialog(owner, block, QStringLiteral("PTn-Glied")), ptn_(block) {
  auto* pages = new QTabWidget(this);
  auto* paramPage = new QWidget(pages);
  auto* params = new QFormLayout(paramPage);
  Row(params, QStringLiteral("&Verstärkung K:"), KEdit = RealField());
  Row(params, QStringLiteral("&Zeitkonstante T:"), TEdit = RealField(1e-20L, 1e30L));
  nEdit = IntegerField(blocks::TPTN::kMinN, blocks::TPTN::kMaxN);
  // The up-down is tied to nEdit, and its Position is the order used by every step below.
  UpDown1 = new TUpDown(nEdit, blocks::TPTN::kMinN, blocks::TPTN::kMaxN, paramPage);
  auto* order = new QWidget(paramPage);
  auto* orderLayout = new QHBoxLayout(order);
  orderLayout->setContentsMargins(0, 0, 0, 0);
  orderLayout->setSpacing(0);
  orderLayout->addWidget(nEdit);
  orderLayout->addWidget(UpDown1);
  orderLayout->addStretch();
  Row(params, QStringLiteral("&Ordnung n:"), order);
  params->addRow(ExportCB = ExportBox(QStringLiteral("&exportieren")));
  pages->addTab(paramPage, QStringLiteral("Parameter"));
  auto* initPage = new QWidget(pages);
  auto* initLayout = new QVBoxLayout(initPage);
  // First can range from 1 to 4, so the fifth row reaches at most state 4 + 5 - 1 = 8.
  x0Page = new TRowPage(initPage, [](int j) { return QStringLiteral("x%1(t=0):").arg(j); }, 1, 4);
  initLayout->addWidget(x0Page);
  pages->addTab(initPage, QStringLiteral("Anfangswerte"));
  BodyLayout->addWidget(pages);
  FinishLayout();

  ExportCB->setChecked(block.Exported);
  // All eight states are loaded, including those above the current order, so lowering and then
  // raising the order shows them again.
  for (int j = 1; j <= 8; ++j) x0_[j] = model::At(block.X0, j);
  KEdit->SetValue(block.K);
  TEdit->SetValue(block.T);
  UpDown1->SetPosition(block.N);
  lastOrder_ = block.N;
  x0Page->SetFirst(1);
  ShowPage();
  // The scroll bar is enabled only for orders above 5, since up to five states fit on the page.
  x0Page->ScrollBar->setEnabled(block.N > 5);
  connect(nEdit, &QLineEdit::textChanged, this, [this] { ChangeOrder(); });
  x0Page->OnScroll = [this] { Scroll(); };
  NoteFilled();
}

void TPTNDialog::StorePage() {
  x0Page->Store([this](int j) -> long double& { return x0_[j]; }, UpDown1->Position());
}

void TPTNDialog::ShowPage() {
  x0Page->Show([this](int j) -> long double& { return x0_[j]; }, UpDown1->Position());
}

void TPTNDialog::ChangeOrder() {
  const int order = UpDown1->Position();
  // nEdit's text changes with every keystroke; a text that leaves the order as it was returns here
  // without storing or redrawing.
  if (order == lastOrder_) return;
  lastOrder_ = order;
  // Stores the visible rows, then goes back to the first row, because the old window may lie
  // beyond the new order.
  StorePage();
  x0Page->SetFirst(1);
  ShowPage();
  x0Page->ScrollBar->setEnabled(order > 5);
}

void TPTNDialog::Scroll() {
  StorePage();
  // The store above used the old First; only after it does First follow the scroll bar.
  x0Page->First = x0Page->ScrollBar->value();
  ShowPage();
}

void TPTNDialog::Apply() {
  Untouched.Take(ptn_.Exported, ExportCB->isChecked(), {ExportCB});
  ptn_.K = KEdit->Value();
  ptn_.T = TEdit->Value();
  // The order is taken through Untouched, keyed on the edit that the up-down is tied to.
  Untouched.Take(ptn_.N, UpDown1->Position(), {UpDown1->Associate()});
  // Catches rows typed since the last scroll or order change, before all eight buffered states are
  // written.
  StorePage();
  for (int j = 1; j <= 8; ++j) model::At(ptn_.X0, j) = x0_[j];
}

}  // namespace velix::ui
