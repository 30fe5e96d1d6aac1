#pragma once
// The watch window "Beobachten/Ändern" with its two dialogs: choosing symbols to watch
// ("Variablen auswählen") and changing a value by hand ("Variable verändern").
#include <QDialog>

#include <functional>

#include "plc/editor/WatchList.h"
#include "plc/editor/ui/DockForm.h"

class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QLineEdit;
class QComboBox;
class QLabel;
class QMenu;

namespace velix::plc::editor {

// Row background by the symbol's kind: inputs cream, outputs sky blue, constants grey.
QColor WatchRowColour(const TSPSNamedVarClass& symbol);
// The colour of the grid lines of both list views.
QColor WatchGridColour();

class WatchDlg : public DockForm {
  Q_OBJECT
 public:
  enum Item { kAdd, kDelete, kModify, kBinary, kOctal, kDecimal, kHex, kItemCount };
  WatchDlg(QWidget* editor, TWatchEntryList& list, TSPSNamedVars& symbols);
  ~WatchDlg() override;

  QTreeWidget& List() { return *Rows; }
  // Enables the pop-up items for the current selection, as before the menu opens.
  void PreparePopup();
  QAction* PopupItem(Item item) const { return Items[item]; }
  void SetRadixOfSelection(int radix);
  void DeleteSelection();
  void ModifySelected();
  std::array<int, 3> ColumnWidths() const;
  void SetColumnWidths(const std::array<int, 3>& widths);
  void Detach();

  // Dialog factories, replaceable by tests.
  std::function<void()> ShowAddDialog;
  std::function<void(TWatchEntry&)> ShowModifyDialog;

 private:
  void ListChanged(int kind, int index);
  void FillRow(QTreeWidgetItem* row, TWatchEntry& entry);
  static void SetInfoTip(QTreeWidgetItem* row, const TWatchEntry& entry);
  void ValueChanged(TWatchEntry& entry);
  std::vector<int> SelectedIndices() const;

  TWatchEntryList& Watches;
  TSPSNamedVars& Symbols;
  QTreeWidget* Rows;
  QMenu* Popup;
  std::array<QAction*, kItemCount> Items{};
  bool Detached = false;
};

class AddWatchDlg : public QDialog {
  Q_OBJECT
 public:
  AddWatchDlg(QWidget* owner, TWatchEntryList& list, TSPSNamedVars& symbols);
  QListWidget& Vars() { return *VarLV; }
  void AddSelected();  // "OK" and double-click
  void Refill();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TWatchEntryList& Watches;
  TSPSNamedVars& Symbols;
  QListWidget* VarLV;
};

class VarModifyDlg : public QDialog {
  Q_OBJECT
 public:
  VarModifyDlg(QWidget* owner, TWatchEntry& entry);
  QLineEdit& Edit() { return *ValueEdit; }
  QComboBox& Combo() { return *BoolCombo; }
  QString LabelText() const;
  // "OK": writes the value; the dialog stays open after a parser message.
  void Confirm();
  // How messages are shown (caption, text, the box's MB_ button and icon flags); a message box
  // unless a test replaces it.
  std::function<void(const QString& caption, const QString& text, unsigned flags)> Report;

 private:
  TWatchEntry& Entry;
  QLabel* Label;
  QLineEdit* ValueEdit;
  QComboBox* BoolCombo;
};

}  // namespace velix::plc::editor
