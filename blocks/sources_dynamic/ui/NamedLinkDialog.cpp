/*
 * Shared base of the source and drain dialogs. The constructor walks the owner form's block list
 * and fills two lists: the names of the other sources and the names of the other drains. A double
 * click in the partner list (drains for a source, sources for a drain) copies the current name
 * into the block name edit. Apply writes only the scope, through a reference to the block's own
 * flag.
 */
#include "blocks/sources_dynamic/ui/NamedLinkDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "blocks/sources_dynamic/NamedLinks.h"
#include "shell/MainForm.h"

namespace velix::ui {

// global is kept as a reference in global_, so it must be a field that outlives the dialog, as
// block.Global is for both subclasses.
TNamedLinkDialog::TNamedLinkDialog(QWidget* owner, model::TBlock& block, bool& global, bool isSource,
                                   const QString& caption)
    : TParamDialog(owner, block, caption), global_(global), isSource_(isSource) {
  auto* names = new QGroupBox(QStringLiteral("Vorhandene Namen"), this);
  auto* grid = new QGridLayout(names);
  grid->addWidget(new QLabel(QStringLiteral("Quellen"), names), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Senken"), names), 0, 1);
  grid->addWidget(SourceListbox = new QListWidget(names), 1, 0);
  grid->addWidget(DrainListbox = new QListWidget(names), 1, 1);
  for (QListWidget* list : {SourceListbox, DrainListbox}) list->setFixedSize(130, 110);
  grid->addWidget(new QLabel(isSource ? QString::fromUtf8("Senken-Namen in Blocknamen übernehmen mit Doppelklick!")
                                      : QString::fromUtf8("Quellen-Namen in Blocknamen übernehmen mit Dopperklick!"),
                             names),
                  2, 0, 1, 2);
  BodyLayout->addWidget(names);
  auto* scope = new QGroupBox(QString::fromUtf8("Gültigkeitsbereich"), this);
  auto* scopeLayout = new QHBoxLayout(scope);
  scopeLayout->addWidget(RB1 = new QRadioButton(QStringLiteral("&global"), scope));
  scopeLayout->addWidget(RB2 = new QRadioButton(QStringLiteral("&lokal"), scope));
  BodyLayout->addWidget(scope);
  // PartnerDblClick makes the same choice again from isSource_, so the connected list and the list
  // it reads are always the same one.
  QListWidget* partner = isSource ? DrainListbox : SourceListbox;
  connect(partner, &QListWidget::itemDoubleClicked, this, [this] { PartnerDblClick(); });
  FinishLayout();

  // Source names once each (exact comparison), drain names as often as they occur.
  if (TMainForm* form = block.Owner()) {
    for (int32_t i = 0; i < form->BlockList.Count(); ++i) {
      model::TBlock* other = form->BlockList.Get(i);
      if (other == &block) continue;
      const QString name = QString::fromStdString(other->BlockName);
      // Blocks that are neither sources nor drains are skipped.
      if (dynamic_cast<blocks::TQuelle*>(other)) {
        if (SourceListbox->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
          SourceListbox->addItem(name);
      } else if (dynamic_cast<blocks::TSenke*>(other)) {
        DrainListbox->addItem(name);
      }
    }
  }
  (global ? RB1 : RB2)->setChecked(true);
  NoteFilled();
}

void TNamedLinkDialog::PartnerDblClick() {
  QListWidget* partner = isSource_ ? DrainListbox : SourceListbox;
  // The name comes from the list's current item, not from the slot's arguments. If there is no
  // current item, the name edit is left as it is.
  if (QListWidgetItem* item = partner->currentItem()) BlocknameEdit->setText(item->text());
}

// The scope is the only field this class writes, and it goes to the block through global_.
void TNamedLinkDialog::Apply() { Untouched.Take(global_, RB1->isChecked(), {RB1}); }

// A source's partner list is the drain list.
TSourceDialog::TSourceDialog(QWidget* owner, blocks::TQuelle& block)
    : TNamedLinkDialog(owner, block, block.Global, true, QStringLiteral("Signalquelle")) {}

// A drain's partner list is the source list.
TDrainDialog::TDrainDialog(QWidget* owner, blocks::TSenke& block)
    : TNamedLinkDialog(owner, block, block.Global, false, QStringLiteral("Signalsenke")) {}

}  // namespace velix::ui
