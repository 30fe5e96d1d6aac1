#pragma once
// Parameter dialogs of the plot display blocks and the curve-title dialog of the multi-plot.
#include <QDialog>
#include <array>
#include <optional>

#include "blocks/display/Bargraph.h"
#include "blocks/display/BodePlot.h"
#include "blocks/display/FFTBlock.h"
#include "blocks/display/MultiPlot.h"
#include "blocks/display/Recorder.h"
#include "blocks/display/Scope.h"
#include "blocks/display/XYPlot.h"
#include "model/ui/BlockDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace velix::ui {
class TIntegerEdit;
class TRealEdit;
}  // namespace velix::ui

namespace velix::display::ui {

using velix::ui::TIntegerEdit;
using velix::ui::TRealEdit;

class TBodePlotDialog : public velix::ui::TVeBlockDialog {
 public:
  TBodePlotDialog(QWidget* owner, TBodePlot& block);
  QCheckBox* AutoCB;
  TIntegerEdit* nPerEdit;
  bool OKBtnClickChecked();

 private:
  TBodePlot& b_;
};

class TFFTDialog : public velix::ui::TVeBlockDialog {
 public:
  TFFTDialog(QWidget* owner, TFFT& block);
  TRealEdit *TEdit, *wMaxEdit;
  QComboBox* nComboBox;
  QRadioButton *RBSkal1, *RBSkal2;
  TIntegerEdit* LineThicknessEdit;
  QCheckBox* CBGrid;
  bool OKBtnClickChecked();

 private:
  TFFT& b_;
};

class TBargraphDialog : public velix::ui::TVeBlockDialog {
 public:
  TBargraphDialog(QWidget* owner, TBargraph& block);
  TRealEdit *yMinEdit, *yMaxEdit, *FactorEdit, *Mark1Edit, *Mark2Edit;
  QLineEdit* UnitNameEdit;
  QCheckBox *CBDigital, *CBMark1, *CBMark2, *CBStoreMin, *CBStoreMax;
  // Checks before anything is copied: a failed check leaves the block as it was.
  bool OKBtnClickChecked();

 private:
  TBargraph& b_;
};

class TXYPlotDialog : public velix::ui::TVeBlockDialog {
 public:
  TXYPlotDialog(QWidget* owner, TXYPlot& block);
  QRadioButton *RBAuto, *RBManu;
  TRealEdit *xMinEdit, *xMaxEdit, *yMinEdit, *yMaxEdit;
  TIntegerEdit* LineThicknessEdit;
  QCheckBox* CBGrid;
  void Change();
  // Every control is copied before the ranges are checked, so values refused with message 1120
  // stay in the window, also after a Cancel.
  bool OKBtnClickChecked();

 private:
  TXYPlot& b_;
};

// The recorder's (three channels) and the oscilloscope's (two) time base and channels.
// The texts in which the recorder's and the oscilloscope's dialogs differ.
struct TChannelTexts {
  const char* TimeGroup;
  const char* TimeLabel;
  const char* TimeUnit;
  const char* DivUnit;
  const char* OffsetUnit;
};

class TChannelsDialog : public velix::ui::TVeBlockDialog {
 public:
  TChannelsDialog(QWidget* owner, model::TBlock& block, const char* caption, const TChannelTexts& texts, int channels,
                  long double timePerDiv, const long double* ampl, const long double* offs, int lineWidth, bool grid,
                  long double minDiv, bool colouredBox = false);
  TRealEdit* tDivEdit;
  std::array<TRealEdit*, 4> DivEdit{}, OffEdit{};
  TIntegerEdit* LineThicknessEdit;
  QCheckBox* CBGrid;
  QCheckBox* CBColored = nullptr;
  bool FieldsOk();
};

class TRecorderDialog : public TChannelsDialog {
 public:
  TRecorderDialog(QWidget* owner, TRecorder& block);
  bool OKBtnClickChecked();

 private:
  TRecorder& b_;
};

class TScopeDialog : public TChannelsDialog {
 public:
  TScopeDialog(QWidget* owner, TScope& block);
  bool OKBtnClickChecked();

 private:
  TScope& b_;
};

class TMultiPlotDialog : public velix::ui::TVeBlockDialog {
 public:
  TMultiPlotDialog(QWidget* owner, TMultiPlot& block);
  bool OKBtnClickChecked();
};

// Renames a curve of the multi-plot window (the window's state, no value of the block's record).
class TCurveTitleDlg : public velix::ui::TRecordDialog {
 public:
  TCurveTitleDlg(QWidget* owner, const std::string& title);
  QLineEdit* Edit1;
  // After OK: the typed title into `title`; an untouched edit leaves it as it came, also a title
  // the edit cannot show (beyond its length, bytes that are no UTF-8).
  void TakeTitle(std::string& title) const;

 protected:
  // Shown in the middle of the screen.
  void showEvent(QShowEvent* event) override;
};

// Shows the dialog of a plot block modally: true when it closed with OK; nothing when the block is
// none of them.
std::optional<bool> ShowPlotBlockDialog(model::TBlock& block, QWidget* owner);

}  // namespace velix::display::ui
