#pragma once
// The dialogs of the parameter-value and parameter-modifier blocks: the chosen target, and a
// grid of every exported parameter of the diagram from which a double click takes one.
#include <vector>

#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace velix::blocks {
class TParameterBlock;
class TParVal;
class TParMod;
}  // namespace velix::blocks

namespace velix::ui {

class TParameterBlockDialog : public TParamDialog {
 public:
  QLineEdit *NameEdit, *TypeEdit, *ParEdit;
  QLabel* ModParTypeLabel;  // hidden: the kind letter (the value dialog's form spells it ModParTypelabel)
  QLabel* BlockIdLabel;     // hidden: the type id
  QCheckBox* CB1;
  QTableWidget* ParStringGrid;
  QLabel* Panel1;

  // Takes the grid row as target; an empty row clears the target ("***", "*", -1).
  void ParStringGridDblClick(int row);

 protected:
  TParameterBlockDialog(QWidget* owner, blocks::TParameterBlock& block, const QString& caption,
                        const QString& group);
  void Apply() override;

 private:
  void FillGrid();

  blocks::TParameterBlock& block_;
  std::vector<int32_t> typeIds_;  // one per grid row
};

class TParValDialog : public TParameterBlockDialog {
 public:
  TParValDialog(QWidget* owner, blocks::TParVal& block);
};

class TParModDialog : public TParameterBlockDialog {
 public:
  TParModDialog(QWidget* owner, blocks::TParMod& block);
};

}  // namespace velix::ui
