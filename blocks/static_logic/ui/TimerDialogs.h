/*
 * Declares the parameter dialogs of the on, off and on/off delays and of the pulse-width
 * modulator. The on and off delays derive from one shared base whose constructor is protected, so
 * that base is built only through them.
 */
#pragma once
// The dialogs of the three delays (times, options, export switch) and of the pulse-width
// modulator (period and full-scale input, both above 0).
#include "blocks/sources_dynamic/ui/ParamDialog.h"

class QCheckBox;

namespace velix::blocks {
class TSingleDelay;
class TOnDelay;
class TOffDelay;
class TOnOffDelay;
class TPWM;
}  // namespace velix::blocks

namespace velix::ui {

// Holds the block as TSingleDelay, so one Apply serves both delays.
class TSingleDelayDialog : public TParamDialog {
 public:
  TRealEdit* RealEdit1;
  QCheckBox* ExportCB;

 protected:
  TSingleDelayDialog(QWidget* owner, blocks::TSingleDelay& block, const QString& caption, const QString& label);
  void Apply() override;

 private:
  blocks::TSingleDelay& block_;
};

class TOnDelayDialog : public TSingleDelayDialog {
 public:
  TOnDelayDialog(QWidget* owner, blocks::TOnDelay& block);
};

class TOffDelayDialog : public TSingleDelayDialog {
 public:
  TOffDelayDialog(QWidget* owner, blocks::TOffDelay& block);
};

// Stands apart from the shared base because it has a second time and two mode flags.
class TOnOffDelayDialog : public TParamDialog {
 public:
  TOnOffDelayDialog(QWidget* owner, blocks::TOnOffDelay& block);
  TRealEdit *RealEdit1, *RealEdit2;
  QCheckBox *CheckBox1, *CheckBox2, *ExportCB;

 protected:
  void Apply() override;

 private:
  blocks::TOnOffDelay& block_;
};

class TPWMDialog : public TParamDialog {
 public:
  TPWMDialog(QWidget* owner, blocks::TPWM& block);
  TRealEdit *T0Edit, *x0Edit;

 protected:
  void Apply() override;

 private:
  blocks::TPWM& block_;
};

}  // namespace velix::ui
