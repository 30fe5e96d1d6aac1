#pragma once
// "Optionen für BMP-Export" and "Optionen für WMF-Export", and the export commands: the save
// dialog, the options dialog of the chosen format, the export to the file, and the two
// screenshots to the clipboard.
#include <QDialog>

#include <functional>
#include <string>

#include "platform/Canvas.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace velix {
class TMainForm;
class TUiServices;
}
namespace velix::model {
class TBlock;
}

namespace velix::ui {

class TBMPOptionsDialog : public QDialog {
 public:
  TBMPOptionsDialog(TMainForm& form, QWidget* parent = nullptr);
  void Change();
  void Button1Click();
  QRadioButton *RB1, *RB2;
  QSpinBox *Edit1, *Edit2, *Edit3, *Edit4, *Edit5;
  QLabel *xLabel, *yLabel;
  QPushButton* Button4;
  QWidget* Panel1;

 private:
  TMainForm& form_;
};

class TWMFOptionsDialog : public QDialog {
 public:
  TWMFOptionsDialog(TMainForm& form, QWidget* parent = nullptr);
  void Button1Click();
  QCheckBox *CB1, *CB2, *CB3, *CB4, *CB5, *CB6;
  QSpinBox* IntegerEdit1;

 private:
  TMainForm& form_;
};

// The block's full face painted as the canvas paints it, in a bitmap pre-filled silver.
TBitmap PaintBlockFace(model::TBlock& block);

// The exports with their messages; false when nothing was written.
bool ExportBitmap(TMainForm& form, TUiServices& ui, const std::string& fileName, bool toClipboard);
bool ExportBitmapSlow(TMainForm& form, TUiServices& ui, const std::string& fileName, int width, int height,
                      bool toClipboard);
bool ExportMetafileFile(TMainForm& form, TUiServices& ui, const std::string& fileName);

// "E&xportieren...": after the save dialog chose `fileName` (its filter index in `filterIndex`),
// the options dialog of the format (shown by `showOptions`, which returns whether OK closed it;
// the export runs either way) and the export.
void ExportChosenFile(TMainForm& form, TUiServices& ui, const std::string& fileName,
                      const std::function<bool(QDialog&)>& showOptions);

}  // namespace velix::ui
