/*
 * Builds the common block dialog around a referenced block: the constructor lays out the symbol,
 * the name edit and the buttons, then FormCreate loads the name and the symbol from the block. OK
 * lets the number fields refuse first, then calls the virtual OKBtnClick, and accepts only after
 * it. SetClientSize places the buttons from the bottom edge, so later resizes go through it.
 */
#include "model/ui/BlockDialog.h"

#include <limits>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "foundation/ui/NumberEdits.h"
#include "foundation/ui/ToolBar.h"
#include "model/Block.h"
#include "model/ui/DialogControls.h"
#include "model/ui/DialogServices.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"
#include "studies/OptPar.h"

namespace velix::ui {

TVeBlockDialog::TVeBlockDialog(QWidget* owner, model::TBlock& block) : TRecordDialog(owner), Block(block) {
  UseBlockDialogFont(this);
  Image1 = new QLabel(this);
  Image1->setGeometry(12, 13, 26, 26);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  BlocknameEdit = new QLineEdit(this);
  BlocknameEdit->setGeometry(108, 16, 177, 21);
  Label1 = new QLabel(QStringLiteral("Blo&ckname:"), this);
  Label1->setGeometry(48, 20, 58, 14);
  Label1->setBuddy(BlocknameEdit);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Hilfe"), this);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (!NumberFieldsAccept(*this)) return;  // a typed number its field refuses keeps the dialog open
    OKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  // SetClientSize must come after the three buttons exist, since it moves them.
  SetClientSize(313, 214);
  BlocknameEdit->setFocus();
  // FormCreate comes last, once BlocknameEdit and Image1 exist; being private and non-virtual, it
  // is always the base's own.
  FormCreate();
}

void TVeBlockDialog::SetClientSize(int width, int height) {
  setFixedSize(width, height);
  OKBtn->setGeometry(70, height - 34, 75, 23);
  CancelBtn->setGeometry(150, height - 34, 75, 23);
  HelpBtn->setGeometry(230, height - 32, 75, 23);
}

void TVeBlockDialog::FitPageTitles(QTabWidget& pages) {
  pages.setUsesScrollButtons(false);
  pages.setElideMode(Qt::ElideNone);
  // The missing width: a size hint of 420 against a width of 380 widens both the page control and
  // the dialog by 40.
  const int grow = pages.minimumSizeHint().width() - pages.width();
  if (grow <= 0) return;
  pages.resize(pages.width() + grow, pages.height());
  SetClientSize(width() + grow, height());
}

void TVeBlockDialog::FormCreate() {
  // A name of any length is read from a file; the field has no limit of its own, so that an
  // untouched OK does not rename the block to a shortened name.
  BlocknameEdit->setMaxLength(std::numeric_limits<int>::max());
  BlocknameEdit->setText(QString::fromStdString(Block.BlockName));
  ShowToolBitmap(Block.TypeId);
}

void TVeBlockDialog::ShowToolBitmap(int32_t id) {
  Image1->clear();
  TResourceLibrary lib;
  // A library that does not load leaves the label empty, as cleared above.
  if (lib.Load(QStringLiteral("KXTOOL6.DLL"), BlockDialogServices().ToolLibraryFolder)) {
    const QImage glyph = lib.Bitmap(id);
    if (!glyph.isNull()) Image1->setPixmap(SilverTransparent(glyph));
  }
}

void TVeBlockDialog::OKBtnClick() {
  const std::string name = BlocknameEdit->text().toStdString();
  // An unchanged name returns here, so the optimisation rows are left as they are.
  if (name == Block.BlockName) return;
  // The block's optimisation parameters follow it to its new name.
  if (TMainForm* form = Block.Owner()) studies::RenameOptRows(form->OptParList, Block.BlockName, Block.TypeId, name);
  Block.BlockName = name;
}

void TVeBlockDialog::showEvent(QShowEvent* event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

void TVeBlockDialog::HelpBtnClick() {
  const std::string title = windowTitle().toStdString();
  // An empty caption falls back to the block name as the topic named when no help page is found.
  ShowHelpContext(Block.TypeId, title.empty() ? Block.BlockName : title);
}

}  // namespace velix::ui
