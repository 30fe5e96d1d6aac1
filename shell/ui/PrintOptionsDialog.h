#pragma once
// "Druck-Optionen": the print options with a preview of the page grid.
#include <QDialog>
#include <QWidget>

#include <functional>

#include "model/Overview.h"

class QCheckBox;
class QPrinter;
class QRadioButton;
class QSpinBox;

namespace velix {
class TMainForm;
}

namespace velix::ui {

class TPagePreviewBox : public QWidget {
 public:
  TPagePreviewBox(TMainForm& form, std::function<void(model::TPageSettings&)> settings, QWidget* parent);
  // The preview's grid, as last painted.
  model::TPagePreview Last;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TMainForm& form_;
  std::function<void(model::TPageSettings&)> settings_;
};

class TPrintOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  TPrintOptionsDialog(TMainForm& form, QPrinter& printer, QWidget* parent = nullptr);
  // OK: copies every control into the print options.
  void Button1Click();
  void Change();

  QRadioButton *RB1, *RB2, *RB3, *RB4;
  QSpinBox *Edit1, *Edit2, *Edit3, *Edit4;
  QCheckBox *CB, *CB1, *CB2, *CB3, *CB4, *CB5;
  TPagePreviewBox* PaintBox1;

 private:
  TMainForm& form_;
  QPrinter& printer_;
};

}  // namespace velix::ui
