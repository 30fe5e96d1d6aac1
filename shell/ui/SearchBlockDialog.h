#pragma once
// "Block suchen": all blocks as a tree nested by superblock and as a sortable list with the
// superblock path of each; the user finds a block by name and chooses it.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <vector>

#include "shell/BlockSearch.h"

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TVeSearchBlockDlg : public QDialog {
 public:
  // Builds tree and list over the form's block list (superblocks expanded by the caller).
  TVeSearchBlockDlg(QWidget* owner, TMainForm& form);
  ~TVeSearchBlockDlg() override;

  QTreeWidget* TreeView1 = nullptr;
  QTreeWidget* ListView1 = nullptr;  // Name, Typ, Index, Ebene
  QSpinBox* IntegerEdit1 = nullptr;  // "&Einblenden bis Ebene"
  QCheckBox* CB1 = nullptr;          // "&Icons anzeigen"
  QLineEdit* Edit1 = nullptr;        // "&Blockname:"
  QPushButton* Button4 = nullptr;    // "&Suchen"
  QPushButton* Button5 = nullptr;    // "B&lock bearbeiten..."
  QPushButton* Button1 = nullptr;    // OK
  // The chosen block's index after OK; -1 when no block node was selected.
  int32_t FoundIndex = -1;

  int SortColumn() const { return sortColumn_; }
  int32_t DeepestLevel() const { return deepest_; }
  const std::vector<shell::TSearchRow>& Rows() const { return rows_; }
  QTreeWidgetItem* NodeOfBlock(int32_t index) const;

  void Button4Click();  // search by name
  void Button5Click();  // the block's parameter dialog
  void Button1Click();  // OK
  void SortBy(int column);
  void ShowLevels(int n);
  void ListClick();
  void TreeClick();
  void ShowIcons(bool on);

 private:
  void BuildTree();
  void FillList(int32_t selectIndex);
  int32_t SelectedNodeBlock() const;

  TMainForm& form_;
  std::vector<shell::TSearchRow> rows_;
  std::vector<QTreeWidgetItem*> nodes_;  // by node of the search tree
  QTreeWidgetItem* root_ = nullptr;
  int sortColumn_ = 0;
  int32_t deepest_ = 0;
};

}  // namespace velix::ui
