#pragma once
// The dialogs of the label, multiplexer and demultiplexer, the controlled driving curve, the
// variable dead time, the quantizer and the linear scaling.
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;
class QRadioButton;

namespace velix::blocks {
class TVeLabel;
class TMux;
class TDemux;
class TCtrlDrivingCurve;
class TVarDelay;
class TQuantizer;
class TLinSkal;
}  // namespace velix::blocks

namespace velix::ui {

class TUpDown;

// The block name only.
class TLabelDialog : public TParamDialog {
 public:
  TLabelDialog(QWidget* owner, blocks::TVeLabel& block);

 protected:
  void Apply() override {}
};

// The width of a multiplexer (inputs) or demultiplexer (outputs), 2..50; never below the
// highest wired pin, so no wire loses its pin.
class TMuxWidthDialog : public TParamDialog {
 public:
  TIntegerEdit* IntegerEdit1;
  TUpDown* UpDown1;

 protected:
  TMuxWidthDialog(QWidget* owner, model::TBlock& block, const QString& caption, const QString& label,
                  bool inputs);
  void Apply() override;

 private:
  bool inputs_;
};

class TMuxDialog : public TMuxWidthDialog {
 public:
  TMuxDialog(QWidget* owner, blocks::TMux& block);
};

class TDemuxDialog : public TMuxWidthDialog {
 public:
  TDemuxDialog(QWidget* owner, blocks::TDemux& block);
};

// The five times; OK refuses TH <= 2 TV1 or TB <= 2 TV2 (message 1115) before it takes any.
class TCtrlDrivingCurveDialog : public TParamDialog {
 public:
  TCtrlDrivingCurveDialog(QWidget* owner, blocks::TCtrlDrivingCurve& block);
  TRealEdit *TV1Edit, *THEdit, *TV2Edit, *TWEdit, *TBEdit;

 protected:
  bool Check() override;
  void Apply() override;

 private:
  blocks::TCtrlDrivingCurve& block_;
};

class TVarDelayDialog : public TParamDialog {
 public:
  TVarDelayDialog(QWidget* owner, blocks::TVarDelay& block);
  TRealEdit *KEdit, *y0Edit;

 protected:
  void Apply() override;

 private:
  blocks::TVarDelay& block_;
};

// Fixed resolution or A/D converter, cut off or rounded; the fields of the mode not chosen are
// disabled.
class TQuantizerDialog : public TParamDialog {
 public:
  TQuantizerDialog(QWidget* owner, blocks::TQuantizer& block);
  QRadioButton *RB1, *RB2, *RB3, *RB4;
  TRealEdit *ResEdit, *MinEdit, *MaxEdit;
  TIntegerEdit* IntegerEdit1;
  TUpDown* UpDown1;

  void Change();

 protected:
  void Apply() override;

 private:
  blocks::TQuantizer& block_;
};

class TLinSkalDialog : public TParamDialog {
 public:
  TLinSkalDialog(QWidget* owner, blocks::TLinSkal& block);
  TRealEdit *aEdit, *bEdit;
  QCheckBox* ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TLinSkal& block_;
};

}  // namespace velix::ui
