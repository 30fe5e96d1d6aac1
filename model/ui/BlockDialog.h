#pragma once
// The base of every block parameter dialog: the block's symbol, an edit for its name, OK,
// Cancel and Help. Subclasses put their parameter controls below the name line, call
// SetClientHeight for the room they need, and extend FormCreate and OKBtnClick.
#include <QDialog>
#include <cstdint>

#include "foundation/ui/UntouchedControls.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velix::model {
class TBlock;
}

namespace velix::ui {

// OK takes a choice, flag or count only from a control the user changed (Untouched): a subclass
// whose OK writes one calls NoteFilled at the end of its constructor, once its controls show the
// record.
class TVeBlockDialog : public TRecordDialog {
 public:
  // The block is set before the form is built, as the form's creation reads it.
  TVeBlockDialog(QWidget* owner, model::TBlock& block);

  model::TBlock& Block;

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* BlocknameEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

  // Renames the block (and the optimisation parameters that name it) when the name changed.
  virtual void OKBtnClick();
  void HelpBtnClick();

 protected:
  // Client area height; the buttons keep their distance to the bottom edge.
  void SetClientSize(int width, int height);
  // A page control placed at a fixed size shows every page title whole: without scroll buttons
  // and shortened titles, it grows to the width of its titles, and the dialog with it.
  void FitPageTitles(QTabWidget& pages);
  // Image1 shows the tool library's bitmap `id`; empty when the library or the bitmap is missing.
  void ShowToolBitmap(int32_t id);
  // Shown in the middle of the screen.
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
};

}  // namespace velix::ui
