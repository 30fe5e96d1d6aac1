#pragma once
// The dialogs of the named signal links, the signal source and the signal drain: the names of
// the other sources and drains of the diagram, a double click that takes a partner's name as
// the block name, and the scope (global or local).
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QListWidget;
class QRadioButton;

namespace velix::blocks {
class TQuelle;
class TSenke;
}  // namespace velix::blocks

namespace velix::ui {

// What the source and the drain dialog share; `isSource` says which one this is.
class TNamedLinkDialog : public TParamDialog {
 public:
  QListWidget *SourceListbox, *DrainListbox;
  QRadioButton *RB1, *RB2;

  // The selected name of the partner list becomes the block name.
  void PartnerDblClick();

 protected:
  TNamedLinkDialog(QWidget* owner, model::TBlock& block, bool& global, bool isSource, const QString& caption);
  void Apply() override;

 private:
  bool& global_;
  bool isSource_;
};

class TSourceDialog : public TNamedLinkDialog {
 public:
  TSourceDialog(QWidget* owner, blocks::TQuelle& block);
};

class TDrainDialog : public TNamedLinkDialog {
 public:
  TDrainDialog(QWidget* owner, blocks::TSenke& block);
};

}  // namespace velix::ui
