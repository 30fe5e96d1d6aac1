/*
 * The "Anpassen" dialog. It builds its tab pages, loads the form's current settings into its
 * controls, and on OK collects them back into one settings value for ApplySettings. loaded_ keeps
 * the values as they were read, so any setting without a control, or a radio group with nothing
 * checked, keeps its loaded value. Shortcuts are different: they are written onto the menu's
 * actions as soon as they are assigned. A number or unit fault keeps the dialog open and shows the
 * page of the field at fault.
 */
#include "shell/ui/SettingsDialog.h"

#include <QColorDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/NumberEditRules.h"
#include "foundation/ui/NumberEdits.h"
#include "model/ui/DialogServices.h"
#include "platform/UiServices.h"
#include "shell/MainForm.h"
#include "platform/ui/UserWait.h"
#include "foundation/ui/RefusedInput.h"

namespace velix::ui {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// TColor keeps red in the low byte, green in the next and blue in the third; for example 0x0000FF
// gives (255, 0, 0).
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// When the colour dialog is cancelled, the returned colour is invalid, so colour is left unchanged
// and the result is false. Otherwise RGB packs the choice back into TColor.
bool PickColour(QWidget* owner, TColor& colour) {
  const QColor c = ::velix::ui::ChooseColor(ToQColor(colour), owner);
  if (!c.isValid()) return false;
  colour = RGB(c.red(), c.green(), c.blue());
  return true;
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the shown pages only (the tab widget itself would also step
// onto pages whose tab is hidden).
class TShownPagesOnly : public QObject {
 public:
  // The filter is a child of the tab widget, so it is deleted along with it.
  explicit TShownPagesOnly(QTabWidget* tabs) : QObject(tabs), tabs_(tabs) { tabs->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier) || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
      return false;
    // Shift with Tab, or Backtab alone, walks backwards.
    const int step = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    const int n = tabs_->count();
    // Tries each other tab at most once, wrapping around. For example, with 4 tabs, current tab 0
    // and step -1, i = 1 gives ((0 - 1) % 4 + 4) % 4 = 3. If no other tab is visible and enabled,
    // the current tab stays.
    for (int i = 1; i < n; ++i) {
      const int next = ((tabs_->currentIndex() + step * i) % n + n) % n;
      if (tabs_->isTabVisible(next) && tabs_->isTabEnabled(next)) {
        tabs_->setCurrentIndex(next);
        break;
      }
    }
    // The key is consumed even when no tab was found, so the tab widget never handles Ctrl+Tab
    // itself.
    return true;
  }

 private:
  QTabWidget* tabs_;
};

}  // namespace

TSettingsDialog::TSettingsDialog(QWidget* owner, TMainForm& form, QMenuBar* menu)
    : QDialog(owner), form_(form), menu_(menu) {
  setWindowTitle(QStringLiteral("Anpassen"));
  resize(620, 440);
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  layout->addWidget(PageControl);
  // The page builders create every control that the connections below use, so they must run first.
  CreateFolderPages();
  CreateDisplayPages();
  CreateShortcutAndFontPages();
  CreateUnitPage();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1 = new QPushButton(QStringLiteral("OK"), this));
  buttons->addWidget(Button2 = new QPushButton(QStringLiteral("Abbrechen"), this));
  buttons->addWidget(Button3 = new QPushButton(QStringLiteral("&Hilfe"), this));
  layout->addLayout(buttons);
  Button1->setDefault(true);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [] { ShowHelpTopic("BenutzerdefinierteEinstellungen"); });
  connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, [this] { DriveChanged(); });
  ListBox1->OnDropFolder = [this] { DropSelectedFolder(); };
  connect(DelItemButton, &QPushButton::clicked, this, [this] { DelItemButtonClick(); });
  connect(DelAllButton, &QPushButton::clicked, this, [this] { DelAllButtonClick(); });
  connect(RBStartDir2, &QRadioButton::toggled, DefStartDirEdit, &QWidget::setEnabled);
  connect(Button4, &QPushButton::clicked, this, [this] { PickColour(this, newConnectionColour_); });
  connect(Button5, &QPushButton::clicked, this, [this] { PickColour(this, backgroundColour_); });
  connect(ListBox2, &QListWidget::currentRowChanged, this, [this](int row) { ListBox2Click(row); });
  connect(ListBox3, &QListWidget::currentRowChanged, this, [this](int row) { ListBox3Click(row); });
  connect(Zuweisen, &QPushButton::clicked, this, [this] { ZuweisenClick(); });
  connect(Button6, &QPushButton::clicked, this, [this] {
    bool ok = false;
    QFont start(BlockFontLabel->text());
    start.setPointSize(6);
    const QFont chosen = ::velix::ui::ChooseFont(&ok, start, this);
    if (ok) BlockFontLabel->setText(chosen.family());
  });
  connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
  connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
  // Runs after the connections, so setting list rows while loading already fills the shortcut list
  // through ListBox2Click.
  FormCreate();
}

void TSettingsDialog::FormCreate() {
  // Kept whole, because Values starts from this copy.
  loaded_ = shell::SettingsOf(form_, ConversionTable());
  const shell::TSettingsValues& v = loaded_;
  for (const std::string& folder : v.SearchPaths) ListBox1->addItem(Text(folder));
  // The first search folder becomes current; an empty list leaves no row current.
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  (v.StartDirMode == 1 ? RBStartDir2 : RBStartDir1)->setChecked(true);
  DefStartDirEdit->setText(Text(v.DefStartDir));
  // Set directly as well, because the toggled connection fires only when RBStartDir2's state
  // actually changes.
  DefStartDirEdit->setEnabled(RBStartDir2->isChecked());
  // A style outside 1..6 checks no radio button, so Values keeps the loaded style.
  if (v.ConnectionStyle >= 1 && v.ConnectionStyle <= 6) RB[v.ConnectionStyle - 1]->setChecked(true);
  CBGrayConn->setChecked(v.GreyPassiveConnections);
  newConnectionColour_ = v.NewConnectionColour;
  backgroundColour_ = v.BackgroundColour;
  CBShowKnots->setChecked(v.ShowKnots);
  IntegerEdit1->SetValue(v.DefaultBlockSize);
  CBShowBlockIndex->setChecked(v.ShowBlockIndex);
  IntegerEdit2->SetValue(v.DefaultTextFontSize);
  GridOnCB->setChecked(v.ShowGrid);
  GridActiveCB->setChecked(v.SnapToGrid);
  IntegerEdit3->SetValue(v.GridPitchX);
  IntegerEdit4->SetValue(v.GridPitchY);
  if (v.MiddleButtonFunction >= 1 && v.MiddleButtonFunction <= 5) RBM[v.MiddleButtonFunction - 1]->setChecked(true);
  TrackBar1->setValue(v.ScrollSpeed);
  BlockFontLabel->setText(Text(v.BlockFontName));
  // Modes 0..2 map straight onto NewBlockRB; any larger value checks no button.
  if (v.NewBlockMode <= 2) NewBlockRB[v.NewBlockMode]->setChecked(true);
  for (const shell::TUnitRow& row : v.Units) new QTreeWidgetItem(UnitListView, {Text(row.Name), Text(row.FactorText)});
  // Without a menu bar, the top-level list stays empty and so does the shortcut list.
  if (menu_)
    for (QAction* top : menu_->actions()) ListBox2->addItem(top->text());
  if (ListBox2->count() > 0) ListBox2->setCurrentRow(0);
  // Only the two folder pages are shown; the page keys do not reach the others either.
  for (int i = 2; i < PageControl->count(); ++i) PageControl->setTabVisible(i, false);
  // Installed after the pages are hidden, so Ctrl+Tab moves only between the two folder pages.
  new TShownPagesOnly(PageControl);
  PageControl->setCurrentIndex(0);
  // Shows the folder tree for the drive box's entry, then sets the delete buttons to match the
  // loaded list.
  DriveChanged();
  Change();
}

// The two delete buttons are enabled only while the search folder list has entries.
void TSettingsDialog::Change() {
  DelItemButton->setEnabled(ListBox1->count() > 0);
  DelAllButton->setEnabled(ListBox1->count() > 0);
}

void TSettingsDialog::DriveChanged() {
  // An empty drive entry falls back to the file system's root.
  const QString root = DriveComboBox1->currentText().isEmpty() ? QDir::rootPath() : DriveComboBox1->currentText();
  DirBox->setRootIndex(DirModel->setRootPath(root));
}

// ---- search folders -----------------------------------------------------------------------------

void TSettingsDialog::DropSelectedFolder() {
  // Nothing happens when no folder is selected in the folder tree.
  const QModelIndex selected = DirBox->currentIndex();
  if (!selected.isValid()) return;
  // The path goes through TFolderList's Append rule. The box shows the text Append left as the
  // list's last item, and its current row follows list.Selected.
  shell::TFolderList list;
  for (int i = 0; i < ListBox1->count(); ++i) list.Items.push_back(ListBox1->item(i)->text().toStdString());
  list.Selected = ListBox1->currentRow();
  list.Append(DirModel->filePath(selected).toStdString());
  ListBox1->addItem(Text(list.Items.back()));
  ListBox1->setCurrentRow(list.Selected);
  Change();
}

void TSettingsDialog::DelItemButtonClick() {
  // takeItem only detaches the item, so it is deleted here. Afterwards the first row becomes
  // current.
  if (ListBox1->currentRow() >= 0) delete ListBox1->takeItem(ListBox1->currentRow());
  if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  Change();
}

void TSettingsDialog::DelAllButtonClick() {
  ListBox1->clear();
  Change();
}

// ---- shortcuts -----------------------------------------------------------------------------------

QList<QAction*> TSettingsDialog::SubItems() const {
  // Empty when no top-level entry is chosen or the chosen action has no submenu.
  return currentMenu_ ? currentMenu_->actions() : QList<QAction*>{};
}

void TSettingsDialog::ListBox2Click(int row) {
  // Both pointers are reset before refilling, so no shortcut can go to an item of the previous
  // menu.
  currentMenu_ = nullptr;
  currentItem_ = nullptr;
  if (menu_ && row >= 0 && row < menu_->actions().size()) currentMenu_ = menu_->actions()[row]->menu();
  FillShortcutList();
  // Entry 0 of the new list is the current sub-item, also when the list's row was 0 before.
  {
    const QSignalBlocker quiet(ListBox3);
    ListBox3->setCurrentRow(ListBox3->count() > 0 ? 0 : -1);
  }
  ListBox3Click(ListBox3->currentRow());
}

// The rows match SubItems one for one, separators included as "-", so a row number is also an
// action index. The old row number is kept when it still fits.
void TSettingsDialog::FillShortcutList() {
  const int selected = ListBox3->currentRow();
  // Blocked, so refilling does not call ListBox3Click and change currentItem_ or the key field.
  const QSignalBlocker quiet(ListBox3);
  ListBox3->clear();
  for (QAction* a : SubItems()) {
    const std::string caption = a->isSeparator() ? "-" : a->text().toStdString();
    ListBox3->addItem(Text(shell::ShortcutLine(caption, a->shortcut().toString().toStdString())));
  }
  if (selected >= 0 && selected < ListBox3->count()) ListBox3->setCurrentRow(selected);
}

void TSettingsDialog::ListBox3Click(int row) {
  const QList<QAction*> items = SubItems();
  // A row outside the list clears the current item and empties the key field.
  currentItem_ = row >= 0 && row < items.size() ? items[row] : nullptr;
  HotKey1->setKeySequence(currentItem_ ? currentItem_->shortcut() : QKeySequence());
  // Focus moves to the key field only while it can take it.
  if (HotKey1->isVisible() && HotKey1->isEnabled()) HotKey1->setFocus();
}

void TSettingsDialog::ZuweisenClick() {
  // Separators and an empty selection take no shortcut.
  if (!currentItem_ || currentItem_->isSeparator()) return;
  // At once, whatever the dialog's end.
  currentItem_->setShortcut(HotKey1->keySequence());
  // Refilled so the row shows the new key; the same row stays current.
  FillShortcutList();
}

// ---- units ---------------------------------------------------------------------------------------

void TSettingsDialog::Button7Click() {
  // The texts are not checked here; ApplySettings checks them on OK and reports a faulty row by
  // number.
  new QTreeWidgetItem(UnitListView, {UnitNameEdit->text(), UnitFactorEdit->text()});
}

// Deleting a null current item does nothing.
void TSettingsDialog::Button8Click() { delete UnitListView->currentItem(); }

// ---- OK ------------------------------------------------------------------------------------------

shell::TSettingsValues TSettingsDialog::Values() const {
  // Starts from loaded_, so loaded values without a control carry over unchanged.
  shell::TSettingsValues v = loaded_;
  v.SearchPaths.clear();
  for (int i = 0; i < ListBox1->count(); ++i) v.SearchPaths.push_back(ListBox1->item(i)->text().toStdString());
  v.StartDirMode = RBStartDir2->isChecked() ? 1 : 0;
  v.DefStartDir = DefStartDirEdit->text().toStdString();
  // If no button is checked, the loaded style stays.
  for (int i = 0; i < 6; ++i)
    if (RB[i]->isChecked()) v.ConnectionStyle = i + 1;
  v.GreyPassiveConnections = CBGrayConn->isChecked();
  v.NewConnectionColour = newConnectionColour_;
  v.BackgroundColour = backgroundColour_;
  v.ShowKnots = CBShowKnots->isChecked();
  v.DefaultBlockSize = IntegerEdit1->Value();
  v.ShowBlockIndex = CBShowBlockIndex->isChecked();
  v.DefaultTextFontSize = IntegerEdit2->Value();
  v.ShowGrid = GridOnCB->isChecked();
  v.SnapToGrid = GridActiveCB->isChecked();
  v.GridPitchX = IntegerEdit3->Value();
  v.GridPitchY = IntegerEdit4->Value();
  for (int i = 0; i < 5; ++i)
    if (RBM[i]->isChecked()) v.MiddleButtonFunction = static_cast<uint8_t>(i + 1);
  v.ScrollSpeed = TrackBar1->value();
  v.BlockFontName = BlockFontLabel->text().toStdString();
  for (int i = 0; i < 3; ++i)
    if (NewBlockRB[i]->isChecked()) v.NewBlockMode = static_cast<uint8_t>(i);
  v.Units.clear();
  for (int i = 0; i < UnitListView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = UnitListView->topLevelItem(i);
    v.Units.push_back({row->text(0).toStdString(), row->text(1).toStdString()});
  }
  return v;
}

// Shows the first page that contains the control; a control on no page changes nothing.
void TSettingsDialog::ShowPageOf(QWidget* control) {
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->widget(i)->isAncestorOf(control)) {
      // The field to correct must be seen, even on a page that is otherwise hidden.
      PageControl->setTabVisible(i, true);
      PageControl->setCurrentIndex(i);
      return;
    }
}

// Fields are checked in order, and the first one with a nonzero code is shown on its page and
// refused; later fields are not checked.
bool TSettingsDialog::CheckNumberFields() {
  for (TIntegerSpinEdit* field : {IntegerEdit1, IntegerEdit2, IntegerEdit3, IntegerEdit4})
    if (const int code = field->CheckValueText()) {
      ShowPageOf(field);
      return RefuseInput(field, [field, code] { field->ShowNumberError(code); });
    }
  return true;
}

// The dialog stays open on any number or settings fault; only a clean ApplySettings accepts it.
void TSettingsDialog::Button1Click() {
  if (!CheckNumberFields()) return;
  const shell::TSettingsValues v = Values();
  if (const auto fault = shell::ApplySettings(form_, ConversionTable(), v)) {
    const auto box = [&] { form_.MessageBox(fault->Message, "Fehler", MB_ICONERROR); };
    // A fault with no row is shown as a plain message. One with a row opens the units page and
    // selects that row before the message.
    if (fault->Row < 0) {
      box();
      return;
    }
    ShowPageOf(UnitListView);
    UnitListView->setCurrentItem(UnitListView->topLevelItem(fault->Row));
    RefuseInput(UnitListView, box);
    return;
  }
  accept();
}

// afterOk runs only when the dialog was accepted and afterOk is not empty.
void Anzeige1Click(QWidget* owner, TMainForm& form, QMenuBar* menu, const std::function<void()>& afterOk) {
  TSettingsDialog dialog(owner, form, menu);
  if (::velix::ui::ExecModal(dialog) == QDialog::Accepted && afterOk) afterOk();
}

}  // namespace velix::ui
